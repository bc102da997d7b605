#include "controls/BusyCursor.h"
#include <QCursor>
#include <QGuiApplication>

TBusyCursor::TBusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        FActive = true;
    }
}

TBusyCursor::~TBusyCursor()
{
    if (FActive)
        QGuiApplication::restoreOverrideCursor();
}
