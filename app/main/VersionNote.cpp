// The version note stamped into the corvana program file. The numbers come from the CMake project version;
// the build time is the compiler's date and time of this file (the build machine's local clock).
#include "controls/VersionNote.h"
#include "BuildSettings.h"

#ifndef CVN_VERSION_MAJOR
#define CVN_VERSION_MAJOR CVN_VERSION_MAJOR_NUM
#define CVN_VERSION_MINOR CVN_VERSION_MINOR_NUM
#define CVN_VERSION_PATCH CVN_VERSION_PATCH_NUM
#define CVN_VERSION_TWEAK CVN_VERSION_TWEAK_NUM
#endif

#define CVN_NOTE_STR2(x) #x
#define CVN_NOTE_STR(x) CVN_NOTE_STR2(x)
// A project version without a fourth number leaves the tweak empty: it counts as 0.
#define CVN_NOTE_TWEAK (CVN_VERSION_TWEAK + 0)
#define CVN_NOTE_VERSION_TEXT                                                                                   \
    CVN_NOTE_STR(CVN_VERSION_MAJOR) "." CVN_NOTE_STR(CVN_VERSION_MINOR) "." CVN_NOTE_STR(CVN_VERSION_PATCH)

namespace {
CVN_VERSION_NOTE_SECTION constexpr auto cvnVersionNote = VersionNote::MakeVersionNote(
    CVN_VERSION_MAJOR, CVN_VERSION_MINOR, CVN_VERSION_PATCH, CVN_NOTE_TWEAK,
    TTransRec{VersionNote::LangUsEnglish, VersionNote::CharSetUnicode}, VersionNote::btLocalWallClock,
    VersionNote::SecondsFromCompilerStamp(__DATE__, __TIME__),
    "040904b0\\CompanyName\0Corvana\0"
    "040904b0\\FileDescription\0Corvana soft-ferrite design tool\0"
    "040904b0\\FileVersion\0" CVN_NOTE_VERSION_TEXT "\0"
    "040904b0\\ProductName\0Corvana\0"
    "040904b0\\ProductVersion\0" CVN_NOTE_VERSION_TEXT "\0");
static_assert(sizeof(cvnVersionNote) % 4 == 0, "a note ends on a 4-byte boundary");
} // namespace
