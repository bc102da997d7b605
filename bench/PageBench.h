#pragma once
// What the page benchmarks (bench_corepage, bench_materialpage) share: Corvana started as the program starts it
// (StartCorvana, main window shown on the offscreen platform, its hidden parts built), one per catalogue; the
// side bar's buttons clicked as a user clicks them; an action timed from the input to the end of the repaint
// it causes; a core and a material that only the large catalogue lists.
//
// The catalogues: the development one (<build>/cvn.sdb) and the one of about 100 times the rows
// (<build>/large/cvn.sdb, target large_catalogue), each copied into a program folder of its own so that no
// settings file of an earlier run brings a session back.
//
// Timing: an action's time runs from the input (the click, the choice) through the handlers it runs, the events
// they queue (list resets, queued chart replots) and the repaint of every region of the window they dirtied,
// as the window's event loop would run them. The offscreen platform paces repaints by a timer of its own; the
// repaint is asked for at once instead (an update request sent to the window), so the time is the work and not
// the pacing. Counters: cpu_ms (CPU time of all the process's threads per action), handler_ms (the input's
// handlers), settle_ms (queued events and painting), paints (widgets painted per action), warnings (messages
// per action; 0 means a calculation ran through).
#include "app/NavButton.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace PageBench {
using TClock = std::chrono::steady_clock;

enum TCatalogue { cvDevelopment = 0, cvLarge = 1 };
inline const char* const CatalogueNames[] = {"dev", "large"};

// The side bar's entries in their order: the material page's seven tabs, then the core page's ten.
inline const char* const MaterialNav[] = {"acMatSpec",  "acHysteresis",  "acInitPerm", "avPv",
                                          "acAmplPerm", "acComplexPerm", "acWaveLoss"};
inline const char* const CoreNav[] = {"acCoreDataOverview", "acAlValue", "acuevsT", "acPTrans", "acDCBias",
                                      "acHarmDist", "acWireCalc", "acCoreLossDensity", "acZ", "acChokeAdvisor"};
inline const char* const MaterialTabNames[] = {"Specification", "Hysteresis", "MuiT",      "PowerLoss",
                                               "MuaB",          "ComplexMu",  "WaveformLoss"};
inline const char* const CoreTabNames[] = {"Overview", "AlValue",  "UeT",      "Ptrans",    "DCBias",
                                           "HarmDist", "WireCalc", "Nonsinus", "Impedance", "ChokeAdvisor"};

inline int Paints = 0;
inline int Warnings = 0;
inline QString LastWarning;

class TPaintCounter : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// What the event loop does after a handler returns: the queued events (a queued replot posts its repaint, so
// more than one pass), then the repaint of every dirty region of the window (and of a popup it opened).
inline void Settle(QWidget* window, QWidget* popup = nullptr)
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    for (QWidget* w : {window, popup})
        if (w && w->isVisible()) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(w, &request);
        }
}

// CPU time of the process (all its threads) [s].
inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct TActionTime {
    double handler = 0; // seconds
    double total = 0;
    double cpu = 0;
    int paints = 0;
    int warnings = 0;
};

inline TActionTime TimeAction(QWidget* window, const std::function<void()>& action, QWidget* popup = nullptr)
{
    const int paints = Paints;
    const int warnings = Warnings;
    const double cpuStart = ProcessCpuSeconds();
    const TClock::time_point start = TClock::now();
    action();
    const TClock::time_point handled = TClock::now();
    Settle(window, popup);
    const TClock::time_point end = TClock::now();
    return {std::chrono::duration<double>(handled - start).count(), std::chrono::duration<double>(end - start).count(),
            ProcessCpuSeconds() - cpuStart, Paints - paints, Warnings - warnings};
}

// The timed actions of one benchmark: each sets its iteration's time; the counters are their means.
struct TActionTotals {
    TActionTime sum;
    int actions = 0;

    void Add(benchmark::State& state, const TActionTime& t)
    {
        state.SetIterationTime(t.total);
        sum.handler += t.handler;
        sum.total += t.total;
        sum.cpu += t.cpu;
        sum.paints += t.paints;
        sum.warnings += t.warnings;
        ++actions;
    }
    void SetCounters(benchmark::State& state) const
    {
        const double n = actions > 0 ? actions : 1;
        state.counters["cpu_ms"] = 1e3 * sum.cpu / n;
        state.counters["handler_ms"] = 1e3 * sum.handler / n;
        state.counters["settle_ms"] = 1e3 * (sum.total - sum.handler) / n;
        state.counters["paints"] = sum.paints / n;
        state.counters["warnings"] = sum.warnings / n;
    }
};

// A program folder holding a copy of a catalogue.
struct TProgramFolder {
    QTemporaryDir dir;
    bool Fill(const QString& catalogue) { return dir.isValid() && QFile::copy(catalogue, dir.path() + "/cvn.sdb"); }
    QString Path() const { return dir.path(); }
};

// Corvana started on a program folder, its main window shown, exposed and with every hidden part built.
struct TRunningCorvana {
    std::unique_ptr<TCorvanaSession> session;
    TfrmMain* window = nullptr;

    bool Start(const QString& folder)
    {
        QFile::remove(folder + "/application.ini"); // no session of an earlier start comes back
        session = std::make_unique<TCorvanaSession>(StartCorvana(folder));
        window = session->mainWindow.get();
        if (!window)
            return false;
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        QElapsedTimer waited;
        waited.start();
        while ((window->SessionRestorePending() || !window->MaterialForm()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Settle(window);
        return !window->SessionRestorePending();
    }
    void Activate() const { SetDm(session->dm.get()); }
    // The side bar's button of an action ("acDCBias" → btnDCBias).
    TNavButton* NavButton(const char* action) const
    {
        return window->findChild<TNavButton*>(QStringLiteral("btn") + QString::fromLatin1(action).mid(2));
    }
    // A click on a side-bar entry as a user makes it: the pointer moves onto the button (untimed: hover), then
    // press and release.
    void Hover(const char* action) const
    {
        if (TNavButton* b = NavButton(action)) {
            QTest::mouseMove(b, b->rect().center());
            Settle(window);
        }
    }
    void Click(const char* action) const
    {
        if (TNavButton* b = NavButton(action))
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    void Stop()
    {
        window = nullptr;
        session.reset();
    }
};

// A row of a list that only the large catalogue has: the first whose name the development catalogue lacks, from
// the second half of the list (rows of the scaled copies come after the originals).
template <typename TRows, typename TName>
qint64 RowOnlyIn(const TRows& large, const TRows& development, TName name)
{
    QSet<QString> known;
    for (const auto& row : *development)
        known.insert(name(row));
    for (size_t i = large->size() / 2; i < large->size(); ++i)
        if (!known.contains(name((*large)[i])))
            return (*large)[i].id;
    return 0;
}

// Per catalogue: its program folder, the running program, whether it started.
struct TCatalogueRun {
    TProgramFolder folder;
    TRunningCorvana corvana;
    bool started = false;
};
inline std::array<std::unique_ptr<TCatalogueRun>, 2> Runs;

inline QString CatalogueFile(int catalogue)
{
    return catalogue == cvLarge ? QStringLiteral(CVN_BINARY_DIR "/large/cvn.sdb")
                                : QStringLiteral(CVN_BINARY_DIR "/cvn.sdb");
}

// The running program of a catalogue, made the one Dm() answers for; nullptr (benchmark skipped) without it.
inline TRunningCorvana* RunOf(benchmark::State& state, int catalogue)
{
    TCatalogueRun* run = Runs[size_t(catalogue)].get();
    if (!run || !run->started) {
        state.SkipWithError(catalogue == cvLarge ? "large catalogue missing: build the target large_catalogue"
                                                 : "development catalogue missing: build the target catalogue");
        return nullptr;
    }
    run->corvana.Activate();
    return &run->corvana;
}

// Starts Corvana on both catalogues (a catalogue file missing leaves its benchmarks skipped).
inline void StartBoth()
{
    for (int catalogue : {cvDevelopment, cvLarge}) {
        auto run = std::make_unique<TCatalogueRun>();
        if (QFileInfo::exists(CatalogueFile(catalogue)) && run->folder.Fill(CatalogueFile(catalogue)))
            run->started = run->corvana.Start(run->folder.Path());
        if (!run->started)
            std::fprintf(stderr, "%s does not start Corvana\n", qPrintable(CatalogueFile(catalogue)));
        Runs[size_t(catalogue)] = std::move(run);
    }
}

inline void StopBoth()
{
    for (auto& run : Runs)
        if (run) {
            run->corvana.Activate();
            run->corvana.Stop();
        }
    for (auto& run : Runs)
        run.reset();
    SetDm(nullptr);
}

// The first visit of a side-bar entry after start: each iteration starts Corvana afresh (untimed) on the
// catalogue's folder and times the first click on the entry.
inline void FirstVisit(benchmark::State& state, int catalogue, const char* action)
{
    if (!RunOf(state, catalogue))
        return;
    const QString folder = Runs[size_t(catalogue)]->folder.Path();
    TActionTotals totals;
    for (auto _ : state) {
        TRunningCorvana fresh;
        if (!fresh.Start(folder)) {
            state.SkipWithError("Corvana did not start");
            break;
        }
        fresh.Hover(action);
        totals.Add(state, TimeAction(fresh.window, [&] { fresh.Click(action); }));
        fresh.Stop();
    }
    Runs[size_t(catalogue)]->corvana.Activate();
    totals.SetCounters(state);
}

// A later visit: the whole side bar clicked through in its order (material page, then core page), again and
// again; the click on the entry `step` is timed, from where the click before it left the window.
inline void LaterVisit(benchmark::State& state, int catalogue, int step)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    std::vector<const char*> order(std::begin(MaterialNav), std::end(MaterialNav));
    order.insert(order.end(), std::begin(CoreNav), std::end(CoreNav));
    // One round untimed, so that every entry has been visited once.
    for (const char* action : order) {
        run->Click(action);
        Settle(run->window);
    }
    TActionTotals totals;
    for (auto _ : state) {
        for (int s = 0; s < int(order.size()); ++s) {
            run->Hover(order[size_t(s)]);
            const TActionTime t = TimeAction(run->window, [&] { run->Click(order[size_t(s)]); });
            if (s == step)
                totals.Add(state, t);
        }
    }
    totals.SetCounters(state);
}

// Registers the first and later visits of every side-bar entry, on both catalogues, of one page's entries.
inline void RegisterVisits(const char* const* actions, const char* const* names, int count, const char* page,
                           int firstStep)
{
    for (int catalogue : {cvDevelopment, cvLarge})
        for (int i = 0; i < count; ++i) {
            const std::string suffix = std::string(page) + "/" + CatalogueNames[catalogue] + "/" + names[i];
            const char* action = actions[i];
            benchmark::RegisterBenchmark(("FirstVisit/" + suffix).c_str(),
                                         [catalogue, action](benchmark::State& s) { FirstVisit(s, catalogue, action); })
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
            const int step = firstStep + i;
            benchmark::RegisterBenchmark(("LaterVisit/" + suffix).c_str(),
                                         [catalogue, step](benchmark::State& s) { LaterVisit(s, catalogue, step); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
}

// The program's set-up for a benchmark run: the offscreen platform, warnings counted, not shown.
inline void SetUpApplication()
{
    SetMessagePresenter([](const TMessageRequest& request) {
        ++Warnings;
        LastWarning = request.text;
        return mrOk;
    });
    static TPaintCounter paintCounter;
    qApp->installEventFilter(&paintCounter);
}
} // namespace PageBench
