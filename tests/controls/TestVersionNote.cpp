// The version note of the test program itself: version 6.0.2.0, US English / Unicode, built on
// 2024-03-15 10:20:00 UTC (1710498000 s after 1970-01-01 UTC). The version tests read it back.
#include "controls/VersionNote.h"

namespace {
CVN_VERSION_NOTE_SECTION constexpr auto testVersionNote = VersionNote::MakeVersionNote(
    6, 0, 2, 0, TTransRec{VersionNote::LangUsEnglish, VersionNote::CharSetUnicode}, VersionNote::btUtcSeconds,
    1710498000,
    "040904b0\\ProductName\0Corvana test\0"
    "040904b0\\FileVersion\0" "6.0.2.0\0");
} // namespace
