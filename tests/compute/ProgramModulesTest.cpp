#include "compute/CvnError.h"
#include "compute/ProgramModules.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString ErrorOf(const QString& module, const char* symbol)
{
    try {
        ProgramModuleEntry(module, symbol);
    } catch (const ECvnError& e) {
        return e.Message();
    }
    return QString();
}

// The modules are looked for in the module folder only; a failed load is not remembered, so the module
// loads once the folder is right; a missing entry point names the module.
TEST(ProgramModules, LoadsFromTheModuleFolderAndNamesWhatIsMissing)
{
    const QString buildFolder = ProgramModuleFolder();
    QTemporaryDir empty;
    SetProgramModuleFolder(empty.path());
    const QString missing = ErrorOf("cvn-help", "CvnCreateHelpContent");
    SetProgramModuleFolder(buildFolder);
    EXPECT_TRUE(missing.startsWith("Cannot load the program module cvn-help: ")) << missing.toStdString();

    EXPECT_NE(ProgramModuleEntry("cvn-help", "CvnCreateHelpContent"), nullptr);
    EXPECT_EQ(ProgramModuleEntry("cvn-help", "CvnCreateHelpContent"),
              ProgramModuleEntry("cvn-help", "CvnCreateHelpContent"));
    EXPECT_NE(ProgramModuleEntry("cvn-spreadsheet", "CvnWriteSpreadsheet"), nullptr);

    const QString noEntry = ErrorOf("cvn-spreadsheet", "CvnNoSuchEntry");
    EXPECT_TRUE(noEntry.startsWith("Cannot load the program module cvn-spreadsheet: ")) << noEntry.toStdString();
    EXPECT_TRUE(ErrorOf("cvn-no-such-module", "Entry").startsWith("Cannot load the program module cvn-no-such-module"));
}
} // namespace
