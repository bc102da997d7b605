#include "controls/UVerInfoClass.h"
#include "compute/CvnError.h"
#include <QFile>
#include <QLibrary>
#include <QtEndian>
#include <type_traits>
#include <cstring>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <link.h>
#include <unistd.h>

namespace {
// libelf, loaded when a program file is first read: only the version texts of other files need it, so the
// start-up of the program does not pay for loading it. The running program's own note needs no library.
struct TLibElf {
    decltype(&elf_version) version = nullptr;
    decltype(&elf_begin) begin = nullptr;
    decltype(&elf_end) end = nullptr;
    decltype(&elf_kind) kind = nullptr;
    decltype(&elf_getident) getident = nullptr;
    decltype(&elf_getshdrnum) getshdrnum = nullptr;
    decltype(&elf_getshdrstrndx) getshdrstrndx = nullptr;
    decltype(&elf_nextscn) nextscn = nullptr;
    decltype(&elf_getdata) getdata = nullptr;
    decltype(&elf_strptr) strptr = nullptr;
    decltype(&elf_getphdrnum) getphdrnum = nullptr;
    decltype(&elf_getdata_rawchunk) getdata_rawchunk = nullptr;
    decltype(&gelf_getshdr) getshdr = nullptr;
    decltype(&gelf_getphdr) getphdr = nullptr;
    decltype(&gelf_getnote) getnote = nullptr;
    bool loaded = false;
};

// The library's functions, or loaded == false when libelf (or one of its functions) is missing.
const TLibElf& LibElf()
{
    static const TLibElf lib = [] {
        TLibElf l;
        QLibrary library(QStringLiteral("elf"), 1); // libelf.so.1; stays loaded for the life of the process
        if (!library.load())
            return l;
        bool all = true;
        auto get = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            all = all && function != nullptr;
        };
        get(l.version, "elf_version");
        get(l.begin, "elf_begin");
        get(l.end, "elf_end");
        get(l.kind, "elf_kind");
        get(l.getident, "elf_getident");
        get(l.getshdrnum, "elf_getshdrnum");
        get(l.getshdrstrndx, "elf_getshdrstrndx");
        get(l.nextscn, "elf_nextscn");
        get(l.getdata, "elf_getdata");
        get(l.strptr, "elf_strptr");
        get(l.getphdrnum, "elf_getphdrnum");
        get(l.getdata_rawchunk, "elf_getdata_rawchunk");
        get(l.getshdr, "gelf_getshdr");
        get(l.getphdr, "gelf_getphdr");
        get(l.getnote, "gelf_getnote");
        l.loaded = all && l.version(EV_CURRENT) != EV_NONE;
        return l;
    }();
    return lib;
}

const char* const msgCantLoad = "Can't load version information";
const char* const msgCantReadFixed = "Can't read fixed file information";
const char* const msgWrongSize = "Fixed file information record wrong size";

bool IsOurNote(const char* name, std::size_t nameSize, std::uint32_t type)
{
    return nameSize == VersionNote::OwnerNameSize && type == VersionNote::NoteType &&
           std::memcmp(name, VersionNote::OwnerName, VersionNote::OwnerNameSize) == 0;
}

// Outcome of looking for our note in a file or in memory.
struct TNoteSearch {
    bool found = false;     // our note is there
    bool damaged = false;   // ... but its descriptor could not be read completely
    QByteArray descriptor;
};

// Walks a block of notes (headers already in host byte order) laid out with the given alignment.
void ScanNoteBlock(const char* data, std::size_t size, std::size_t align, TNoteSearch& search)
{
    auto padded = [align](std::size_t n) { return (n + align - 1) / align * align; };
    std::size_t pos = 0;
    while (!search.found && pos + 12 <= size) {
        std::uint32_t header[3];
        std::memcpy(header, data + pos, sizeof header);
        const std::size_t nameAt = pos + 12;
        const std::size_t descAt = nameAt + padded(header[0]);
        const bool nameFits = nameAt + header[0] <= size;
        if (nameFits && IsOurNote(data + nameAt, header[0], header[2])) {
            search.found = true;
            if (descAt + header[1] > size)
                search.damaged = true;
            else
                search.descriptor = QByteArray(data + descAt, static_cast<qsizetype>(header[1]));
            return;
        }
        if (descAt > size)
            return;
        pos = descAt + padded(header[1]);
    }
}

// Notes of one Elf_Data block: gelf_getnote for every complete note; a damaged tail is examined by hand so
// that a truncated note of ours is told apart from an absent one.
void ScanNoteData(Elf_Data* data, TNoteSearch& search)
{
    if (data == nullptr || data->d_buf == nullptr)
        return;
    const std::size_t align = data->d_type == ELF_T_NHDR8 ? 8 : 4;
    std::size_t offset = 0;
    GElf_Nhdr nhdr;
    std::size_t nameOffset = 0;
    std::size_t descOffset = 0;
    const char* bytes = static_cast<const char*>(data->d_buf);
    while (offset < data->d_size) {
        const std::size_t next = LibElf().getnote(data, offset, &nhdr, &nameOffset, &descOffset);
        if (next == 0) {
            ScanNoteBlock(bytes + offset, data->d_size - offset, align, search);
            return;
        }
        if (IsOurNote(bytes + nameOffset, nhdr.n_namesz, nhdr.n_type)) {
            search.found = true;
            search.descriptor = QByteArray(bytes + descOffset, static_cast<qsizetype>(nhdr.n_descsz));
            return;
        }
        offset = next;
    }
}

TNoteSearch FindNoteInElf(Elf* elf)
{
    const TLibElf& lib = LibElf();
    TNoteSearch search;
    std::size_t sectionCount = 0;
    if (lib.getshdrnum(elf, &sectionCount) == 0 && sectionCount > 0) {
        std::size_t namesIndex = 0;
        lib.getshdrstrndx(elf, &namesIndex);
        Elf_Scn* section = nullptr;
        while (!search.found && (section = lib.nextscn(elf, section)) != nullptr) {
            GElf_Shdr header;
            if (lib.getshdr(section, &header) == nullptr || header.sh_type != SHT_NOTE)
                continue;
            Elf_Data* data = lib.getdata(section, nullptr);
            if (data == nullptr) {
                // Our section whose contents cannot be read (it runs past the end of the file).
                const char* name = lib.strptr(elf, namesIndex, header.sh_name);
                if (name != nullptr && std::strcmp(name, ".note.corvana.version") == 0) {
                    search.found = true;
                    search.damaged = true;
                }
                continue;
            }
            ScanNoteData(data, search);
        }
        if (search.found)
            return search;
    }
    // A file without section headers (or whose sections hold no note of ours): the PT_NOTE segments.
    std::size_t segmentCount = 0;
    if (lib.getphdrnum(elf, &segmentCount) != 0)
        return search;
    for (std::size_t i = 0; i < segmentCount && !search.found; ++i) {
        GElf_Phdr header;
        if (lib.getphdr(elf, static_cast<int>(i), &header) == nullptr || header.p_type != PT_NOTE)
            continue;
        Elf_Data* data = lib.getdata_rawchunk(elf, static_cast<off_t>(header.p_offset), header.p_filesz,
                                              header.p_align == 8 ? ELF_T_NHDR8 : ELF_T_NHDR);
        ScanNoteData(data, search);
    }
    return search;
}

struct TPhdrSearch {
    TNoteSearch search;
    bool visitedProgram = false;
};

int ScanLoadedProgram(dl_phdr_info* info, std::size_t, void* context)
{
    auto* state = static_cast<TPhdrSearch*>(context);
    // The first object reported is the program itself; shared libraries follow.
    if (state->visitedProgram)
        return 1;
    state->visitedProgram = true;
    for (int i = 0; i < info->dlpi_phnum && !state->search.found; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const char* data = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        ScanNoteBlock(data, header.p_memsz, header.p_align == 8 ? 8 : 4, state->search);
    }
    return 1;
}
} // namespace

TVerInfo::TVerInfo(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    TNoteSearch search;
    bool bigEndian = false;
    const TLibElf& lib = LibElf();
    if (lib.loaded) {
        if (Elf* elf = lib.begin(fd, ELF_C_READ, nullptr)) {
            if (lib.kind(elf) == ELF_K_ELF) {
                const char* ident = lib.getident(elf, nullptr);
                bigEndian = ident != nullptr && ident[EI_DATA] == ELFDATA2MSB;
                search = FindNoteInElf(elf);
            }
            lib.end(elf);
        }
    }
    ::close(fd);
    if (!search.found)
        return;
    fHasVerInfo = true;
    if (search.damaged)
        throw ECvnError(msgCantLoad);
    fVerInfo = search.descriptor;
    Parse(bigEndian);
}

TVerInfo TVerInfo::FromRunningProgram()
{
    TPhdrSearch state;
    dl_iterate_phdr(ScanLoadedProgram, &state);
    TVerInfo info;
    if (!state.search.found)
        return info;
    info.fHasVerInfo = true;
    if (state.search.damaged)
        throw ECvnError(msgCantLoad);
    info.fVerInfo = state.search.descriptor;
    info.Parse(Q_BYTE_ORDER == Q_BIG_ENDIAN);
    return info;
}

TVerInfo TVerInfo::FromDescriptor(const QByteArray& descriptor, bool bigEndian)
{
    TVerInfo info;
    info.fHasVerInfo = true;
    info.fVerInfo = descriptor;
    info.Parse(bigEndian);
    return info;
}

void TVerInfo::Parse(bool bigEndian)
{
    const QByteArray& d = fVerInfo;
    const auto size = static_cast<std::size_t>(d.size());
    const auto* bytes = reinterpret_cast<const uchar*>(d.constData());
    auto word = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? qFromBigEndian<quint32>(bytes + at) : qFromLittleEndian<quint32>(bytes + at);
    };
    auto half = [&](std::size_t at) -> std::uint16_t {
        return bigEndian ? qFromBigEndian<quint16>(bytes + at) : qFromLittleEndian<quint16>(bytes + at);
    };

    if (size < 4)
        throw ECvnError(msgCantReadFixed);
    const std::uint32_t fixedSize = word(0);
    if (fixedSize == 0 || fixedSize > size - 4)
        throw ECvnError(msgCantReadFixed);
    if (fixedSize != sizeof(TFixedFileInfo))
        throw ECvnError(msgWrongSize);
    std::uint32_t* fields = &fFixedFileInfo.dwSignature;
    for (std::size_t i = 0; i < sizeof(TFixedFileInfo) / 4; ++i)
        fields[i] = word(4 + 4 * i);
    std::size_t pos = 4 + sizeof(TFixedFileInfo);

    // A record that ends after the fixed part simply lists no translations.
    if (pos + 4 > size)
        return;
    const std::uint32_t count = word(pos);
    pos += 4;
    if (count > (size - pos) / 4)
        throw ECvnError(msgCantLoad);
    fTransTable.reserve(static_cast<qsizetype>(count));
    for (std::uint32_t i = 0; i < count; ++i, pos += 4)
        fTransTable.append(TTransRec{half(pos), half(pos + 2)});

    if (pos + 16 > size)
        return;
    fBuildTimeKind = word(pos);
    fBuildTime = static_cast<qint64>(static_cast<std::uint64_t>(word(pos + 8)) << 32 | word(pos + 4));
    const std::uint32_t stringBytes = word(pos + 12);
    pos += 16;
    if (stringBytes > size - pos)
        throw ECvnError(msgCantLoad);
    const QByteArray table = d.mid(static_cast<qsizetype>(pos), static_cast<qsizetype>(stringBytes));
    const QList<QByteArray> parts = table.split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break; // the zero padding at the end
        fStrings.append({QString::fromUtf8(parts[i]), QString::fromUtf8(parts[i + 1])});
    }
}

TTransRec TVerInfo::Translation(int index) const
{
    if (!fHasVerInfo || index < 0 || index >= TranslationCount())
        throw ECvnError("Assertion failed: translation index out of range");
    return fTransTable[index];
}

QString TVerInfo::GetTranslation(int index) const
{
    if (!fHasVerInfo)
        throw ECvnError("Assertion failed: the file has no version information");
    const TTransRec rec = Translation(index);
    return QString::asprintf("%4.4x%4.4x", rec.Lang, rec.CharSet);
}

QString TVerInfo::GetString(const QString& translation, const QString& name) const
{
    if (!fHasVerInfo)
        throw ECvnError("Assertion failed: the file has no version information");
    const QString key = translation + '\\' + name;
    for (const auto& entry : fStrings)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    return QString();
}

QDateTime TVerInfo::BuildTimestamp() const
{
    switch (fBuildTimeKind) {
    case VersionNote::btUtcSeconds:
        return QDateTime::fromSecsSinceEpoch(fBuildTime, Qt::UTC).toLocalTime();
    case VersionNote::btLocalWallClock: {
        const QDateTime wall = QDateTime::fromSecsSinceEpoch(fBuildTime, Qt::UTC);
        return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
    }
    default:
        return QDateTime();
    }
}
