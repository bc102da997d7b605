#pragma once
// The about box: program name, version and build date, credits, contact.
#include <QDialog>
#include <QPalette>

class QLabel;
class QPlainTextEdit;

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    QString VersionLine() const;
    QString Credits() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    QLabel* FlblVersion = nullptr;
    QPlainTextEdit* FmmoCredits = nullptr;
};

// The box's colours: white with dark text under every look (look: the palette the box would otherwise wear).
QPalette AboutPalette(const QPalette& look);
// The version line: version and bitness on the first line, "compiled on: ..." on the second.
QString AboutVersionLine(const QString& versionDescription);
// Credits whose last line ends with "2009-" and the given year.
QString AboutCredits(int currentYear);
