#pragma once
// Parts of the program that only some actions need (the spreadsheet writers, the help window) are modules
// loaded on first use, so that the start-up does not load the libraries behind them. A module "name" is the
// shared library "libname.so" in the module folder; once loaded it stays loaded for the life of the process
// (windows and objects it made may still be alive).
#include <QFunctionPointer>
#include <QString>

// The folder modules are loaded from: the program's own folder unless set. Test programs, which live in a
// subfolder of the build, point it at the build folder.
void SetProgramModuleFolder(const QString& folder);
QString ProgramModuleFolder();

// The entry point `symbol` of module `name`, loading the module on first use. Raises ECvnError naming the
// module and the loader's reason when the module or the entry point cannot be found.
QFunctionPointer ProgramModuleEntry(const QString& name, const char* symbol);

template <typename TFunction>
TFunction ProgramModuleFunction(const QString& name, const char* symbol)
{
    return reinterpret_cast<TFunction>(ProgramModuleEntry(name, symbol));
}
