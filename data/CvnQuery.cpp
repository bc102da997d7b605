#include "data/CvnQuery.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "compute/VectorState.h"
#include "data/IsolatedOpen.h"
#include "data/SchemaObjects.h"
#include "BuildSettings.h"
#include "CatalogueKey.h"
#include <QList>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sqlite3.h>

namespace {
QString EngineMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database is not connected");
}

// The cipher parameters of our catalogues, set after the key and before the first read, so that a SQLCipher
// with other defaults still reads them the same way: 1024-byte pages, PBKDF2 with 64000 iterations, an HMAC
// on every page. The cipher itself, AES-256-CBC, is the only one SQLCipher 3 offers.
constexpr const char* CipherSettings =
    "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000; PRAGMA cipher_use_hmac = ON;";
static_assert(CVN_CATALOGUE_KDF_ITERATIONS == 64000, "the raw key is derived with the catalogue's iterations");

// The keys a passphrase opens a catalogue with, in the order they are tried: for the build's passphrase first
// the raw key derived from it at build time (no key derivation at open; our own catalogues carry its salt),
// then the passphrase itself (a catalogue keyed with a salt of its own).
QList<QByteArray> KeysOf(const QString& passphrase)
{
    QList<QByteArray> keys;
    if (passphrase.isEmpty())
        return keys;
    if (passphrase == QStringLiteral(CVN_CATALOGUE_PASSWORD))
        keys << QByteArray(CVN_CATALOGUE_RAW_KEY);
    keys << passphrase.toUtf8();
    return keys;
}
} // namespace

TCvnConnection::~TCvnConnection() { Close(); }

namespace {
// How long an open waits for another program's write lock on the catalogue before it gives up.
constexpr int LockWaitMs = 2000;

bool Locked(int rc)
{
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

const QString InUseMessage = CatalogueInUseMessage;

// Opens the engine's handle on the file and reads the schema: with each key of the passphrase in turn, then
// (for a plain development catalogue, unless a key is required) without one. The wait for a lock is set before
// the first read, and a lock that stays is reported as such rather than hidden behind the next attempt.
sqlite3* OpenHandle(const QString& path, const QString& passphrase, int flags, bool keyRequired)
{
    const QByteArray file = path.toUtf8();
    auto open = [&](const QByteArray& key, int& rc) -> sqlite3* {
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_busy_timeout(db, LockWaitMs);
        if (rc == SQLITE_OK && !key.isEmpty()) {
            rc = sqlite3_key(db, key.constData(), int(key.size()));
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, CipherSettings, nullptr, nullptr, nullptr);
        }
        // A wrong key (or a damaged or foreign file) shows only when the schema is read.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        return db;
    };
    int rc = SQLITE_OK;
    QString msg;
    const QList<QByteArray> keys = KeysOf(passphrase);
    for (const QByteArray& key : keys) {
        sqlite3* db = open(key, rc);
        if (rc == SQLITE_OK)
            return db;
        msg = Locked(rc) ? InUseMessage : EngineMessage(db);
        sqlite3_close(db);
        if (Locked(rc))
            throw ECvnError(msg);
    }
    if (keyRequired && !keys.isEmpty())
        throw ECvnError(msg);
    // A plain, unencrypted development catalogue opens without a key.
    sqlite3* db = open(QByteArray(), rc);
    if (keys.isEmpty() && rc != SQLITE_OK && !Locked(rc)) {
        msg = EngineMessage(db);
        sqlite3_close(db);
        throw ECvnError(msg);
    }
    if (rc == SQLITE_OK)
        return db;
    if (Locked(rc))
        msg = InUseMessage;
    else
        msg = QStringLiteral("file is encrypted or is not a database"); // the keyed attempt's verdict
    sqlite3_close(db);
    throw ECvnError(msg);
}
} // namespace

namespace {
int OpenFlags(bool readOnly)
{
    // A connection is used by one thread at a time (the program's user-interface thread, or a tool's only one;
    // a connection opened ahead is handed over to it once): the engine need not lock it around every column read.
    return (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
}

// What tells one state of a file from another: the same file whose content changed, or another file put in
// its place, differs in one of these. The change time cannot be set back by a user the way the modification
// time can (utimensat), so a file rewritten and given its old modification time still differs.
struct TFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const TFileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
               && changed.tv_nsec == o.changed.tv_nsec;
    }
    QByteArray Encoded() const
    {
        return QByteArray::number(qulonglong(device)) + ' ' + QByteArray::number(qulonglong(inode)) + ' '
               + QByteArray::number(qlonglong(size)) + ' ' + QByteArray::number(qlonglong(modified.tv_sec)) + ' '
               + QByteArray::number(qlonglong(modified.tv_nsec)) + ' ' + QByteArray::number(qlonglong(changed.tv_sec))
               + ' ' + QByteArray::number(qlonglong(changed.tv_nsec));
    }
    static std::optional<TFileIdentity> Decoded(const QByteArray& text)
    {
        const QList<QByteArray> parts = text.split(' ');
        if (parts.size() != 7)
            return std::nullopt;
        TFileIdentity id;
        id.device = dev_t(parts[0].toULongLong());
        id.inode = ino_t(parts[1].toULongLong());
        id.size = off_t(parts[2].toLongLong());
        id.modified = {time_t(parts[3].toLongLong()), long(parts[4].toLongLong())};
        id.changed = {time_t(parts[5].toLongLong()), long(parts[6].toLongLong())};
        return id;
    }
};

// The identity of a regular file; none for a missing file, a folder, a device or a pipe.
std::optional<TFileIdentity> IdentityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return TFileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

const QString ChangedMessage = QStringLiteral("the catalogue file changed while it was checked");

// The files whose every page passed the engine's page check, by identity, so that the check of all pages (a
// quarter of a second for a catalogue of 80 MB: each page is decrypted and its HMAC computed) runs once per
// state of a file rather than at every start. An identity names one state of one file: a write to it, or
// another file in its place, gives another change time, which a user cannot set back. The schema and the
// start-up reads are checked at every open all the same. The list lives in the user's cache folder; the
// newest entries are kept.
constexpr int CheckedPagesKept = 16;

// A list of file states in the user's cache folder (one entry a line, the newest last), read and written whole.
QString CachedList(const char* name)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Corvana/") + QLatin1String(name);
}

QList<QByteArray> ListEntries(const QString& list)
{
    QFile file(list);
    if (list.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024).split('\n');
}

bool Listed(const char* name, const QByteArray& entry)
{
    return !entry.isEmpty() && ListEntries(CachedList(name)).contains(entry);
}

// Adds entry, keeping the newest `kept` ones. A list that cannot be written costs the next open the check it
// would have spared, nothing else.
void NoteInList(const char* name, const QByteArray& entry, int kept)
{
    const QString list = CachedList(name);
    if (list.isEmpty() || entry.isEmpty() || !QDir().mkpath(QFileInfo(list).path()))
        return;
    QList<QByteArray> entries = ListEntries(list);
    entries.removeAll(QByteArray());
    if (entries.contains(entry))
        return;
    entries.append(entry);
    while (entries.size() > kept)
        entries.removeFirst();
    QSaveFile file(list);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(entries.join('\n') + '\n');
        file.commit();
    }
}

constexpr const char* CheckedPagesName = "checked-catalogues";

bool PagesCheckedBefore(const TFileIdentity& identity) { return Listed(CheckedPagesName, identity.Encoded()); }

void NotePagesChecked(const TFileIdentity& identity)
{
    NoteInList(CheckedPagesName, identity.Encoded(), CheckedPagesKept);
}

// The files a child accepted as a whole (schema, pages and the named reads), by the reads' name, the checking
// program and the file's identity, so that a program run many times on one catalogue (the command-line
// calculator) forks the checking child once per state of the file rather than at every run. The program's
// identity (its executable file) is part of an entry: a rebuilt or updated program, whose checks or engine may
// differ, checks again. The list lives in the user's cache folder, which a catalogue cannot write; a file made
// to look like an accepted one needs its device, inode and change time, which a copy or a rewrite does not keep.
constexpr int AcceptedKept = 16;
constexpr const char* AcceptedName = "accepted-catalogues";

QByteArray AcceptedEntry(const QString& readsName, const TFileIdentity& identity)
{
    static const QByteArray program = [] {
        struct stat st {};
        if (::stat("/proc/self/exe", &st) != 0)
            return QByteArray();
        return TFileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}.Encoded();
    }();
    if (program.isEmpty())
        return {};
    return readsName.toUtf8() + " | " + program + " | " + identity.Encoded();
}

bool AcceptedBefore(const QString& readsName, const TFileIdentity& identity)
{
    return Listed(AcceptedName, AcceptedEntry(readsName, identity));
}

void NoteAccepted(const QString& readsName, const TFileIdentity& identity)
{
    NoteInList(AcceptedName, AcceptedEntry(readsName, identity), AcceptedKept);
}

// A write-ahead log or a hot journal beside the file holds pages the engine would read (or roll back) at the
// open: outside input the accepted identity says nothing about.
bool JournalBeside(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal"));
}

// The verdict of a check: the identity of the file as checked and whether the child checked every page.
struct TVerdict {
    TFileIdentity identity;
    bool pagesChecked = false;
};

// The child's part of an open: the file opened as the program opens it, then inside one read transaction (no
// other program commits a change meanwhile) the schema, every page and the program's first reads, and the
// file's identity at the start and at the end of that transaction. Returns the identity of the file as checked.
// pagesCheckedAs: the identity under which the file's pages passed before; they are checked again unless the
// file still has it.
QByteArray CheckInChild(const QString& path, const QString& key, int flags, bool keyRequired,
                        const TCvnConnection::TReadCheck& reads,
                        const std::optional<TFileIdentity>& pagesCheckedAs = std::nullopt)
{
    TCvnConnection connection;
    connection.Adopt(OpenHandle(path, key, flags, keyRequired), path);
    try {
        connection.ExecDirect(QStringLiteral("BEGIN"));
        // The first read takes the shared lock; a hot journal a killed program left is rolled back before it.
        connection.ExecDirect(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        const std::optional<TFileIdentity> before = IdentityOf(path);
        CheckSchemaObjects(connection);
        const bool pagesChecked = !before || !pagesCheckedAs || !(*before == *pagesCheckedAs);
        if (pagesChecked)
            CheckCataloguePages(connection);
        if (reads)
            reads(connection);
        const std::optional<TFileIdentity> after = IdentityOf(path);
        connection.ExecDirect(QStringLiteral("COMMIT"));
        if (!before || !after || !(*before == *after))
            throw ECvnError(ChangedMessage);
        return (pagesChecked ? "P " : "- ") + before->Encoded();
    } catch (const ECvnError&) {
        if (Locked(sqlite3_errcode(connection.Handle())))
            throw ECvnError(InUseMessage);
        throw;
    }
}

// This process's open of a file its child checked: only when the file is still the one checked, before and
// after the engine first reads it. Null when it is not (the caller checks again).
sqlite3* OpenAsChecked(const QString& path, const QString& key, int flags, bool keyRequired,
                       const TFileIdentity& checked)
{
    const std::optional<TFileIdentity> before = IdentityOf(path);
    if (!before || !(*before == checked))
        return nullptr;
    sqlite3* db = OpenHandle(path, key, flags, keyRequired);
    const std::optional<TFileIdentity> after = IdentityOf(path);
    if (!after || !(*after == checked)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

TVerdict Verdict(const QByteArray& report)
{
    const std::optional<TFileIdentity> identity = TFileIdentity::Decoded(report.mid(2));
    if (!identity || report.size() < 2)
        throw ECvnError(QStringLiteral("database disk image is malformed"));
    return {*identity, report.startsWith("P ")};
}

// The identity under which a file's pages passed before, when it still has it.
std::optional<TFileIdentity> PagesPassed(const std::optional<TFileIdentity>& identity)
{
    return identity && PagesCheckedBefore(*identity) ? identity : std::nullopt;
}

// The open of a file started ahead by OpenAhead and not yet collected by Open: the file's check in its child
// process, then the open itself on a thread of its own (the handle moves to the thread that collects it).
struct TOpenAhead {
    QString path;
    QString key;
    int flags = 0;
    bool keyRequired = false;
    TFileIdentity forked; // of the file when its check started
    // The handle and the identity of the file as checked; a null handle when the file changed between its
    // check and the open (it needs a check of its own).
    std::future<std::pair<sqlite3*, TFileIdentity>> opened;

    TOpenAhead() = default;
    TOpenAhead(TOpenAhead&&) = default;
    TOpenAhead& operator=(TOpenAhead&&) = default;
    ~TOpenAhead() // an open nobody collects is closed
    {
        if (!opened.valid())
            return;
        try {
            sqlite3_close(opened.get().first);
        } catch (const ECvnError&) {
        }
    }
};
std::optional<TOpenAhead> GOpenAhead;

// The handle opened ahead for exactly this open of this file, unchanged since its check; null when there is
// none. The verdict of the ahead check on this file is thrown as Open's own. An ahead open of another file, or
// of this file before it changed, is dropped.
sqlite3* TakeOpenedAhead(const QString& path, const QString& key, int flags, bool keyRequired)
{
    if (!GOpenAhead)
        return nullptr;
    TOpenAhead ahead = std::move(*GOpenAhead);
    GOpenAhead.reset();
    if (ahead.path != path || ahead.key != key || ahead.flags != flags || ahead.keyRequired != keyRequired)
        return nullptr;
    std::pair<sqlite3*, TFileIdentity> opened{nullptr, {}};
    const std::optional<TFileIdentity> identity = IdentityOf(path);
    try {
        opened = ahead.opened.get();
    } catch (const ECvnError&) {
        // Refused ahead: the verdict stands for the file as it was when its check started.
        if (identity && *identity == ahead.forked)
            throw;
        return nullptr;
    }
    if (!identity || !(*identity == opened.second)) {
        sqlite3_close(opened.first);
        return nullptr;
    }
    return opened.first;
}

// A path that is there but no regular file: a folder, a device, a pipe.
void RefuseOtherThanFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw ECvnError(QStringLiteral("unable to open database file"));
    if (info.isDir())
        throw ECvnError(QStringLiteral("%1 is a folder, not a catalogue file").arg(QDir::toNativeSeparators(path)));
    throw ECvnError(QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path)));
}
} // namespace

void TCvnConnection::CheckInThisProcess(const QString& path, const QString& key, bool readOnly, bool keyRequired,
                                        const TReadCheck& reads)
{
    if (!IdentityOf(path))
        RefuseOtherThanFile(path);
    CheckInChild(path, key, OpenFlags(readOnly), keyRequired, reads);
}

void TCvnConnection::OpenAhead(const QString& path, const QString& key, bool readOnly, bool keyRequired,
                               const TReadCheck& reads)
{
    GOpenAhead.reset();
    const std::optional<TFileIdentity> identity = IdentityOf(path);
    if (!identity || identity->size == 0)
        return; // Open reports a missing file; an empty one is not checked
    const int flags = OpenFlags(readOnly);
    const std::optional<TFileIdentity> passed = PagesPassed(identity);
    std::shared_ptr<TIsolatedRun> check;
    try {
        // The child is forked before the opening thread starts: a process forked while another of its threads
        // holds a lock (the allocator's, the cipher library's) could wait on that lock for ever.
        check = std::make_shared<TIsolatedRun>(
            [=] { return CheckInChild(path, key, flags, keyRequired, reads, passed); });
    } catch (const ECvnError&) {
        return; // no child now: Open starts its own and reports what stops it
    }
    TOpenAhead ahead;
    ahead.path = path;
    ahead.key = key;
    ahead.flags = flags;
    ahead.keyRequired = keyRequired;
    ahead.forked = *identity;
    ahead.opened = std::async(std::launch::async, [=]() -> std::pair<sqlite3*, TFileIdentity> {
        const TVerdict verdict = Verdict(check->Wait());
        if (verdict.pagesChecked)
            NotePagesChecked(verdict.identity);
        // Opened only as it was checked: a file changed since is left to Open's own check.
        return {OpenAsChecked(path, key, flags, keyRequired, verdict.identity), verdict.identity};
    });
    GOpenAhead = std::move(ahead);
}

void TCvnConnection::Open(const QString& path, const QString& key, bool readOnly, bool keyRequired,
                          const TReadCheck& reads, const QString& acceptedAs)
{
    Close();
    const std::optional<TFileIdentity> identity = IdentityOf(path);
    if (!identity)
        RefuseOtherThanFile(path);
    const int flags = OpenFlags(readOnly);
    sqlite3* db = TakeOpenedAhead(path, key, flags, keyRequired);
    if (!db && identity->size == 0) {
        // An empty file (a catalogue about to be built) has no page the engine could misread.
        db = OpenHandle(path, key, flags, keyRequired);
    }
    // The very file a child of this program accepted with these reads before, unchanged since.
    if (!db && !acceptedAs.isEmpty() && !JournalBeside(path) && AcceptedBefore(acceptedAs, *identity))
        db = OpenAsChecked(path, key, flags, keyRequired, *identity);
    // A file with content opens first in a child process, so that a file that crashes the engine takes only
    // the child down; this process opens it only as the child checked it. The child opens as the program
    // does: a write transaction a killed program left behind (a hot journal) is rolled back there, as the
    // program's own open would. A file that changes under the check is checked once more.
    for (int attempt = 0; !db; ++attempt) {
        if (attempt == 2)
            throw ECvnError(ChangedMessage);
        const std::optional<TFileIdentity> passed = PagesPassed(IdentityOf(path));
        const TVerdict verdict =
            Verdict(RunIsolated([&] { return CheckInChild(path, key, flags, keyRequired, reads, passed); }));
        if (verdict.pagesChecked)
            NotePagesChecked(verdict.identity);
        db = OpenAsChecked(path, key, flags, keyRequired, verdict.identity);
        if (db && !acceptedAs.isEmpty())
            NoteAccepted(acceptedAs, verdict.identity);
    }
    FDb = db;
    FPath = path;
    // The cipher library's start-up leaves the wide vector registers of this thread in use, which slows all
    // later arithmetic on it.
    ClearUpperVectorState();
}

void TCvnConnection::Adopt(sqlite3* handle, const QString& path)
{
    Close();
    FDb = handle;
    FPath = path;
}

sqlite3* TCvnConnection::Release() { return std::exchange(FDb, nullptr); }

void TCvnConnection::Close()
{
    if (FDb) {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
    }
}

void TCvnConnection::ExecDirect(const QString& sql)
{
    if (!FDb)
        throw ECvnError(EngineMessage(nullptr));
    char* err = nullptr;
    if (sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : EngineMessage(FDb);
        sqlite3_free(err);
        throw ECvnError(msg);
    }
}

void TCvnConnection::ReleaseCache()
{
    if (FDb)
        sqlite3_db_release_memory(FDb);
}

void TCvnConnection::StartTransaction()
{
    ExecDirect(QStringLiteral("BEGIN IMMEDIATE"));
    // The write lock is held from here to the commit: no other program changes the file meanwhile, so a file
    // whose pages passed before stays a checked file through this program's own write.
    const std::optional<TFileIdentity> identity = FPath.isEmpty() ? std::nullopt : IdentityOf(FPath);
    FWritingCheckedFile = identity && PagesCheckedBefore(*identity);
}

void TCvnConnection::Commit()
{
    ExecDirect(QStringLiteral("COMMIT"));
    // The engine wrote the pages itself on a file whose pages had passed: its new state is noted as checked,
    // so that the next start does not check every page again after a user core was written.
    if (std::exchange(FWritingCheckedFile, false))
        if (const std::optional<TFileIdentity> identity = IdentityOf(FPath))
            NotePagesChecked(*identity);
}
void TCvnConnection::Rollback()
{
    FWritingCheckedFile = false;
    if (InTransaction())
        ExecDirect(QStringLiteral("ROLLBACK"));
}
bool TCvnConnection::InTransaction() const { return FDb && sqlite3_get_autocommit(FDb) == 0; }

double TCvnField::AsFloat() const { return ParseDecimal(text); }

qint64 TCvnField::AsLargeInt() const
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok)
        return v;
    // A fraction is cut off; a number beyond 64 bits (or no finite number) from the file is damaged data.
    const double d = ParseDecimal(text);
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw ECvnError(QStringLiteral("damaged data: the number %1 is out of range").arg(text.left(40)));
    return static_cast<qint64>(d);
}

TCvnQuery::TCvnQuery(TCvnConnection* connection, const QString& name, QObject* parent)
    : QObject(parent), FConnection(connection)
{
    if (!name.isEmpty())
        setObjectName(name);
}

void TCvnQuery::SetSQL(const QStringList& lines)
{
    Close();
    FSql = lines;
}

void TCvnQuery::SetParam(const QString& name, const QVariant& value)
{
    QString key = name.toUpper();
    if (key.startsWith(':'))
        key.remove(0, 1);
    FParams.insert(key, value);
}

QVariant TCvnQuery::Param(const QString& name) const { return FParams.value(name.toUpper()); }

void TCvnQuery::Prepare(sqlite3_stmt** stmt) const
{
    if (!FConnection || !FConnection->Connected())
        throw ECvnError(EngineMessage(nullptr));
    sqlite3* db = FConnection->Handle();
    const QByteArray sql = SQLText().toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), stmt, nullptr) != SQLITE_OK)
        throw ECvnError(EngineMessage(db));
    const int count = sqlite3_bind_parameter_count(*stmt);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(*stmt, i);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw + 1).toUpper();
        const QVariant v = FParams.value(name);
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(*stmt, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(*stmt, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(*stmt, i, v.toDouble());
                break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(*stmt, i, text.constData(), text.size(), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
            throw ECvnError(EngineMessage(db));
        }
    }
}

void TCvnQuery::Open()
{
    Close();
    sqlite3_stmt* stmt = nullptr;
    Prepare(&stmt);
    QStringList columns;
    QVector<TRow> rows;
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        TRow row(n);
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                continue; // stays a null QString
            const auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row[c] = txt ? QString::fromUtf8(txt, sqlite3_column_bytes(stmt, c)) : QString("");
            if (row[c].isNull())
                row[c] = QString("");
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const QString msg = EngineMessage(FConnection->Handle());
        sqlite3_finalize(stmt);
        throw ECvnError(msg);
    }
    sqlite3_finalize(stmt);
    FColumns = columns;
    FColumnIndex.clear();
    for (int c = 0; c < columns.size(); ++c)
        if (!FColumnIndex.contains(columns[c].toUpper()))
            FColumnIndex.insert(columns[c].toUpper(), c);
    FRows = std::move(rows);
    FActive = true;
    ApplyFilter();
    emit AfterOpen();
}

void TCvnQuery::Close()
{
    if (!FActive)
        return;
    FActive = false;
    FRows.clear();
    FVisible.clear();
    FPos = 0;
    FEof = FBof = true;
    emit AfterClose();
    emit DataChange();
}

int TCvnQuery::ExecSQL()
{
    Close();
    sqlite3_stmt* stmt = nullptr;
    Prepare(&stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = EngineMessage(FConnection->Handle());
        sqlite3_finalize(stmt);
        throw ECvnError(msg);
    }
    sqlite3_finalize(stmt);
    return sqlite3_changes(FConnection->Handle());
}

void TCvnQuery::SetRowFilter(TRowFilter filter)
{
    FFilter = std::move(filter);
    if (FActive)
        ApplyFilter();
}

void TCvnQuery::ApplyFilter()
{
    FVisible.clear();
    for (int i = 0; i < FRows.size(); ++i)
        if (!FFilter || FFilter(*this, FRows[i]))
            FVisible.push_back(i);
    MoveTo(0);
    FBof = true;
}

void TCvnQuery::MoveTo(int pos)
{
    if (FVisible.isEmpty()) {
        FPos = 0;
        FEof = FBof = true;
    } else {
        FPos = qBound(0, pos, int(FVisible.size()) - 1);
        FEof = FBof = false;
    }
    emit DataChange();
}

void TCvnQuery::First()
{
    MoveTo(0);
    FBof = true;
}

void TCvnQuery::Last()
{
    MoveTo(int(FVisible.size()) - 1);
    FEof = true;
}

void TCvnQuery::Next()
{
    if (FVisible.isEmpty() || FPos >= FVisible.size() - 1) {
        FEof = true;
        return;
    }
    MoveTo(FPos + 1);
}

void TCvnQuery::Prior()
{
    if (FVisible.isEmpty() || FPos == 0) {
        FBof = true;
        return;
    }
    MoveTo(FPos - 1);
}

void TCvnQuery::SetRecNo(int recNo) { MoveTo(recNo - 1); }

bool TCvnQuery::Locate(const QString& field, const QVariant& value)
{
    const int c = FieldIndex(field);
    if (c < 0)
        throw ECvnError(QStringLiteral("Field '%1' not found").arg(field));
    const bool numeric = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                         || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::UInt
                         || value.typeId() == QMetaType::ULongLong;
    const QString wanted = value.toString();
    for (int i = 0; i < FVisible.size(); ++i) {
        const QString& cell = FRows[FVisible[i]][c];
        const bool match = numeric ? (!cell.isNull() && ParseDecimal(cell) == value.toDouble()) : cell == wanted;
        if (match) {
            MoveTo(i);
            return true;
        }
    }
    return false;
}

bool TCvnQuery::HasField(const QString& name) const { return FColumnIndex.contains(name.toUpper()); }
int TCvnQuery::FieldIndex(const QString& name) const { return FColumnIndex.value(name.toUpper(), -1); }

const TCvnQuery::TRow* TCvnQuery::CurrentRow() const
{
    if (!FActive || FVisible.isEmpty())
        return nullptr;
    return &FRows[FVisible[FPos]];
}

TCvnField TCvnQuery::Field(int index) const
{
    const TRow* row = CurrentRow();
    if (!row || index < 0 || index >= row->size())
        return {};
    return {row->at(index)};
}

TCvnField TCvnQuery::FieldByName(const QString& name) const
{
    const int c = FieldIndex(name);
    if (c < 0) {
        if (!FActive)
            return {};
        throw ECvnError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    }
    return Field(c);
}

QString TCvnQuery::RowText(const TRow& row, const QString& field) const
{
    const int c = FieldIndex(field);
    return c >= 0 && c < row.size() ? row[c] : QString();
}
