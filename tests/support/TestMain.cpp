#include "compute/ProgramModules.h"
#include <QApplication>
#include <QLocale>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs with a QApplication on the offscreen platform and a fixed point-decimal locale,
// so widget tests and number formatting do not depend on the machine.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + "/cvn-test-runtime";
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    // A cache folder of each test program's own (the lists of checked and accepted catalogues), inherited by the
    // programs it starts: test programs run side by side, and one must not push another's catalogues out of
    // those short lists, nor touch the user's.
    QTemporaryDir cache(QDir::tempPath() + "/cvn-test-cache-XXXXXX");
    if (cache.isValid())
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    SetProgramModuleFolder(CVN_BINARY_DIR); // the modules are built there, not beside the test programs
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
