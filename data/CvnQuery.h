#pragma once
// Data access over the SQLCipher C API: one connection, and a query/data set that holds SQL text as lines,
// binds named parameters (:Name, matched case-insensitively) by name, materialises its rows as text (a NULL
// stays distinct from an empty text) and navigates them like a record set.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <utility>

struct sqlite3;

// The message of an open that found the catalogue locked by another program for longer than it waits.
inline const QString CatalogueInUseMessage = QStringLiteral("the catalogue is in use by another program");

class TCvnConnection
{
public:
    TCvnConnection() = default;
    ~TCvnConnection();
    TCvnConnection(const TCvnConnection&) = delete;
    TCvnConnection& operator=(const TCvnConnection&) = delete;

    // What the checking child process reads on a catalogue after its schema and pages passed: the reads the
    // program makes right after the open, so that a file on which they fail, or would crash the engine, is
    // refused before this process reads a byte of it. Throws ECvnError to refuse the file.
    using TReadCheck = std::function<void(TCvnConnection& connection)>;

    // Opens the file (never creates it) with the key of the passphrase when one is given (for the build's
    // passphrase its raw key first), else as a plain file; a plain file also opens with a passphrase unless
    // keyRequired. A file with content is checked first in a child process (TIsolatedRun): its schema object by
    // object against the builder's CREATE texts (SchemaObjects), every page (quick_check), then reads; this
    // process opens it only when the child accepted it and it is still the very file checked (device, inode,
    // size, modification and change times). A wrong key, a file that is not a database, a refused file, a
    // folder or a device throws ECvnError with the engine's or the check's message and leaves the connection
    // closed; a catalogue another program holds locked throws CatalogueInUseMessage.
    // acceptedAs names the reads (e.g. "command-line"): a file the child accepted with them is then listed by
    // its identity in the user's cache folder (never beside the file, so a catalogue cannot bring a pass along),
    // and a later Open of the very same, unchanged file by the same program with the same reads opens it in this
    // process without a child; a hot journal or write-ahead log beside the file always goes through the child.
    void Open(const QString& path, const QString& key, bool readOnly = false, bool keyRequired = false,
              const TReadCheck& reads = {}, const QString& acceptedAs = {});
    // Starts an Open now, for a later Open with the same arguments that then only collects the handle (or the
    // error): the file's check in its child process and the open itself run on another core meanwhile. Open
    // checks and opens afresh when the file changed in between. Meant for the program's start, before the
    // application object exists; the child is forked at once, while the process is small and has no threads.
    // The check Open runs in its child process, run in this process instead, on a file given as it is (no
    // identity kept): for the fuzz target that explores the check itself at speed. A file that crashes the
    // engine takes this process down. Throws ECvnError to refuse the file.
    static void CheckInThisProcess(const QString& path, const QString& key, bool readOnly = false,
                                   bool keyRequired = false, const TReadCheck& reads = {});
    // Both opens of a file must pass the same reads.
    static void OpenAhead(const QString& path, const QString& key, bool readOnly = false, bool keyRequired = false,
                          const TReadCheck& reads = {});
    void Close();
    // Takes over an engine handle already open on path (the checking child's own connection).
    void Adopt(sqlite3* handle, const QString& path);
    // Gives the handle up without closing it; the connection is closed afterwards.
    sqlite3* Release();
    bool Connected() const { return FDb != nullptr; }
    sqlite3* Handle() const { return FDb; }
    QString Path() const { return FPath; }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // Runs statements without result rows (no parameters).
    void ExecDirect(const QString& sql);
    // Hands the decrypted pages the engine keeps and no statement uses back to the program's memory; later
    // reads decrypt them again. For after a read in one pass, whose pages nothing reads soon.
    void ReleaseCache();

private:
    sqlite3* FDb = nullptr;
    QString FPath;
    bool FWritingCheckedFile = false; // the open write transaction began on a file whose pages had passed
};

// One field of the current row.
struct TCvnField {
    QString text; // null QString for a database NULL
    bool IsNull() const { return text.isNull(); }
    QString AsString() const { return text.isNull() ? QString("") : text; }
    double AsFloat() const; // ParseDecimal of the text; NULL reads as 0
    qint64 AsLargeInt() const;
    int AsInteger() const { return static_cast<int>(AsLargeInt()); }
};

class TCvnQuery : public QObject
{
    Q_OBJECT
public:
    using TRow = QVector<QString>;
    using TRowFilter = std::function<bool(const TCvnQuery& query, const TRow& row)>;

    explicit TCvnQuery(TCvnConnection* connection, const QString& name = QString(), QObject* parent = nullptr);

    // SQL text as lines; setting it closes the query and keeps parameter values whose names still occur.
    void SetSQL(const QStringList& lines);
    const QStringList& SQL() const { return FSql; }
    QString SQLText() const { return FSql.join('\n'); }

    void SetParam(const QString& name, const QVariant& value); // ParamByName(name).Value := value
    QVariant Param(const QString& name) const;
    void ClearParams() { FParams.clear(); }

    void Open(); // runs the statement and fetches every row; throws ECvnError on failure
    void Close();
    bool Active() const { return FActive; }
    // Runs a statement without result rows; returns the number of changed rows.
    int ExecSQL();

    // A row filter: only rows for which it returns true are visible. Setting or clearing it re-applies it to
    // the fetched rows (the order of the statement is kept) and moves to the first row.
    void SetRowFilter(TRowFilter filter);
    bool Filtered() const { return static_cast<bool>(FFilter); }

    // Navigation over the visible rows.
    int RecordCount() const { return FVisible.size(); }
    bool IsEmpty() const { return FVisible.isEmpty(); }
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    int RecNo() const { return FVisible.isEmpty() ? 0 : FPos + 1; } // 1-based
    void SetRecNo(int recNo);
    // Moves to the first visible row whose field equals value (compared as text, numbers numerically).
    bool Locate(const QString& field, const QVariant& value);

    QStringList FieldNames() const { return FColumns; }
    bool HasField(const QString& name) const;
    int FieldIndex(const QString& name) const; // -1 when absent
    // Field of the current row; an unknown name throws ECvnError. Without a current row the field is NULL.
    TCvnField FieldByName(const QString& name) const;
    TCvnField Field(int index) const;
    const TRow* CurrentRow() const;
    QString RowText(const TRow& row, const QString& field) const;

    TCvnConnection* Connection() const { return FConnection; }

signals:
    void AfterOpen();
    void AfterClose();
    void DataChange(); // the current row changed (scroll, open, close, filter)

private:
    void Prepare(struct sqlite3_stmt** stmt) const;
    void ApplyFilter();
    void MoveTo(int pos);

    TCvnConnection* FConnection;
    QStringList FSql;
    QHash<QString, QVariant> FParams; // keyed by upper-case name
    QStringList FColumns;
    QHash<QString, int> FColumnIndex; // upper-case name -> index
    QVector<TRow> FRows;
    QVector<int> FVisible;
    TRowFilter FFilter;
    bool FActive = false;
    int FPos = 0;
    bool FEof = true;
    bool FBof = true;
};

// Closes a shared query when the scope is left, also by an exception.
class TQueryCloser
{
public:
    explicit TQueryCloser(TCvnQuery* query) : FQuery(query) {}
    ~TQueryCloser()
    {
        if (FQuery)
            FQuery->Close();
    }
    TQueryCloser(const TQueryCloser&) = delete;
    TQueryCloser& operator=(const TQueryCloser&) = delete;

private:
    TCvnQuery* FQuery;
};
