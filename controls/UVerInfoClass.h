#pragma once
// Reader of a program file's version record: the ELF note "Corvana" (see VersionNote.h) with the fixed
// version record, the language/code-page translations, the build time and a small string table.
#include "controls/VersionNote.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

class TVerInfo
{
public:
    // Reads the version note of any file given by name. A file that is not ELF, has no such note or cannot be
    // opened has no version information (HasVerInfo false, no error). A note that is present but damaged
    // raises ECvnError with "Can't load version information", "Can't read fixed file information" or
    // "Fixed file information record wrong size".
    explicit TVerInfo(const QString& fileName);

    // The running program's own note, found in its loaded PT_NOTE segments (no file access).
    static TVerInfo FromRunningProgram();

    // Parses a note descriptor as it lies in a file (byte order given); raises the messages above.
    static TVerInfo FromDescriptor(const QByteArray& descriptor, bool bigEndian = false);

    bool HasVerInfo() const { return fHasVerInfo; }
    const TFixedFileInfo& FixedFileInfo() const { return fFixedFileInfo; }
    int TranslationCount() const { return static_cast<int>(fTransTable.size()); }
    TTransRec Translation(int index) const;

    // The four numbers of the file version: major and minor are the high and low words of its first half,
    // release and build those of its second half.
    int FileVersionMajor() const { return static_cast<int>(fFixedFileInfo.dwFileVersionMS >> 16); }
    int FileVersionMinor() const { return static_cast<int>(fFixedFileInfo.dwFileVersionMS & 0xFFFF); }
    int FileVersionRelease() const { return static_cast<int>(fFixedFileInfo.dwFileVersionLS >> 16); }
    int FileVersionBuild() const { return static_cast<int>(fFixedFileInfo.dwFileVersionLS & 0xFFFF); }
    int ProductVersionMajor() const { return static_cast<int>(fFixedFileInfo.dwProductVersionMS >> 16); }
    int ProductVersionMinor() const { return static_cast<int>(fFixedFileInfo.dwProductVersionMS & 0xFFFF); }
    int ProductVersionRelease() const { return static_cast<int>(fFixedFileInfo.dwProductVersionLS >> 16); }
    int ProductVersionBuild() const { return static_cast<int>(fFixedFileInfo.dwProductVersionLS & 0xFFFF); }

    // The translation at index as eight lower-case hex digits, language first ("040904b0"). Requires version
    // information and 0 <= index < TranslationCount, otherwise raises an assertion error (ECvnError).
    QString GetTranslation(int index) const;
    // The string value <translation>\<name> of the string table; empty when absent. Requires version
    // information, otherwise raises an assertion error (ECvnError).
    QString GetString(const QString& translation, const QString& name) const;

    // The build time recorded in the note as local date and time; invalid when none is recorded.
    QDateTime BuildTimestamp() const;

private:
    TVerInfo() = default;
    void Parse(bool bigEndian);

    TFixedFileInfo fFixedFileInfo{};
    QVector<TTransRec> fTransTable;
    bool fHasVerInfo = false;
    QByteArray fVerInfo; // the raw note descriptor
    std::uint32_t fBuildTimeKind = VersionNote::btNone;
    qint64 fBuildTime = 0;
    QVector<QPair<QString, QString>> fStrings;
};
