// The choke advisor: the catalogue read and the ranking on the development catalogue and on the 100× catalogue
// (when built: target large_catalogue), and its operating point by bisection on the tabulated energy balance
// against the scan the DC-bias tab runs, side by side on the same cores.
#include "compute/MagneticFormulas.h"
#include "data/ChokeCatalogue.h"
#include "data/uDataModule.h"
#include "design/ChokeAdvisor.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

// The example of the advisor's help page: 0.5 mH at 3 A with 0.6 A ripple at 100 kHz, 40 °C, 50 K.
TChokeRequirements ExampleRequirements()
{
    TChokeRequirements req;
    req.l = 0.5;
    req.idc = 3;
    req.ripple = 0.6;
    req.f = 100;
    req.tAmbient = 40;
    req.dTMax = 50;
    return req;
}

QString CataloguePath(bool large)
{
    return QStringLiteral(CVN_BINARY_DIR) + (large ? QStringLiteral("/large/cvn.sdb") : QStringLiteral("/cvn.sdb"));
}

void ReadAndRank(benchmark::State& state, bool large)
{
    const QString path = CataloguePath(large);
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("catalogue not built");
        return;
    }
    long long designs = 0;
    for (auto _ : state) {
        TDm dm{TDm::TReadOnlyCatalogue{path}};
        const TChokeCatalogue catalogue = ReadChokeCatalogue(dm);
        const TChokeAdvice advice = AdviseChokes(catalogue, ExampleRequirements());
        designs = advice.feasibleCount + advice.refusedCount;
        benchmark::DoNotOptimize(advice.designs.data());
    }
    state.counters["designs"] = double(designs);
}

void Rank(benchmark::State& state, bool large)
{
    const QString path = CataloguePath(large);
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("catalogue not built");
        return;
    }
    TDm dm{TDm::TReadOnlyCatalogue{path}};
    const TChokeCatalogue catalogue = ReadChokeCatalogue(dm);
    for (auto _ : state) {
        const TChokeAdvice advice = AdviseChokes(catalogue, ExampleRequirements());
        benchmark::DoNotOptimize(advice.designs.data());
    }
}

void BM_AdviseDevelopmentCatalogue(benchmark::State& state) { ReadAndRank(state, false); }
void BM_AdviseLargeCatalogue(benchmark::State& state) { ReadAndRank(state, true); }
void BM_RankDevelopmentCatalogue(benchmark::State& state) { Rank(state, false); }
void BM_RankLargeCatalogue(benchmark::State& state) { Rank(state, true); }
BENCHMARK(BM_AdviseDevelopmentCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankDevelopmentCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdviseLargeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RankLargeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 cores of one material (Ve from 300 to 60000 mm³): each by the scan, or by the table built once.
constexpr double Bs = 400, Mua0 = 2300, Mui = 2300, Drop = 10, L = 0.5, Idc = 3;
double CoreVolume(int i) { return 300.0 * std::pow(200.0, i / 99.0); }

void BM_OperatingPointScan100Cores(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(SolveBiasOperatingPoint(Bs, Mua0, L, Mui, CoreVolume(i), Idc, Drop));
}
BENCHMARK(BM_OperatingPointScan100Cores)->Unit(benchmark::kMillisecond);

void BM_OperatingPointTable100Cores(benchmark::State& state)
{
    for (auto _ : state) {
        const TBiasOperatingPointSolver solver(Bs, Mua0, Mui, Drop);
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(solver.Solve(L, CoreVolume(i), Idc));
    }
}
BENCHMARK(BM_OperatingPointTable100Cores)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
