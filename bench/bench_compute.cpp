// Formula kernels on the user-interface thread: the DC-bias operating-point scan (9901 points, two Langevin
// functions each) and Dowell's AC resistance factor (called per frequency point of the Rac/Rdc sweep).
// Target: one SolveBiasOperatingPoint call well under 1 ms.
#include "compute/ComputingUnit.h"
#include <benchmark/benchmark.h>

namespace {

struct TBiasCase {
    double bs, mua0, l, mui, ve, idc, dmurev;
};

// A small, a medium and a large ferrite core under DC bias.
const TBiasCase BiasCases[] = {
    {390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 20.0},
    {320.0, 2500.0, 10.0, 2300.0, 22700.0, 0.5, 10.0},
    {380.0, 2800.0, 5.0, 2200.0, 43900.0, 4.0, 25.0},
};

void BM_SolveBiasOperatingPoint(benchmark::State& state)
{
    const TBiasCase& c = BiasCases[state.range(0)];
    for (auto _ : state) {
        double idc = c.idc;
        benchmark::DoNotOptimize(idc);
        benchmark::DoNotOptimize(SolveBiasOperatingPoint(c.bs, c.mua0, c.l, c.mui, c.ve, idc, c.dmurev));
    }
    state.SetItemsProcessed(state.iterations() * 9901);
}
BENCHMARK(BM_SolveBiasOperatingPoint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One Rac/Rdc sweep of 15 frequencies per iteration, covering the thin-wire, middle and thick-wire forms.
void BM_DowellResistanceFactor(benchmark::State& state)
{
    const double d = static_cast<double>(state.range(0)) / 100.0; // wire diameter [mm]
    const int sweepCount = CvnConstants.SweepCount;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < sweepCount; ++i) {
            double f = 1.0 * (1 << i); // 1 kHz … 16 MHz
            benchmark::DoNotOptimize(f);
            sum += DowellResistanceFactor(d, f, 4.0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * sweepCount);
}
BENCHMARK(BM_DowellResistanceFactor)->Arg(5)->Arg(50)->Arg(250)->Unit(benchmark::kNanosecond);

void BM_RoundHalfEven(benchmark::State& state)
{
    const int decimals = static_cast<int>(state.range(0));
    double value = 2.675;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(RoundHalfEven(value, decimals));
    }
}
BENCHMARK(BM_RoundHalfEven)->Arg(2)->Arg(-2);

} // namespace

BENCHMARK_MAIN();
