#include "compute/ProgramModules.h"
#include "compute/CvnError.h"
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {
QMutex& ModulesLock()
{
    static QMutex lock;
    return lock;
}

QString& ModuleFolderSetting()
{
    static QString folder;
    return folder;
}

// Loaded modules by name; never unloaded.
QHash<QString, QLibrary*>& LoadedModules()
{
    static QHash<QString, QLibrary*> modules;
    return modules;
}
} // namespace

void SetProgramModuleFolder(const QString& folder)
{
    QMutexLocker locker(&ModulesLock());
    ModuleFolderSetting() = folder;
}

QString ProgramModuleFolder()
{
    QMutexLocker locker(&ModulesLock());
    return ModuleFolderSetting().isEmpty() ? QCoreApplication::applicationDirPath() : ModuleFolderSetting();
}

QFunctionPointer ProgramModuleEntry(const QString& name, const char* symbol)
{
    const QString folder = ProgramModuleFolder();
    QMutexLocker locker(&ModulesLock());
    QLibrary* module = LoadedModules().value(name);
    if (!module) {
        auto library = std::make_unique<QLibrary>(QDir(folder).filePath("lib" + name + ".so"));
        if (!library->load())
            throw ECvnError(QString("Cannot load the program module %1: %2").arg(name, library->errorString()));
        module = library.release();
        LoadedModules().insert(name, module);
    }
    const QFunctionPointer entry = module->resolve(symbol);
    if (!entry)
        throw ECvnError(QString("Cannot load the program module %1: %2").arg(name, module->errorString()));
    return entry;
}
