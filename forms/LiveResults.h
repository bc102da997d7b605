#pragma once
// The results of the design on the pages as the tabs last calculated them, unrounded, by tab page (object name)
// and name, with the fields that show them. A tab that needs another tab's result takes it from here, not from
// the other tab, and only while those fields are current (TResultFreshness::HandOverCurrent): the design's
// results are the one place tabs reach each other through.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <optional>

class QWidget;

class TLiveResults : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The fields that show a result (once, when the tab is built): until they are calculated the result is
    // out of date like them.
    void Declare(const QString& tab, const QString& name, std::initializer_list<QWidget*> shownIn);
    // A calculation's value of a result.
    void Set(const QString& tab, const QString& name, double value);
    // The value, when its fields are current; otherwise owner warns that the source is out of date and why (or
    // that it was never calculated), and there is none.
    std::optional<double> TakeOver(QWidget* owner, const QString& tab, const QString& name, const QString& source) const;

private:
    struct TEntry {
        std::optional<double> value;
        QList<QPointer<QWidget>> shownIn;
    };
    QHash<QString, TEntry> FEntries; // key: tab + '/' + name
};
