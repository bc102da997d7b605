#pragma once
// Shared pieces of the fuzz targets: a failed invariant stops the run with a message (libFuzzer then keeps
// the input as a crash), a scratch folder per process, and a Qt application on the offscreen platform.
#include <QString>
#include <cstddef>
#include <cstdint>

// Prints what went wrong and aborts, so that libFuzzer records the input.
[[noreturn]] void FuzzFail(const char* what, const QString& detail = QString());
inline void FuzzCheck(bool ok, const char* what, const QString& detail = QString())
{
    if (!ok)
        FuzzFail(what, detail);
}

// A folder of this process under the system's temporary folder, made once, emptied by the caller.
QString FuzzScratchFolder();
// Writes bytes into a file (replacing it); false when it cannot.
bool FuzzWriteFile(const QString& path, const uint8_t* data, size_t size);
QByteArray FuzzFileHash(const QString& path);

// A QApplication on the offscreen platform (widgets) or a QCoreApplication, created at the first call.
void FuzzStartApplication(bool widgets);
