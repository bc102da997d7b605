#include "compute/ProgramModules.h"
#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Test programs of the libraries without widgets: a QCoreApplication and a fixed point-decimal locale, so
// number formatting does not depend on the machine. Linking no Qt Widgets here keeps those libraries honest.
int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication app(argc, argv);
    SetProgramModuleFolder(CVN_BINARY_DIR); // the modules are built there, not beside the test programs
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
