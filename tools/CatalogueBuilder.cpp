#include "tools/CatalogueBuilder.h"
#include "tools/CatalogueData.h"
#include "data/CatalogueSchema.h"
#include "data/CvnQuery.h"
#include "compute/CvnError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int MaxReportedProblems = 50;

QString JoinProblems(const QStringList& problems)
{
    QStringList shown = problems.mid(0, MaxReportedProblems);
    if (problems.size() > MaxReportedProblems)
        shown << QStringLiteral("... and %1 more").arg(problems.size() - MaxReportedProblems);
    return shown.join(u'\n');
}

// Binds one text value with the storage class its declared kind asks for: whole numbers as INTEGER,
// floats as REAL, free numbers as INTEGER when written without point or exponent, else REAL.
int BindValue(sqlite3_stmt* stmt, int index, const TCatalogueColumn& column, const QString& value)
{
    if (value.isNull())
        return sqlite3_bind_null(stmt, index);
    qint64 whole = 0;
    double real = 0;
    switch (column.Kind) {
    case TColumnKind::ckInteger:
    case TColumnKind::ckLargeInt:
        ParseCatalogueInteger(value, &whole);
        return sqlite3_bind_int64(stmt, index, whole);
    case TColumnKind::ckFloat:
        ParseCatalogueNumber(value, &real);
        return sqlite3_bind_double(stmt, index, real);
    case TColumnKind::ckNumber: {
        const QString t = value.trimmed();
        bool ok = false;
        whole = t.toLongLong(&ok);
        if (ok && !t.contains(u'.') && !t.contains(u'e', Qt::CaseInsensitive))
            return sqlite3_bind_int64(stmt, index, whole);
        ParseCatalogueNumber(value, &real);
        return sqlite3_bind_double(stmt, index, real);
    }
    case TColumnKind::ckString:
    case TColumnKind::ckDateTime:
        break;
    }
    const QByteArray utf8 = value.toUtf8();
    return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void InsertRows(sqlite3* db, const TCatalogueTableData& table)
{
    QStringList placeholders;
    QVector<const TCatalogueColumn*> columns;
    for (int c = 0; c < table.Columns.size(); ++c) {
        placeholders << QStringLiteral("?%1").arg(c + 1);
        columns << table.Schema->Column(table.Columns[c]);
    }
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.Name(), table.Columns.join(QStringLiteral(", ")),
                                    placeholders.join(QStringLiteral(", ")))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw ECvnError(QStringLiteral("%1: %2").arg(table.Name(), QString::fromUtf8(sqlite3_errmsg(db))));
    for (int r = 0; r < table.Rows.size(); ++r) {
        int rc = SQLITE_OK;
        for (int c = 0; c < columns.size() && rc == SQLITE_OK; ++c)
            rc = BindValue(stmt, c + 1, *columns[c], table.Rows[r][c]);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            throw ECvnError(QStringLiteral("%1: %2").arg(table.RowReference(r), message));
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
}
} // namespace

bool BuildCatalogue(const QString& csvFolder, const QString& sdbPath, const QString& key, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };

    TCatalogueData data;
    QStringList problems;
    if (!csvFolder.isEmpty())
        data.LoadCsvFolder(csvFolder, &problems);
    for (const TCatalogueTableData& table : data.Tables)
        problems << ValidateCatalogueValues(table);
    if (!problems.isEmpty())
        return fail(JoinProblems(problems));

    const QFileInfo target(sdbPath);
    if (sdbPath.isEmpty())
        return fail(QStringLiteral("no catalogue file name given"));
    if (target.isDir())
        return fail(QStringLiteral("%1: is a folder, not a catalogue file").arg(sdbPath));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("%1: folder not found").arg(target.absolutePath()));

    // The new catalogue grows in a temporary file beside the target; the rename at the end replaces the
    // target in one step, so a failed build never leaves half a catalogue, and an existing file is never
    // written into.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    if (!temp.open())
        return fail(QStringLiteral("%1: cannot create a temporary file (%2)").arg(target.absolutePath(), temp.errorString()));
    temp.close();
    const QString tempPath = temp.fileName();
    {
        TCvnConnection connection;
        try {
            // On the new, empty file PRAGMA key sets the key before the first page is written.
            connection.Open(tempPath, key);
            // The file is private until the rename: no journal on disk and no syncs while it grows; one
            // sync of the finished file below makes it durable before it takes the catalogue's name.
            connection.ExecDirect(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            connection.ExecDirect(QStringLiteral("PRAGMA synchronous = OFF"));
            connection.StartTransaction();
            for (const QString& statement : TCatalogueSchema::CreateStatements())
                connection.ExecDirect(statement);
            for (const TCatalogueTableData& table : data.Tables)
                InsertRows(connection.Handle(), table);
            connection.Commit();
            connection.Close();
        } catch (const ECvnError& e) {
            try {
                connection.Rollback();
            } catch (const ECvnError&) {
            }
            connection.Close();
            QFile::remove(tempPath + QStringLiteral("-journal"));
            return fail(e.Message());
        }
    }
    if (!SyncFile(tempPath))
        return fail(QStringLiteral("%1: cannot write the catalogue to disk").arg(tempPath));
    QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(QStringLiteral("%1: cannot replace the catalogue file").arg(sdbPath));
    temp.setAutoRemove(false);
    return true;
}
