#include "export/ReplacingFile.h"
#include "compute/CvnError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

void ThrowWriteError(const QString& path, const QString& reason)
{
    throw ECvnError(QString("Cannot write the file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

TReplacingFile::TReplacingFile(const QString& path) : FPath(path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        ThrowWriteError(path, "the folder does not exist.");
    FTemp.setFileTemplate(info.absoluteDir().filePath(".cvn-export-XXXXXX"));
    if (!FTemp.open())
        ThrowWriteError(path, FTemp.errorString());
    FTemp.close(); // the libraries open the file by name themselves
}

QByteArray TReplacingFile::TempName() const
{
    return QFile::encodeName(FTemp.fileName());
}

void TReplacingFile::Write(const QByteArray& content)
{
    QFile out(FTemp.fileName());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size() || !out.flush())
        ThrowWriteError(FPath, out.errorString());
    out.close();
}

void TReplacingFile::Commit()
{
    const QFile::Permissions permissions =
        QFile::exists(FPath) ? QFile::permissions(FPath)
                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(FTemp.fileName(), permissions);
    const QByteArray target = QFile::encodeName(FPath);
    if (std::rename(TempName().constData(), target.constData()) != 0)
        ThrowWriteError(FPath, QString::fromLocal8Bit(std::strerror(errno)));
    FTemp.setAutoRemove(false);
}
