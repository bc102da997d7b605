#pragma once
// The application object: catches every error that escapes an event handler and shows it to the user.
#include <QApplication>
#include <QString>

class TCvnApplication : public QApplication
{
    Q_OBJECT
public:
    TCvnApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message the user reads for an error that reached the application: the program's own user-facing texts
// pass unchanged, everything else is "Invalid operation!" with the technical message in parentheses.
QString ApplicationErrorText(const QString& message);

// aplctnvntsAppEventsException: restores the cursor and shows the error box.
void aplctnvntsAppEventsException(const QString& message);
