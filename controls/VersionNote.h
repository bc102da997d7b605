#pragma once
// The version record that the build stamps into a program file as an ELF note, and that TVerInfo reads back.
//
// Note: owner name "Corvana", type VersionNoteType, in an allocated SHT_NOTE section (".note.corvana.version"),
// so the linker also places it in a PT_NOTE segment and the running program can find it in memory.
//
// Descriptor (all 32-bit words in the file's byte order, 4-byte aligned):
//   uint32  FixedInfoSize                 bytes of the fixed record that follows (52)
//   TFixedFileInfo FixedInfo              file and product version, flags, OS, type, date
//   uint32  TranslationCount
//   TTransRec Translation[TranslationCount]   language id and code page, 16 bits each
//   uint32  BuildTimeKind                 btNone, btUtcSeconds or btLocalWallClock
//   uint32  BuildTimeLow, BuildTimeHigh   seconds since 1 January 1970 (two halves of a signed 64-bit value)
//   uint32  StringTableSize               bytes of the string table that follows (a multiple of 4)
//   char    Strings[StringTableSize]      pairs "<translation>\<name>" NUL "<value>" NUL, zero padded
#include <cstddef>
#include <cstdint>

struct TFixedFileInfo {
    std::uint32_t dwSignature;        // 0xFEEF04BD
    std::uint32_t dwStrucVersion;     // 0x00010000
    std::uint32_t dwFileVersionMS;    // major << 16 | minor
    std::uint32_t dwFileVersionLS;    // release << 16 | build
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(TFixedFileInfo) == 52, "the fixed version record is 52 bytes");

struct TTransRec {
    std::uint16_t Lang;    // language identifier, e.g. 0x0409 US English
    std::uint16_t CharSet; // code page, e.g. 0x04B0 Unicode
};
static_assert(sizeof(TTransRec) == 4, "a translation entry is 4 bytes");

namespace VersionNote {
inline constexpr char OwnerName[] = "Corvana"; // with its NUL: 8 bytes, no padding needed
inline constexpr std::uint32_t OwnerNameSize = sizeof(OwnerName);
inline constexpr std::uint32_t NoteType = 0x31524556; // "VER1" read as little-endian text
inline constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
inline constexpr std::uint32_t FixedInfoStrucVersion = 0x00010000;
inline constexpr std::uint32_t FileOsLinux = 0x00000000;   // no Windows OS code applies
inline constexpr std::uint32_t FileTypeApp = 0x00000001;   // an application, as VFT_APP
inline constexpr std::uint16_t LangUsEnglish = 0x0409;
inline constexpr std::uint16_t CharSetUnicode = 0x04B0;

enum TBuildTimeKind : std::uint32_t {
    btNone = 0,          // no build time recorded
    btUtcSeconds = 1,    // seconds since 1970-01-01 00:00 UTC
    btLocalWallClock = 2 // the build machine's local date and time, counted as if it were UTC
};

constexpr std::size_t PadTo4(std::size_t n) { return (n + 3) / 4 * 4; }

// The note as it lies in the section: header, owner name, then the descriptor with one translation.
template <std::size_t StringBytes>
struct TVersionNoteImage {
    std::uint32_t NameSize;
    std::uint32_t DescSize;
    std::uint32_t Type;
    char Name[OwnerNameSize];
    std::uint32_t FixedInfoSize;
    TFixedFileInfo FixedInfo;
    std::uint32_t TranslationCount;
    TTransRec Translation[1];
    std::uint32_t BuildTimeKind;
    std::uint32_t BuildTimeLow;
    std::uint32_t BuildTimeHigh;
    std::uint32_t StringTableSize;
    char Strings[StringBytes];
};

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Seconds since 1970 of the compiler's __DATE__ ("Mmm dd yyyy") and __TIME__ ("hh:mm:ss") texts.
constexpr std::int64_t SecondsFromCompilerStamp(const char* date, const char* time)
{
    constexpr const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    unsigned month = 1;
    for (unsigned i = 0; i < 12; ++i)
        if (date[0] == months[3 * i] && date[1] == months[3 * i + 1] && date[2] == months[3 * i + 2])
            month = i + 1;
    const unsigned day = (date[4] == ' ' ? 0 : static_cast<unsigned>(date[4] - '0') * 10) +
                         static_cast<unsigned>(date[5] - '0');
    const std::int64_t year = (date[7] - '0') * 1000 + (date[8] - '0') * 100 + (date[9] - '0') * 10 + (date[10] - '0');
    const std::int64_t hh = (time[0] - '0') * 10 + (time[1] - '0');
    const std::int64_t mm = (time[3] - '0') * 10 + (time[4] - '0');
    const std::int64_t ss = (time[6] - '0') * 10 + (time[7] - '0');
    return DaysFromCivil(year, month, day) * 86400 + hh * 3600 + mm * 60 + ss;
}

// Builds the note image at compile time. strings: the string table as one literal of NUL-separated pairs.
template <std::size_t N>
constexpr TVersionNoteImage<PadTo4(N)> MakeVersionNote(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                                                       std::uint16_t build, TTransRec translation,
                                                       TBuildTimeKind buildTimeKind, std::int64_t buildTime,
                                                       const char (&strings)[N])
{
    TVersionNoteImage<PadTo4(N)> note{};
    note.NameSize = OwnerNameSize;
    note.DescSize = static_cast<std::uint32_t>(sizeof(note) - 3 * sizeof(std::uint32_t) - OwnerNameSize);
    note.Type = NoteType;
    for (std::size_t i = 0; i < OwnerNameSize; ++i)
        note.Name[i] = OwnerName[i];
    note.FixedInfoSize = sizeof(TFixedFileInfo);
    note.FixedInfo.dwSignature = FixedInfoSignature;
    note.FixedInfo.dwStrucVersion = FixedInfoStrucVersion;
    note.FixedInfo.dwFileVersionMS = static_cast<std::uint32_t>(major) << 16 | minor;
    note.FixedInfo.dwFileVersionLS = static_cast<std::uint32_t>(release) << 16 | build;
    note.FixedInfo.dwProductVersionMS = note.FixedInfo.dwFileVersionMS;
    note.FixedInfo.dwProductVersionLS = note.FixedInfo.dwFileVersionLS;
    note.FixedInfo.dwFileFlagsMask = 0x3F;
    note.FixedInfo.dwFileFlags = 0;
    note.FixedInfo.dwFileOS = FileOsLinux;
    note.FixedInfo.dwFileType = FileTypeApp;
    note.FixedInfo.dwFileSubtype = 0;
    note.FixedInfo.dwFileDateMS = 0;
    note.FixedInfo.dwFileDateLS = 0;
    note.TranslationCount = 1;
    note.Translation[0] = translation;
    note.BuildTimeKind = buildTimeKind;
    note.BuildTimeLow = static_cast<std::uint32_t>(static_cast<std::uint64_t>(buildTime) & 0xFFFFFFFFu);
    note.BuildTimeHigh = static_cast<std::uint32_t>(static_cast<std::uint64_t>(buildTime) >> 32);
    note.StringTableSize = static_cast<std::uint32_t>(PadTo4(N));
    for (std::size_t i = 0; i < N; ++i)
        note.Strings[i] = strings[i];
    return note;
}
} // namespace VersionNote

// Put on the one note object of a program: an allocated note section that the linker keeps (used) and that
// stays in the PT_NOTE segment after strip.
#define CVN_VERSION_NOTE_SECTION __attribute__((section(".note.corvana.version"), used, aligned(4)))
