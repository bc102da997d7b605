#pragma once
// TScriptLabel: a caption with subscripts and superscripts, written as "A<sub>e</sub> [mm<sup>2</sup>]" and
// drawn run by run, the scripts in a smaller font, lowered or raised. A rich-text label would build a text
// document for each caption, and the core overview shows six of them at start. Only <sub> and <sup> are markup;
// every other character is shown as written. text() keeps the markup; the accessible name, set from the caption
// the label is made with, is that caption without it.
#include <QLabel>
#include <QVector>

class TScriptLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TScriptLabel(const QString& markup, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    enum class TPlace { Base, Sub, Sup };
    struct TRun {
        QString text;
        TPlace place = TPlace::Base;
        bool operator==(const TRun&) const = default;
    };
    // The caption cut into runs at its markup; an unclosed tag runs to the end, a stray closing tag is dropped.
    static QVector<TRun> Runs(const QString& markup);
    // The caption as read aloud: "Ae [mm2]".
    static QString PlainText(const QString& markup);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TLayout {
        QVector<TRun> runs;
        QVector<int> x;     // left of each run from the caption's left
        int width = 0;
        int ascent = 0;     // of the whole caption, scripts included
        int descent = 0;
        int subDrop = 0;    // a subscript's baseline below the caption's
        int supRise = 0;    // a superscript's baseline above it
    };
    const TLayout& Layout() const;
    QFont ScriptFont() const;

    mutable TLayout FLayout;
    mutable QString FLaidOutText; // the caption FLayout is of
    mutable bool FLaidOut = false;
};
