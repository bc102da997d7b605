#pragma once
// The licence agreement dialog.
#include <QDialog>

class QPlainTextEdit;

class TLicenceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLicenceForm(QWidget* owner);
    QString LicenceText() const;
private:
    QPlainTextEdit* FmmoLicence = nullptr;
};
