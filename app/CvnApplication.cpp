#include "app/CvnApplication.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include <QGuiApplication>
#include <QThreadPool>

TCvnApplication::TCvnApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's raster painting hands every blend of more than 96 spans (a fill or a 1-pixel line over 96 rows of a
    // clipped region: a tab page's frame, a chart's axis) in pieces of 64 spans to the global thread pool and
    // waits for them. The pieces are microseconds of work; waking one thread per piece costs more than that, and
    // a tab switch paints dozens of such lines. One worker takes them with one hand-over per blend. Corvana puts
    // no work of its own on this pool (the choke advisor runs on threads of its own).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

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
