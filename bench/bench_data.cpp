// The keyed open of the development catalogue (<build>/cvn.sdb): the engine's open and first read with the raw
// key against the same with the passphrase (the key derivation it saves), and the program's whole open (with
// the check of the file in a child process). Lookups of the data module on the large catalogue
// (<build>/large/cvn.sdb, target large_catalogue): GetMuiT, and 100 FasterGetMuaB calls on one open µa(B) set
// (the DC-bias curve's access pattern).
#include "BuildSettings.h"
#include "CatalogueKey.h"
#include "data/CvnQuery.h"
#include "data/uDataModule.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
TDm* LargeCatalogue()
{
    static std::unique_ptr<TDm> dm;
    if (!dm) {
        const QString folder = QStringLiteral(CVN_BINARY_DIR "/large");
        if (!QFileInfo::exists(folder + "/cvn.sdb"))
            return nullptr;
        dm = std::make_unique<TDm>(folder);
    }
    return dm->Connected() ? dm.get() : nullptr;
}

// A material that has µa(B) rows at 25 °C and µi(T) rows.
qint64 MaterialWithCurves(TDm* dm)
{
    TCvnQuery* q = dm->fdqryUaMat;
    q->Open();
    const qint64 id = q->IsEmpty() ? 1 : q->FieldByName("MAT_ID").AsLargeInt();
    q->Close();
    return id;
}

void BM_KeyedCatalogueOpen(benchmark::State& state)
{
    const QString path = QStringLiteral(CVN_BINARY_DIR "/cvn.sdb");
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("development catalogue missing: build the target catalogue");
        return;
    }
    for (auto _ : state) {
        TCvnConnection connection;
        connection.Open(path, QStringLiteral(CVN_CATALOGUE_PASSWORD), true);
        benchmark::DoNotOptimize(connection.Connected());
    }
}
BENCHMARK(BM_KeyedCatalogueOpen)->Unit(benchmark::kMillisecond);

// The engine's open and first read of the schema with one key: range(0) = 0 the raw key, 1 the passphrase.
void BM_EngineOpenWithKey(benchmark::State& state)
{
    const QByteArray path = QByteArrayLiteral(CVN_BINARY_DIR "/cvn.sdb");
    const QByteArray key = state.range(0) == 0 ? QByteArray(CVN_CATALOGUE_RAW_KEY) : QByteArray(CVN_CATALOGUE_PASSWORD);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_key(db, key.constData(), int(key.size()));
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK) {
            state.SkipWithError("the development catalogue does not open with this key");
            return;
        }
    }
    state.SetLabel(state.range(0) == 0 ? "raw key" : "passphrase");
}
BENCHMARK(BM_EngineOpenWithKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GetMuiT(benchmark::State& state)
{
    TDm* dm = LargeCatalogue();
    if (!dm) {
        state.SkipWithError("large catalogue missing: build the target large_catalogue");
        return;
    }
    const qint64 mat = MaterialWithCurves(dm);
    double t = 20.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm->GetMuiT(mat, t));
        t = t > 90 ? 20.5 : t + 7.3;
    }
}
BENCHMARK(BM_GetMuiT)->Unit(benchmark::kMicrosecond);

void BM_FasterGetMuaB_100Calls(benchmark::State& state)
{
    TDm* dm = LargeCatalogue();
    if (!dm) {
        state.SkipWithError("large catalogue missing: build the target large_catalogue");
        return;
    }
    const qint64 mat = MaterialWithCurves(dm);
    dm->FasterGetMuaB(mat, 25, 0, true);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 100; ++i)
            sum += dm->FasterGetMuaB(mat, 25, 4.0 * i, false);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FasterGetMuaB_100Calls)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
