// corvana-calc on the development catalogue: one DC-bias design, and a batch of 1000 DC-bias designs (a sweep of
// L and Idc on "E 42/21/15" in QA2), each through the program's command line in this process (catalogue open,
// parse, design, wire, output). bench/run.sh also times the program itself as a process.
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
    for (auto _ : state) {
        std::ostringstream out, err;
        const int rc = Run({"dc-bias", "--core", "E 42/21/15", "--material", "QA2", "--batch", path, "--catalogue",
                            Catalogue},
                           out, err);
        if (rc > 1)
            state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CalcBatchOf1000DCBiasDesigns)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
