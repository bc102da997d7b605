// The version reader against the note of this test program (TestVersionNote.cpp: 6.0.2.0, built
// 2024-03-15 10:20 UTC) and against small ELF files written here byte by byte with libelf.
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "controls/UVerInfoClass.h"
#include "controls/VersionText.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <fcntl.h>
#include <gelf.h>
#include <gtest/gtest.h>
#include <libelf.h>
#include <unistd.h>
#include <vector>

namespace {
const QDateTime testBuildTimeUtc(QDate(2024, 3, 15), QTime(10, 20), QTimeZone::utc());

// Little helpers to lay out words in a chosen byte order, independent of the program's own note code.
void Put32(QByteArray& out, quint32 v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out.append(static_cast<char>((v >> shift) & 0xFF));
    }
}
void Put16(QByteArray& out, quint16 v, bool bigEndian)
{
    if (bigEndian) {
        out.append(static_cast<char>(v >> 8));
        out.append(static_cast<char>(v & 0xFF));
    } else {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>(v >> 8));
    }
}
void Pad4(QByteArray& out)
{
    while (out.size() % 4 != 0)
        out.append('\0');
}

struct TDescriptorLayout {
    quint32 fixedSize = 52;
    quint16 major = 1, minor = 2, release = 3, build = 4;
    std::vector<std::pair<quint16, quint16>> translations = std::vector<std::pair<quint16, quint16>>(1, {0x0409, 0x04B0});
    quint32 declaredTranslations = 0xFFFFFFFF; // 0xFFFFFFFF: the real number
    quint32 buildKind = 1;
    qint64 buildTime = 1710498000;
    QByteArray strings;
    bool withTail = true; // translations, build time and strings after the fixed record
};

QByteArray Descriptor(const TDescriptorLayout& s, bool bigEndian)
{
    QByteArray d;
    Put32(d, s.fixedSize, bigEndian);
    // A fixed record of fixedSize bytes: the 13 words of the real record, cut or extended as asked.
    QByteArray fixed;
    const quint32 words[13] = {0xFEEF04BD, 0x00010000, quint32(s.major) << 16 | s.minor,
                               quint32(s.release) << 16 | s.build, quint32(s.major) << 16 | s.minor,
                               quint32(s.release) << 16 | s.build, 0x3F, 0, 0, 1, 0, 0, 0};
    for (quint32 w : words)
        Put32(fixed, w, bigEndian);
    fixed = fixed.left(s.fixedSize);
    while (fixed.size() < static_cast<qsizetype>(s.fixedSize))
        fixed.append('\0');
    d += fixed;
    if (!s.withTail)
        return d;
    Put32(d, s.declaredTranslations == 0xFFFFFFFF ? quint32(s.translations.size()) : s.declaredTranslations,
          bigEndian);
    for (const auto& [lang, charSet] : s.translations) {
        Put16(d, lang, bigEndian);
        Put16(d, charSet, bigEndian);
    }
    Put32(d, s.buildKind, bigEndian);
    Put32(d, quint32(quint64(s.buildTime) & 0xFFFFFFFF), bigEndian);
    Put32(d, quint32(quint64(s.buildTime) >> 32), bigEndian);
    QByteArray strings = s.strings;
    Pad4(strings);
    Put32(d, quint32(strings.size()), bigEndian);
    d += strings;
    return d;
}

// One note: namesz, descsz, type, name (padded), descriptor (padded). declaredDescSize lets a test lie.
QByteArray Note(const QByteArray& owner, quint32 type, const QByteArray& desc, bool bigEndian,
                qint64 declaredDescSize = -1)
{
    QByteArray n;
    Put32(n, quint32(owner.size() + 1), bigEndian);
    Put32(n, quint32(declaredDescSize < 0 ? desc.size() : declaredDescSize), bigEndian);
    Put32(n, type, bigEndian);
    n += owner;
    n.append('\0');
    Pad4(n);
    n += desc;
    Pad4(n);
    return n;
}

QByteArray CorvanaNote(const QByteArray& desc, bool bigEndian = false, qint64 declaredDescSize = -1)
{
    return Note("Corvana", 0x31524556, desc, bigEndian, declaredDescSize);
}

// A relocatable ELF file with one note section of the given contents and a section name table.
void WriteElf(const QString& path, const QByteArray& noteSection, bool bigEndian = false,
              const char* sectionName = ".note.corvana.version")
{
    ASSERT_NE(elf_version(EV_CURRENT), EV_NONE);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    Elf* elf = elf_begin(fd, ELF_C_WRITE, nullptr);
    ASSERT_NE(elf, nullptr);
    Elf64_Ehdr* header = elf64_newehdr(elf);
    header->e_ident[EI_DATA] = bigEndian ? ELFDATA2MSB : ELFDATA2LSB;
    header->e_machine = bigEndian ? EM_PPC64 : EM_X86_64;
    header->e_type = ET_REL;
    header->e_version = EV_CURRENT;

    QByteArray names("\0", 1);
    const auto noteNameAt = static_cast<Elf64_Word>(names.size());
    names += sectionName;
    names.append('\0');
    const auto tableNameAt = static_cast<Elf64_Word>(names.size());
    names += ".shstrtab";
    names.append('\0');

    Elf_Scn* noteSection_ = elf_newscn(elf);
    Elf_Data* noteData = elf_newdata(noteSection_);
    noteData->d_align = 4;
    noteData->d_buf = const_cast<char*>(noteSection.constData());
    noteData->d_size = static_cast<size_t>(noteSection.size());
    noteData->d_type = ELF_T_BYTE;
    noteData->d_version = EV_CURRENT;
    Elf64_Shdr* noteHeader = elf64_getshdr(noteSection_);
    noteHeader->sh_name = noteNameAt;
    noteHeader->sh_type = SHT_NOTE;
    noteHeader->sh_flags = SHF_ALLOC;
    noteHeader->sh_addralign = 4;

    Elf_Scn* tableSection = elf_newscn(elf);
    Elf_Data* tableData = elf_newdata(tableSection);
    tableData->d_align = 1;
    tableData->d_buf = names.data();
    tableData->d_size = static_cast<size_t>(names.size());
    tableData->d_type = ELF_T_BYTE;
    tableData->d_version = EV_CURRENT;
    Elf64_Shdr* tableHeader = elf64_getshdr(tableSection);
    tableHeader->sh_name = tableNameAt;
    tableHeader->sh_type = SHT_STRTAB;
    header->e_shstrndx = static_cast<Elf64_Half>(elf_ndxscn(tableSection));

    ASSERT_GE(elf_update(elf, ELF_C_WRITE), 0) << elf_errmsg(-1);
    elf_end(elf);
    ::close(fd);
}

// The string table: key NUL value NUL for every pair.
QByteArray StringTable(const std::vector<std::pair<QByteArray, QByteArray>>& pairs)
{
    QByteArray table;
    for (const auto& [key, value] : pairs) {
        table += key;
        table.append('\0');
        table += value;
        table.append('\0');
    }
    return table;
}

QString SelfExe() { return QStringLiteral("/proc/self/exe"); }

// Runs f and returns the message of the ECvnError it raises (empty when it raises none).
template <typename F> QString ErrorOf(F f)
{
    try {
        f();
    } catch (const ECvnError& e) {
        return e.Message();
    }
    return QString();
}
} // namespace

TEST(VerInfoOfThisProgram, ReadsTheStampedNoteFromTheFile)
{
    const TVerInfo info(SelfExe());
    ASSERT_TRUE(info.HasVerInfo());
    EXPECT_EQ(info.FixedFileInfo().dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.FixedFileInfo().dwFileVersionMS, 0x00060000u); // 6.0
    EXPECT_EQ(info.FixedFileInfo().dwFileVersionLS, 0x00020000u); // 2.0
    EXPECT_EQ(info.FileVersionMajor(), 6);
    EXPECT_EQ(info.FileVersionMinor(), 0);
    EXPECT_EQ(info.FileVersionRelease(), 2);
    EXPECT_EQ(info.FileVersionBuild(), 0);
    EXPECT_EQ(info.ProductVersionMajor(), 6);
    ASSERT_EQ(info.TranslationCount(), 1);
    EXPECT_EQ(info.GetTranslation(0), "040904b0");
    EXPECT_EQ(info.GetString("040904b0", "ProductName"), "Corvana test");
    EXPECT_EQ(info.GetString("040904B0", "FileVersion"), "6.0.2.0");
    EXPECT_EQ(info.GetString("040904b0", "CompanyName"), "");
    EXPECT_EQ(info.BuildTimestamp(), testBuildTimeUtc.toLocalTime());
}

TEST(VerInfoOfThisProgram, InMemoryNoteMatchesTheFile)
{
    const TVerInfo fromFile(SelfExe());
    const TVerInfo inMemory = TVerInfo::FromRunningProgram();
    ASSERT_TRUE(inMemory.HasVerInfo());
    EXPECT_EQ(std::memcmp(&fromFile.FixedFileInfo(), &inMemory.FixedFileInfo(), sizeof(TFixedFileInfo)), 0);
    EXPECT_EQ(inMemory.GetTranslation(0), "040904b0");
    EXPECT_EQ(inMemory.BuildTimestamp(), fromFile.BuildTimestamp());
}

TEST(VerInfoOfThisProgram, FileVersionTextFollowsThePattern)
{
    EXPECT_EQ(GetFileVersionText(SelfExe(), "%d.%d.%d."), "6.0.2.");
    EXPECT_EQ(GetFileVersionText(SelfExe(), "%d.%d.%d.%d"), "6.0.2.0");
    EXPECT_EQ(GetFileVersionText(SelfExe(), "v%d (100%%)"), "v6 (100%)");
    EXPECT_EQ(FormatVersionNumbers("%d-%d-%d-%d-%d", 1, 2, 3, 4), "1-2-3-4-"); // a fifth number does not exist
}

TEST(VerInfoOfThisProgram, BuildTimestampIsTheRecordedUtcTimeInLocalTime)
{
    EXPECT_EQ(GetBuildTimestamp(), testBuildTimeUtc.toLocalTime());
    EXPECT_EQ(GetBuildTimestamp().timeSpec(), Qt::LocalTime);
}

TEST(VerInfoOfThisProgram, VersionDescriptionAddsTheBuildTimeOnlyWhenTheClockHasPassedIt)
{
    const QString local = testBuildTimeUtc.toLocalTime().toString("dd.MM.yyyy hh:mm");
    SetClock([] { return testBuildTimeUtc.addSecs(3600).toLocalTime(); });
    EXPECT_EQ(GetVersionDescription(), " ver.6.0.2.0; 64 bit; compiled on: " + local);
    SetClock([] { return testBuildTimeUtc.toLocalTime(); }); // not earlier: still shown
    EXPECT_EQ(GetVersionDescription(), " ver.6.0.2.0; 64 bit; compiled on: " + local);
    SetClock([] { return testBuildTimeUtc.addSecs(-60).toLocalTime(); });
    EXPECT_EQ(GetVersionDescription(), " ver.6.0.2.0; 64 bit");
    SetClock({});
}

TEST(CompilerStamp, ConvertsDateAndTimeTextToSecondsSince1970)
{
    // Reference values: Python datetime(..., tzinfo=utc).timestamp().
    EXPECT_EQ(VersionNote::SecondsFromCompilerStamp("Jan  1 1970", "00:00:00"), 0);
    EXPECT_EQ(VersionNote::SecondsFromCompilerStamp("Mar 15 2024", "10:20:00"), 1710498000);
    EXPECT_EQ(VersionNote::SecondsFromCompilerStamp("Feb 29 2000", "23:59:59"), 951868799);
    EXPECT_EQ(VersionNote::SecondsFromCompilerStamp("Dec 31 1999", "00:00:00"), 946598400);
    EXPECT_EQ(VersionNote::SecondsFromCompilerStamp("Jan 19 2038", "03:14:08"), 2147483648LL);
}

class VerInfoFiles : public ::testing::Test
{
protected:
    QTemporaryDir FDir;
    QString PathOf(const QString& name) const { return FDir.filePath(name); }
};

TEST_F(VerInfoFiles, FilesWithoutNoteHaveNoVersionInformationAndNoError)
{
    QFile text(PathOf("readme.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Corvana: not a program file\n");
    text.close();
    QFile empty(PathOf("empty.bin"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QFile::copy("/bin/true", PathOf("true")));
    WriteElf(PathOf("othernote.o"), Note("GNU", 3, QByteArray(20, '\x11'), false), false, ".note.gnu.build-id");

    for (const QString& name : {QString("readme.txt"), QString("empty.bin"), QString("true"),
                                QString("othernote.o"), QString("missing.file")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = PathOf(name);
        EXPECT_EQ(ErrorOf([&] { TVerInfo info(path); }), "");
        const TVerInfo info(path);
        EXPECT_FALSE(info.HasVerInfo());
        EXPECT_EQ(info.TranslationCount(), 0);
        EXPECT_EQ(GetFileVersionText(path, "%d.%d.%d."), "");
        EXPECT_EQ(GetVersionDescription(info, testBuildTimeUtc), "");
        // Asking for translations or strings without version information is a programming error.
        EXPECT_FALSE(ErrorOf([&] { info.GetTranslation(0); }).isEmpty());
        EXPECT_FALSE(ErrorOf([&] { info.GetString("040904b0", "ProductName"); }).isEmpty());
    }
}

TEST_F(VerInfoFiles, ReadsAllPartsOfTheRecordInBothByteOrders)
{
    TDescriptorLayout layout;
    layout.major = 6;
    layout.minor = 1;
    layout.release = 0x1234;
    layout.build = 0xABCD;
    layout.translations = {{0x0407, 0x04E4}, {0x0409, 0x04B0}};
    layout.strings = StringTable({{"040704e4\\ProductName", "Corvana DE"}, {"040904b0\\ProductName", "Corvana"}});
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const QString path = PathOf(bigEndian ? "be.o" : "le.o");
        // Another owner's note first: the reader must walk past it.
        WriteElf(path, Note("GNU", 1, QByteArray(16, '\x22'), bigEndian) + CorvanaNote(Descriptor(layout, bigEndian), bigEndian),
                 bigEndian);
        const TVerInfo info(path);
        ASSERT_TRUE(info.HasVerInfo());
        EXPECT_EQ(info.FileVersionMajor(), 6);
        EXPECT_EQ(info.FileVersionMinor(), 1);
        EXPECT_EQ(info.FileVersionRelease(), 0x1234);
        EXPECT_EQ(info.FileVersionBuild(), 0xABCD);
        ASSERT_EQ(info.TranslationCount(), 2);
        EXPECT_EQ(info.GetTranslation(0), "040704e4");
        EXPECT_EQ(info.GetTranslation(1), "040904b0");
        EXPECT_FALSE(ErrorOf([&] { info.GetTranslation(2); }).isEmpty());
        EXPECT_FALSE(ErrorOf([&] { info.GetTranslation(-1); }).isEmpty());
        EXPECT_EQ(info.GetString(info.GetTranslation(0), "ProductName"), "Corvana DE");
        EXPECT_EQ(info.GetString(info.GetTranslation(1), "ProductName"), "Corvana");
        EXPECT_EQ(info.BuildTimestamp(), testBuildTimeUtc.toLocalTime());
        EXPECT_EQ(GetFileVersionText(path, "%d.%d.%d."), QString("6.1.%1.").arg(0x1234));
    }
}

TEST_F(VerInfoFiles, LocalWallClockBuildTimeIsTakenAsLocalTime)
{
    TDescriptorLayout layout;
    layout.buildKind = 2;
    layout.buildTime = 1710498000; // 2024-03-15 10:20:00 on the build machine's clock
    WriteElf(PathOf("local.o"), CorvanaNote(Descriptor(layout, false)));
    const TVerInfo info(PathOf("local.o"));
    EXPECT_EQ(info.BuildTimestamp(), QDateTime(QDate(2024, 3, 15), QTime(10, 20), Qt::LocalTime));
    layout.buildKind = 0;
    WriteElf(PathOf("none.o"), CorvanaNote(Descriptor(layout, false)));
    EXPECT_FALSE(TVerInfo(PathOf("none.o")).BuildTimestamp().isValid());
}

TEST_F(VerInfoFiles, VersionDescriptionIsEmptyWithoutTranslations)
{
    TDescriptorLayout layout;
    layout.translations.clear();
    WriteElf(PathOf("notrans.o"), CorvanaNote(Descriptor(layout, false)));
    const TVerInfo info(PathOf("notrans.o"));
    ASSERT_TRUE(info.HasVerInfo());
    EXPECT_EQ(info.TranslationCount(), 0);
    SetClock([] { return testBuildTimeUtc.addDays(1); });
    EXPECT_EQ(GetVersionDescription(info, info.BuildTimestamp()), "");
    // The same record with one translation gives the full text.
    layout.translations = {{0x0409, 0x04B0}};
    WriteElf(PathOf("trans.o"), CorvanaNote(Descriptor(layout, false)));
    const TVerInfo withTranslation(PathOf("trans.o"));
    EXPECT_EQ(GetVersionDescription(withTranslation, withTranslation.BuildTimestamp()),
              " ver.1.2.3.4; 64 bit; compiled on: " + testBuildTimeUtc.toLocalTime().toString("dd.MM.yyyy hh:mm"));
    SetClock({});
}

struct TDamagedCase {
    const char* name;
    QByteArray section;
    QString message;
};

TEST_F(VerInfoFiles, DamagedRecordsRaiseTheirMessage)
{
    auto layout = [](auto change) {
        TDescriptorLayout s;
        change(s);
        return s;
    };
    const TDescriptorLayout good;
    const QByteArray goodDesc = Descriptor(good, false);
    const std::vector<TDamagedCase> cases = {
        {"fixed record of 48 bytes", CorvanaNote(Descriptor(layout([](auto& s) { s.fixedSize = 48; }), false)),
         "Fixed file information record wrong size"},
        {"fixed record of 56 bytes", CorvanaNote(Descriptor(layout([](auto& s) { s.fixedSize = 56; }), false)),
         "Fixed file information record wrong size"},
        {"fixed record size 0", CorvanaNote(Descriptor(layout([](auto& s) { s.fixedSize = 0; }), false)),
         "Can't read fixed file information"},
        {"descriptor of two bytes", CorvanaNote(QByteArray("\x34\x00", 2)), "Can't read fixed file information"},
        {"fixed record cut short", CorvanaNote(goodDesc.left(30)), "Can't read fixed file information"},
        {"more translations declared than present",
         CorvanaNote(Descriptor(layout([](auto& s) { s.declaredTranslations = 5; s.withTail = true; }), false).left(4 + 52 + 4 + 4)),
         "Can't load version information"},
        {"note longer than its section", CorvanaNote(goodDesc, false, goodDesc.size() + 64),
         "Can't load version information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("damaged.o");
        WriteElf(path, c.section);
        EXPECT_EQ(ErrorOf([&] { TVerInfo info(path); }), c.message);
        EXPECT_EQ(ErrorOf([&] { GetFileVersionText(path, "%d.%d.%d."); }), c.message);
    }
    // A record that ends right after the fixed part is sound: it lists no translations.
    WriteElf(PathOf("short.o"), CorvanaNote(Descriptor(layout([](auto& s) { s.withTail = false; }), false)));
    const TVerInfo shortInfo(PathOf("short.o"));
    EXPECT_TRUE(shortInfo.HasVerInfo());
    EXPECT_EQ(shortInfo.TranslationCount(), 0);
    EXPECT_EQ(GetFileVersionText(PathOf("short.o"), "%d.%d.%d.%d"), "1.2.3.4");
}

TEST_F(VerInfoFiles, NoteIsFoundThroughProgramHeadersWhenSectionHeadersAreGone)
{
    // A copy of this program with the section header table cut off (e_shoff, e_shnum, e_shstrndx = 0).
    const QString path = PathOf("nosections");
    ASSERT_TRUE(QFile::copy(SelfExe(), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray head = f.read(64);
    ASSERT_EQ(head.left(4), QByteArray("\x7f" "ELF"));
    ASSERT_EQ(head[EI_CLASS], char(ELFCLASS64));
    ASSERT_EQ(head[EI_DATA], char(ELFDATA2LSB));
    head.replace(0x28, 8, QByteArray(8, '\0')); // e_shoff
    head.replace(0x3C, 4, QByteArray(4, '\0')); // e_shnum, e_shstrndx
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(head), 64);
    f.close();
    const TVerInfo info(path);
    ASSERT_TRUE(info.HasVerInfo());
    EXPECT_EQ(GetFileVersionText(path, "%d.%d.%d."), "6.0.2.");
}

TEST_F(VerInfoFiles, NoteSurvivesStrip)
{
    const QString strip = QStandardPaths::findExecutable("strip");
    if (strip.isEmpty())
        GTEST_SKIP() << "strip is not installed";
    const QString path = PathOf("stripped");
    ASSERT_TRUE(QFile::copy(SelfExe(), path));
    ASSERT_EQ(QProcess::execute(strip, {path}), 0);
    EXPECT_EQ(GetFileVersionText(path, "%d.%d.%d."), "6.0.2.");
}
