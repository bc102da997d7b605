// The user actions of the core page through the real page, on the development catalogue (<build>/cvn.sdb) and
// the large one (<build>/large/cvn.sdb, about 100 times the rows; target large_catalogue):
//   - a tab switch along overview → Ptrans → DC-BIAS → impedance → overview, each switch timed on its own
//     (pgMain->setCurrentIndex followed by pgMainChange, as the main window does);
//   - a change of core and a change of material (ChooseCore / ChooseMaterial, as a choice in the drop-down list)
//     on the DC-bias tab, which recalculates and draws a curve, and on the overview, which only shows data;
//   - each calculating tab's Calculate (its action triggered, as its button does) with the tab's start-up inputs
//     and the first core and material it lists, every run from empty result fields and charts without curves,
//     so that each shows and draws the same.
// The page lives in a top-level window of the main window's size (1264 × 808) shown on the offscreen platform,
// in the program's start-up look. Each timed action includes the events it queues (list resets, queued chart
// replots) and the repaint of what it changed, as the window's event loop would run them. Target: ≤ 8 ms per
// action on both catalogues. Counters: cpu_ms (CPU time of all the program's threads per action; the wall
// time on a loaded machine also holds waits for a core), handler_ms (the call itself), settle_ms (queued events
// and painting), paints (widgets painted per action), warnings (messages per action; 0 means the calculation
// ran through).
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include "core/tsImpedance.h"
#include "core/tsWireCalc.h"
#include "data/uDataModule.h"
#include "forms/uApplicationStyle.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;

enum TCatalogue { cvDevelopment = 0, cvLarge = 1 };
const char* const CatalogueNames[] = {"dev", "large"};

// The page of one catalogue with the two cores and two materials the selection benchmarks alternate between.
struct TPageWindow {
    std::unique_ptr<TDm> dm;
    std::unique_ptr<QWidget> window;
    TfrmCore* form = nullptr;
    std::array<qint64, 2> cores{};
    std::array<qint64, 2> materials{};
    bool selectionFound = false;
};
std::array<std::unique_ptr<TPageWindow>, 2> Pages;

int Paints = 0;
int Warnings = 0;
QString LastWarning;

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
// more than one pass), then the repaint of every dirty region of the window.
void Settle(QWidget* window)
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
}

// CPU time of the process (all its threads) [s]: on a loaded machine the wall time also holds the waits for
// a core, this does not.
double ProcessCpuSeconds()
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

TActionTime TimeAction(TPageWindow& page, const std::function<void()>& action)
{
    const int paints = Paints;
    const int warnings = Warnings;
    const double cpuStart = ProcessCpuSeconds();
    const TClock::time_point start = TClock::now();
    action();
    const TClock::time_point handled = TClock::now();
    Settle(page.window.get());
    const TClock::time_point end = TClock::now();
    return {std::chrono::duration<double>(handled - start).count(), std::chrono::duration<double>(end - start).count(),
            ProcessCpuSeconds() - cpuStart, Paints - paints, Warnings - warnings};
}

void SwitchTab(TfrmCore* form, int tab)
{
    form->pgMain->setCurrentIndex(tab);
    form->pgMainChange();
}

TCvnChart* BiasChart(TfrmCore* form)
{
    return form->findChild<TCvnChart*>(QStringLiteral("BiasChart"));
}

// The DC-bias chart starts each timed action empty, so every action draws the same one curve.
void ClearBiasChart(TPageWindow& page)
{
    if (TCvnChart* chart = BiasChart(page.form); chart && chart->SeriesCount() > 0) {
        chart->ClearSeries();
        Settle(page.window.get());
    }
}

// Whether choosing did a complete DC-bias calculation: no warning and a curve drawn.
bool DrawsBiasCurve(TPageWindow& page, const std::function<bool()>& choose)
{
    ClearBiasChart(page);
    const int warnings = Warnings;
    try {
        if (!choose())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    Settle(page.window.get());
    TCvnChart* chart = BiasChart(page.form);
    return Warnings == warnings && chart && chart->SeriesCount() > 0;
}

// Two items of a drop-down list that pass the test, the first from the list's start and the second from its
// second half (so that the two are different cores or grades, far apart as a user's choices may be).
bool FindPair(QComboBox* list, const std::function<bool(qint64)>& usable, std::array<qint64, 2>& pair)
{
    const int count = list->count();
    std::vector<qint64> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(list->itemData(i).toLongLong());
    auto first = [&](int from, int to, qint64 other) -> qint64 {
        for (int i = from; i < to; ++i)
            if (ids[size_t(i)] != other && usable(ids[size_t(i)]))
                return ids[size_t(i)];
        return 0;
    };
    pair[0] = first(0, count, 0);
    if (!pair[0])
        return false;
    pair[1] = first(count / 2, count, pair[0]);
    if (!pair[1])
        pair[1] = first(0, count, pair[0]);
    return pair[1] != 0;
}

// The cores and materials with which a DC-bias calculation runs through (the overview lists them too).
bool FindSelection(TPageWindow& page)
{
    TfrmCore* f = page.form;
    SwitchTab(f, TfrmCore::ctDCBias);
    Settle(page.window.get());
    // A core with the data the calculation and its wire search read, then two materials with µa(B) data, then
    // two cores that compute with the first of them.
    bool found = false;
    for (int i = 0; i < f->dblkcbbCore->count() && !found; ++i)
        found = f->ChooseCore(f->dblkcbbCore->itemData(i).toLongLong()) && f->CoreAe() > 0 && f->CoreLe() > 0 &&
                f->CoreAn() > 0;
    if (!found)
        return false;
    auto materialDraws = [&](qint64 id) { return DrawsBiasCurve(page, [&] { return f->ChooseMaterial(id); }); };
    if (!FindPair(f->dblkcbbMaterial, materialDraws, page.materials) || !f->ChooseMaterial(page.materials[0]))
        return false;
    auto coreDraws = [&](qint64 id) {
        return DrawsBiasCurve(page, [&] { return f->ChooseCore(id) && f->CoreAn() > 0; });
    };
    if (!FindPair(f->dblkcbbCore, coreDraws, page.cores))
        return false;
    ClearBiasChart(page);
    SwitchTab(f, TfrmCore::ctDataOverview);
    Settle(page.window.get());
    return true;
}

const std::array<int, 5> TabCycle = {TfrmCore::ctDataOverview, TfrmCore::ctPtrans, TfrmCore::ctDCBias,
                                     TfrmCore::ctImpedance, TfrmCore::ctDataOverview};
const char* const TabNames[] = {"overview", "AlValue",  "UeT",      "Ptrans",   "DCBias",
                                "HarmDist", "WireCalc", "Nonsinus", "Impedance"};

TPageWindow* PageOf(benchmark::State& state, int catalogue)
{
    TPageWindow* page = Pages[size_t(catalogue)].get();
    if (!page) {
        state.SkipWithError(catalogue == cvLarge ? "large catalogue missing: build the target large_catalogue"
                                                 : "development catalogue missing: build the target catalogue");
        return nullptr;
    }
    SetDm(page->dm.get());
    return page;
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

// One switch of the cycle, timed while the whole cycle runs: every switch starts from what the previous one
// left (after the first cycle the chosen core and material repeat from cycle to cycle).
void TabSwitch(benchmark::State& state, int catalogue, int step)
{
    TPageWindow* page = PageOf(state, catalogue);
    if (!page)
        return;
    TfrmCore* f = page->form;
    SwitchTab(f, TabCycle[0]);
    Settle(page->window.get());
    TActionTotals totals;
    int rows = 0;
    for (auto _ : state) {
        for (int s = 0; s + 1 < int(TabCycle.size()); ++s) {
            const TActionTime t = TimeAction(*page, [&] { SwitchTab(f, TabCycle[size_t(s) + 1]); });
            if (s != step)
                continue;
            totals.Add(state, t);
            rows = f->dblkcbbCore->count();
        }
    }
    totals.SetCounters(state);
    state.counters["core_rows"] = rows;
}

// A change of core or material between the two found ones, on a tab, alternating (both directions timed).
void SelectionChange(benchmark::State& state, int catalogue, int tab, bool core)
{
    TPageWindow* page = PageOf(state, catalogue);
    if (!page)
        return;
    if (!page->selectionFound) {
        state.SkipWithError("no two cores and materials with which the DC-bias calculation runs through");
        return;
    }
    TfrmCore* f = page->form;
    SwitchTab(f, tab);
    Settle(page->window.get());
    const std::array<qint64, 2>& ids = core ? page->cores : page->materials;
    auto choose = [&](qint64 id) { return core ? f->ChooseCore(id) : f->ChooseMaterial(id); };
    // The other list starts at the first found item, which works with both of these.
    if (!(core ? f->ChooseMaterial(page->materials[0]) : f->ChooseCore(page->cores[0])) || !choose(ids[0])) {
        state.SkipWithError("the found cores or materials are not listed on this tab");
        return;
    }
    Settle(page->window.get());
    TActionTotals totals;
    size_t next = 1;
    for (auto _ : state) {
        if (tab == TfrmCore::ctDCBias)
            ClearBiasChart(*page);
        totals.Add(state, TimeAction(*page, [&] { choose(ids[next]); }));
        next = 1 - next;
    }
    totals.SetCounters(state);
    state.counters["list_rows"] = core ? f->dblkcbbCore->count() : f->dblkcbbMaterial->count();
}

// The calculating tabs and the action their Calculate button triggers.
const std::array<std::pair<int, const char*>, 8> CalculateActions = {{{TfrmCore::ctAlValue, "acCalculateAl"},
                                                                      {TfrmCore::ctUeT, "acUevsT"},
                                                                      {TfrmCore::ctPtrans, "acPtrans"},
                                                                      {TfrmCore::ctDCBias, "acDCBias"},
                                                                      {TfrmCore::ctHarmDist, "acHarmDist"},
                                                                      {TfrmCore::ctWireCalc, "acWireCalc"},
                                                                      {TfrmCore::ctNonsinus, "acSinusoidal"},
                                                                      {TfrmCore::ctImpedance, "acImpedance"}}};

// One tab's Calculate with the repaint of its numbers and curves. The tab's result fields and charts are emptied
// before each run (untimed): a field showing the same number again would not repaint, and the curves of earlier
// runs would pile up so that each run drew more than the last.
void Calculation(benchmark::State& state, int catalogue, int tab, const char* actionName)
{
    TPageWindow* page = PageOf(state, catalogue);
    if (!page)
        return;
    TfrmCore* f = page->form;
    SwitchTab(f, tab);
    Settle(page->window.get());
    // The inputs these two tabs start without: the wire's turns, layers and frequency, the frequency at which
    // |Z| is read.
    if (tab == TfrmCore::ctWireCalc) {
        f->WireCalc()->neNTotal->SetValue(20);
        f->WireCalc()->neLayer->SetValue(2);
        f->WireCalc()->neWireFreq->SetValue(100);
    } else if (tab == TfrmCore::ctImpedance) {
        f->Impedance()->edtZFreq->SetValue(100);
    }
    QAction* action = f->findChild<QAction*>(QString::fromLatin1(actionName));
    if (!action || !action->isEnabled()) {
        state.SkipWithError("the tab's Calculate action is missing or disabled");
        return;
    }
    const QList<TCvnChart*> charts = f->pgMain->widget(tab)->findChildren<TCvnChart*>();
    QList<QLineEdit*> results;
    for (QLineEdit* field : f->pgMain->widget(tab)->findChildren<QLineEdit*>())
        if (field->isReadOnly())
            results << field;
    TActionTotals totals;
    int curves = 0;
    for (auto _ : state) {
        for (TCvnChart* chart : charts)
            if (chart->SeriesCount() > 0)
                chart->ClearSeries();
        for (QLineEdit* field : results)
            field->clear();
        Settle(page->window.get());
        totals.Add(state, TimeAction(*page, [&] { action->trigger(); }));
        curves = 0;
        for (const TCvnChart* chart : charts)
            curves += chart->SeriesCount();
    }
    totals.SetCounters(state);
    state.counters["curves"] = curves; // drawn by the last run
    if (totals.sum.warnings > 0) // the calculation stopped at a check: its time is not that of a calculation
        std::fprintf(stderr, "Calculate on tab %d: the calculation warned: %s\n", tab,
                     qPrintable(QString(LastWarning).replace('\r', ' ')));
}

std::unique_ptr<TPageWindow> OpenPage(const QString& folder)
{
    if (!QFileInfo::exists(folder + "/cvn.sdb"))
        return nullptr;
    auto page = std::make_unique<TPageWindow>();
    page->dm = std::make_unique<TDm>(folder);
    if (!page->dm->Connected())
        return nullptr;
    SetDm(page->dm.get());
    page->window = std::make_unique<QWidget>();
    page->window->setWindowTitle(QStringLiteral("Core page ") + folder);
    page->window->resize(1264, 808);
    page->form = TfrmCore::CreateAsSubform(page->window.get(), page->window.get());
    page->window->show();
    Settle(page->window.get());
    page->selectionFound = FindSelection(*page);
    // One round of the cycle and of every tab, so that no first-time work (fonts, glyphs, chart layouts)
    // falls into the timed runs.
    for (int tab = 0; tab < page->form->pgMain->count(); ++tab) {
        SwitchTab(page->form, tab);
        Settle(page->window.get());
    }
    for (int tab : TabCycle) {
        SwitchTab(page->form, tab);
        Settle(page->window.get());
    }
    return page;
}

void RegisterBenchmarks()
{
    for (int catalogue : {cvDevelopment, cvLarge}) {
        const std::string cat = CatalogueNames[catalogue];
        for (int step = 0; step + 1 < int(TabCycle.size()); ++step) {
            const std::string name = "TabSwitch/" + cat + "/" + TabNames[TabCycle[size_t(step)]] + "_to_" +
                                     TabNames[TabCycle[size_t(step) + 1]];
            benchmark::RegisterBenchmark(name.c_str(),
                                         [catalogue, step](benchmark::State& s) { TabSwitch(s, catalogue, step); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        for (int tab : {int(TfrmCore::ctDCBias), int(TfrmCore::ctDataOverview)})
            for (bool core : {true, false}) {
                const std::string name =
                    std::string(core ? "CoreChange/" : "MaterialChange/") + cat + "/" + TabNames[tab];
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [catalogue, tab, core](benchmark::State& s) { SelectionChange(s, catalogue, tab, core); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        for (const auto& [tab, action] : CalculateActions) {
            const std::string name = "Calculate/" + cat + "/" + TabNames[tab];
            benchmark::RegisterBenchmark(name.c_str(), [catalogue, tab = tab, action = action](benchmark::State& s) {
                Calculation(s, catalogue, tab, action);
            })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look the program starts in.
    TCvnApplicationStyle::TrySetStyle(QStringLiteral("Windows10 Blue"));
    // Warnings of the calculations are counted, not shown.
    SetMessagePresenter([](const TMessageRequest& request) {
        ++Warnings;
        LastWarning = request.text;
        return mrOk;
    });
    TPaintCounter paintCounter;
    app.installEventFilter(&paintCounter);

    benchmark::Initialize(&argc, argv);
    const QString folders[] = {QStringLiteral(CVN_BINARY_DIR), QStringLiteral(CVN_BINARY_DIR "/large")};
    for (int catalogue : {cvDevelopment, cvLarge}) {
        Pages[size_t(catalogue)] = OpenPage(folders[catalogue]);
        if (!Pages[size_t(catalogue)])
            std::fprintf(stderr, "%s/cvn.sdb is missing or does not open\n", qPrintable(folders[catalogue]));
        else if (!Pages[size_t(catalogue)]->selectionFound)
            std::fprintf(stderr, "%s: no cores and materials found for the selection benchmarks\n",
                         CatalogueNames[catalogue]);
    }
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (auto& page : Pages)
        if (page) {
            SetDm(page->dm.get());
            page->window.reset();
            page->dm.reset();
        }
    SetDm(nullptr);
    return 0;
}
