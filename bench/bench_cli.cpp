// corvana-calc on the development catalogue: one DC-bias design, and batches of 1000 and 100 000 DC-bias designs
// (sweeps of L and Idc on "E 42/21/15" in QA2), each through the program's command line in this process
// (catalogue open, parse, design, wire, output). bench/run.sh also times the program itself as a process.
#include "cli/CommandLine.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
const std::string Catalogue = CVN_BINARY_DIR "/cvn.sdb";

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<const char*> argv{"corvana-calc"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return RunCommandLine(int(argv.size()), argv.data(), CVN_BINARY_DIR, out, err);
}

void BM_CalcOneDCBiasDesign(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream out, err;
        const int rc = Run({"dc-bias", "--core", "E 42/21/15", "--material", "QA2", "--L", "1mH", "--Idc", "2A",
                            "--json", "--catalogue", Catalogue},
                           out, err);
        if (rc != 0)
            state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str());
    }
}
BENCHMARK(BM_CalcOneDCBiasDesign)->Unit(benchmark::kMillisecond);

// One batch of DC-bias designs on "E 42/21/15" in QA2 from the CSV file path per run (exit 1 is a batch with
// refused lines, as the sweeps have).
void RunDCBiasBatch(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        std::ostringstream out, err;
        const int rc = Run({"dc-bias", "--core", "E 42/21/15", "--material", "QA2", "--batch", path, "--catalogue",
                            Catalogue},
                           out, err);
        if (rc > 1)
            state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str());
    }
}

void BM_CalcBatchOf1000DCBiasDesigns(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sweep.csv";
    {
        std::ofstream csv(path);
        csv << "L,Idc\n";
        for (int i = 0; i < 1000; ++i)
            csv << (0.1 + 0.01 * (i % 100)) << "mH," << (0.5 + 0.5 * (i / 100)) << "A\n";
    }
    RunDCBiasBatch(state, path);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CalcBatchOf1000DCBiasDesigns)->Unit(benchmark::kMillisecond);

// The batch's rate once the catalogue is open: 100 000 lines of run.sh's sweep (L 100 µH … 10 mH, Idc 1 … 10 A on
// "E 42/21/15" in QA2: designs deep in saturation, refused ones and many with warnings) per run, so that the
// open and the parser are a small share; items per second are designs per second on one core.
void BM_CalcBatchOf100000DCBiasDesigns(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sweep.csv";
    constexpr int Lines = 100000;
    {
        std::ofstream csv(path);
        csv << "L,Idc\n";
        for (int i = 0; i < Lines; ++i)
            csv << (1 + i % 100) << "00uH," << (1 + (i / 100) % 10) << "A\n";
    }
    RunDCBiasBatch(state, path);
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_CalcBatchOf100000DCBiasDesigns)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
