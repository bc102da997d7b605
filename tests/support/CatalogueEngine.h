#pragma once
// Runs SQL on a catalogue file through the database engine directly, behind the program's back: to build old,
// damaged or crafted catalogues the program must then meet. keyed: with the catalogue's key first. Waits up to
// 5 s for a lock (the program's own open may be reading the file).
#include "BuildSettings.h"
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void RunOnCatalogueFile(const QString& path, bool keyed, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    const QString all = (keyed ? QStringLiteral("PRAGMA key = '%1';").arg(CVN_CATALOGUE_PASSWORD) : QString()) + sql;
    char* err = nullptr;
    const int rc = sqlite3_exec(db, all.toUtf8().constData(), nullptr, nullptr, &err);
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}
