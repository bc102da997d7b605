// The choke advisor: the catalogue read and the ranking on the development catalogue and on the 100× catalogue
// (when built: target large_catalogue), and its operating point by bisection on the tabulated energy balance
// against the scan the DC-bias tab runs, side by side on the same cores.
// BM_AdviseProcess: `corvana-calc advise` as a process, one per run, on 1 core, 2 cores (taskset -c 0 / 0,1) and
// all the machine's cores: wall time per run (the benchmark's time) and the CPU time of all its threads
// (counter cpu_ms, from the children's rusage). Targets: development catalogue under 50 ms, 100× catalogue under
// 1 s on 2 cores.
// BM_AdviceTable*: the page's table of a large advice (2000 feasible and 2000 refused designs) as the advisor tab
// shows it once a run ends: the model reset, the columns sized and the view painted, in one go as the window's
// event loop runs it. Target: at most 8 ms. ResizeToContents is Qt's sizing over the rows, for comparison.
// BM_AdvisorTabShowsAdvice: the advisor tab of the real core page on the 100× catalogue (a window of the main
// window's size, offscreen): once a run has ended off the GUI thread, what the GUI thread does to show it (the
// table, the summary, the chart of 2000 feasible designs and their repaint), as one block of the window.
#include "compute/MagneticFormulas.h"
#include "data/ChokeCatalogue.h"
#include "data/uDataModule.h"
#include "compute/PlatformSeams.h"
#include "controls/QelNumEdit.h"
#include "core/ChokeAdviceModel.h"
#include "core/fCoreForm.h"
#include "core/tsChokeAdvisor.h"
#include <QAction>
#include <QThread>
#include <QWidget>
#include "design/ChokeAdvisor.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <sys/resource.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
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

// CPU time [s] of the waited-for children so far, all their threads.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// cores: 1 or 2 (taskset -c 0 or 0,1), 0 all.
void AdviseProcess(benchmark::State& state, bool large, int cores)
{
    const QString path = CataloguePath(large);
    const QString calc = QStringLiteral(CVN_BINARY_DIR "/corvana-calc");
    if (!QFileInfo::exists(path) || !QFileInfo::exists(calc)) {
        state.SkipWithError("catalogue or corvana-calc not built");
        return;
    }
    QStringList args = {QStringLiteral("--catalogue"), path,           QStringLiteral("advise"),
                        QStringLiteral("--L"),         QStringLiteral("0.5mH"), QStringLiteral("--Idc"),
                        QStringLiteral("3A"),          QStringLiteral("--dI"),  QStringLiteral("0.6A"),
                        QStringLiteral("--f"),         QStringLiteral("100kHz")};
    QString program = calc;
    if (cores > 0) {
        args.prepend(calc);
        args.prepend(cores == 1 ? QStringLiteral("0") : QStringLiteral("0,1"));
        args.prepend(QStringLiteral("-c"));
        program = QStringLiteral("taskset");
    }
    double cpu = 0;
    for (auto _ : state) {
        QProcess process;
        const double cpuBefore = ChildrenCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("corvana-calc advise failed");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        cpu += ChildrenCpuSeconds() - cpuBefore;
    }
    state.counters["cpu_ms"] = 1e3 * cpu / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The advice of the help page's example on the large catalogue, refused designs included, made once.
struct TLargeAdvice {
    std::shared_ptr<const TChokeCatalogue> catalogue;
    TChokeAdvice advice;
};
const TLargeAdvice* LargeAdvice()
{
    static const std::unique_ptr<TLargeAdvice> made = []() -> std::unique_ptr<TLargeAdvice> {
        if (!QFileInfo::exists(CataloguePath(true)))
            return nullptr;
        auto a = std::make_unique<TLargeAdvice>();
        TDm dm{TDm::TReadOnlyCatalogue{CataloguePath(true)}};
        a->catalogue = std::make_shared<const TChokeCatalogue>(ReadChokeCatalogue(dm));
        a->advice = AdviseChokes(*a->catalogue, ExampleRequirements());
        return a;
    }();
    return made.get();
}

// sizing: 0 SizeAdviceColumns, 1 Qt's resizeColumnsToContents (over `precision` rows and those in view; -1:
// every row), 2 none.
void AdviceTable(benchmark::State& state, int sizing, int precision = 0)
{
    const TLargeAdvice* large = LargeAdvice();
    if (!large) {
        state.SkipWithError("catalogue not built");
        return;
    }
    TChokeAdviceModel model;
    QTableView view;
    view.resize(900, 500);
    view.setModel(&model);
    view.setSortingEnabled(true);
    view.verticalHeader()->setVisible(false);
    if (sizing == 1)
        view.horizontalHeader()->setResizeContentsPrecision(precision);
    else
        SetUpAdviceTable(&view);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        TChokeAdvice advice = large->advice;
        model.Clear();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        model.SetAdvice(large->catalogue, std::move(advice));
        if (sizing == 1)
            view.resizeColumnsToContents();
        else if (sizing == 0)
            SizeAdviceColumns(&view);
        view.viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
    state.counters["rows"] = model.rowCount();
}

void BM_AdvisorTabShowsAdvice(benchmark::State& state)
{
    const QString folder = QStringLiteral(CVN_BINARY_DIR "/large");
    if (!QFileInfo::exists(folder + "/cvn.sdb")) {
        state.SkipWithError("catalogue not built");
        return;
    }
    TDm dm(folder);
    if (!dm.Connected()) {
        state.SkipWithError("the catalogue does not open");
        return;
    }
    SetDm(&dm);
    auto owner = std::make_unique<QWidget>();
    QWidget& window = *owner;
    window.resize(1264, 808);
    TfrmCore* form = TfrmCore::CreateAsSubform(&window, &window);
    window.show();
    form->pgMain->setCurrentIndex(TfrmCore::ctChokeAdvisor);
    form->pgMainChange();
    QApplication::processEvents();
    TChokeAdvisorTab* tab = form->ChokeAdvisor();
    const TChokeRequirements req = ExampleRequirements();
    tab->neAdvL->SetValue(req.l);
    tab->neAdvIdc->SetValue(req.idc);
    tab->neAdvRipple->SetValue(req.ripple);
    tab->neAdvF->SetValue(req.f);
    // One run shown: the handler's time, and of the blocks after it (each pass of the event loop over the
    // events it queued, the chart's replot among them, then the window's repaint) the longest [s].
    const auto showOnce = [&](double& handler, double& longest) {
        tab->acAdvise->trigger();
        // The run ends off the GUI thread; what is timed is the GUI thread's part once it has.
        QThread::msleep(6000);
        QElapsedTimer clock;
        clock.start();
        tab->WaitForAdvice();
        handler = double(clock.nsecsElapsed()) * 1e-9;
        double previous = handler;
        longest = 0;
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            const double now = double(clock.nsecsElapsed()) * 1e-9;
            longest = std::max(longest, now - previous);
            previous = now;
        }
        window.repaint();
        const double total = double(clock.nsecsElapsed()) * 1e-9;
        longest = std::max(longest, total - previous);
        return total;
    };
    // The first advice of a session also lays out and paints the table and chart for the first time.
    double firstHandler = 0, firstLongest = 0;
    showOnce(firstHandler, firstLongest);
    int rows = 0;
    double finish = 0, longestEvents = 0;
    for (auto _ : state) {
        double handler = 0, longest = 0;
        state.SetIterationTime(showOnce(handler, longest));
        finish += handler;
        longestEvents = std::max(longestEvents, longest);
        rows = tab->AdviceModel->rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["handler_ms"] = 1e3 * finish / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["longest_event_ms"] = 1e3 * longestEvents;
    state.counters["first_handler_ms"] = 1e3 * firstHandler;
    state.counters["first_longest_event_ms"] = 1e3 * firstLongest;
    owner.reset();
    SetDm(nullptr);
}
BENCHMARK(BM_AdvisorTabShowsAdvice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AdviseProcessDevelopment(benchmark::State& state) { AdviseProcess(state, false, int(state.range(0))); }
void BM_AdviseProcessLarge(benchmark::State& state) { AdviseProcess(state, true, int(state.range(0))); }
// Arguments: cores (0: all).
BENCHMARK(BM_AdviseProcessDevelopment)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_AdviseProcessLarge)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_AdviceTableSized(benchmark::State& state) { AdviceTable(state, 0); }
void BM_AdviceTableResizeToContents(benchmark::State& state) { AdviceTable(state, 1, int(state.range(0))); }
void BM_AdviceTableUnsized(benchmark::State& state) { AdviceTable(state, 2); }
BENCHMARK(BM_AdviceTableSized)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AdviceTableResizeToContents)->Arg(30)->Arg(-1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AdviceTableUnsized)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message of the page would open a dialog: answered at once instead.
    SetMessagePresenter([](const TMessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return mrOk;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
