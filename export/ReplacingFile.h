#pragma once
// How every data-file writer puts its file in place: the content goes into a temporary file beside the
// target, renamed over the target once complete, so that a failed export never leaves a half-written file
// in place of an existing one. The temporary name is short (".cvn-export-XXXXXX"), so a target whose name
// is near the file system's 255-byte limit is written like any other.
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// The message of every failed export: "Cannot write the file "<path>": <reason>", as ECvnError.
[[noreturn]] void ThrowWriteError(const QString& path, const QString& reason);

class TReplacingFile
{
public:
    // Creates the empty temporary file; throws ECvnError when the target's folder does not exist or takes
    // no file.
    explicit TReplacingFile(const QString& path);
    // The temporary file's name, for the libraries that open the file by name themselves.
    QByteArray TempName() const;
    // Writes the whole content into the temporary file.
    void Write(const QByteArray& content);
    // Renames the temporary file over the target. A replaced file keeps its permissions, a new one is
    // readable by everyone like any saved document. Without Commit the temporary file is removed.
    void Commit();
private:
    QString FPath;
    QTemporaryFile FTemp;
};
