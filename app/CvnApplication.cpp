#include "app/CvnApplication.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include <QGuiApplication>

TCvnApplication::TCvnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TCvnApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ECvnError& e) {
        aplctnvntsAppEventsException(e.Message());
    } catch (const std::exception& e) {
        aplctnvntsAppEventsException(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

QString ApplicationErrorText(const QString& message)
{
    static const QStringList passThrough = {"No material data available!", "No data for this selection!",
                                            "Window fill factor surpassed 100%!"};
    if (passThrough.contains(message) || message.contains("Invalid numeric value"))
        return message;
    return "Invalid operation!\r(" + message + ")";
}

void aplctnvntsAppEventsException(const QString& message)
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    TMessageRequest request;
    request.text = ApplicationErrorText(message);
    request.caption = QStringLiteral("Corvana");
    request.flags = 0x10;
    request.kind = TMessageKind::mkErrorBox;
    PresentMessage(request);
}
