#pragma once
// Version texts of program files and of the running program, built from their version notes (TVerInfo).
#include <QDateTime>
#include <QString>

class TVerInfo;

// The file version numbers of fileName formatted by pattern: each "%d" (or "%u") takes the next of major,
// minor, release and build, "%%" gives "%". Empty text when the file has no version note.
// "%d.%d.%d." on a file of version 6.0.2.0 gives "6.0.2.".
QString GetFileVersionText(const QString& fileName, const QString& pattern);

// The running program's own version numbers formatted as GetFileVersionText does, read from its loaded note
// (no file access, no ELF library: the main window's caption asks for it during the start-up).
QString GetProgramVersionText(const QString& pattern);

// Fills pattern with the four numbers as GetFileVersionText does.
QString FormatVersionNumbers(const QString& pattern, int major, int minor, int release, int build);

// Build time of the running program as local date and time; invalid when the program records none.
QDateTime GetBuildTimestamp();

// The about box's version text of the running program: " ver.a.b.c.d; 64 bit" and, when the clock (Now())
// is not earlier than the build time, "; compiled on: dd.mm.yyyy hh:nn". Empty without version note or
// without translations.
QString GetVersionDescription();
// The same text for the given version information and build time.
QString GetVersionDescription(const TVerInfo& info, const QDateTime& buildTime);
