// The user actions of the core page, in Corvana as it runs (bench/PageBench.h: the real start-up, the main
// window shown, input through the side bar and the page's own controls, each action timed to the end of its
// repaint), on the development catalogue and the one of about 100 times the rows:
//   - the side bar's ten core entries: the first visit after start, and later visits (the whole side bar clicked
//     through in its order, each click timed from where the one before left the window);
//   - selection changes: core (a choice in the drop-down list) and material on the overview, Ptrans and DC-bias
//     tabs, the core's variant (a click on "Low profile") on the overview and the temperature (a click on the
//     other one) on the DC-bias tab; on the large catalogue both cores and both materials exist only there;
//   - the core drop-down list opened (all its rows: about 7,900 on the large catalogue);
//   - each calculating tab's Calculate (its button clicked) with the tab's start-up inputs, every run from empty
//     result fields and charts without curves, so that each shows and draws the same.
// Target: ≤ 4 ms per action on both catalogues.
#include "PageBench.h"
#include "app/CvnApplication.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "core/CoreSelection.h"
#include "core/fCoreForm.h"
#include "core/tsImpedance.h"
#include "core/tsWireCalc.h"
#include "forms/RadioGroup.h"
#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <vector>

using namespace PageBench;

namespace {
// Per catalogue: the two cores and two materials the selection benchmarks alternate between, and a core with a
// low-profile variant.
struct TSelection {
    std::array<qint64, 2> cores{};
    std::array<qint64, 2> materials{};
    qint64 variantCore = 0;
    bool found = false;
};
std::array<TSelection, 2> Selections;

TfrmCore* CoreForm(TRunningCorvana& run) { return run.window->CoreForm(); }

void ShowTab(TRunningCorvana& run, int tab)
{
    run.Click(CoreNav[tab]);
    Settle(run.window);
}

TCvnChart* BiasChart(TfrmCore* form) { return form->findChild<TCvnChart*>(QStringLiteral("BiasChart")); }

// The DC-bias chart starts each timed action empty, so every action draws the same one curve.
void ClearBiasChart(TRunningCorvana& run)
{
    if (TCvnChart* chart = BiasChart(CoreForm(run)); chart && chart->SeriesCount() > 0) {
        chart->ClearSeries();
        Settle(run.window);
    }
}

// Whether choosing did a complete DC-bias calculation: no warning and a curve drawn.
bool DrawsBiasCurve(TRunningCorvana& run, const std::function<bool()>& choose)
{
    ClearBiasChart(run);
    const int warnings = Warnings;
    try {
        if (!choose())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    Settle(run.window);
    TCvnChart* chart = BiasChart(CoreForm(run));
    return Warnings == warnings && chart && chart->SeriesCount() > 0;
}

// Two items of a drop-down list that pass the test, the first from the list's start and the second from its
// second half (so that the two are different cores or grades, far apart as a user's choices may be).
bool FindPair(QComboBox* list, const std::function<bool(qint64, const QString&)>& usable, std::array<qint64, 2>& pair)
{
    const int count = list->count();
    auto first = [&](int from, int to, qint64 other) -> qint64 {
        for (int i = from; i < to; ++i) {
            const qint64 id = list->itemData(i).toLongLong();
            if (id != other && usable(id, list->itemText(i)))
                return id;
        }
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

// The cores and materials with which a DC-bias calculation runs through (the overview and Ptrans list them
// too); on the large catalogue only those it alone lists.
bool FindSelection(TRunningCorvana& run, const QSet<QString>& developmentNames, TSelection& selection)
{
    TfrmCore* f = CoreForm(run);
    ShowTab(run, TfrmCore::ctDCBias);
    auto own = [&](const QString& name) { return !developmentNames.contains(name); };
    bool found = false;
    for (int i = 0; i < f->dblkcbbCore->count() && !found; ++i)
        found = f->ChooseCore(f->dblkcbbCore->itemData(i).toLongLong()) && f->CoreAe() > 0 && f->CoreLe() > 0 &&
                f->CoreAn() > 0;
    if (!found)
        return false;
    auto materialDraws = [&](qint64 id, const QString& name) {
        return own(name) && DrawsBiasCurve(run, [&] { return f->ChooseMaterial(id); });
    };
    if (!FindPair(f->dblkcbbMaterial, materialDraws, selection.materials) ||
        !f->ChooseMaterial(selection.materials[0]))
        return false;
    auto coreDraws = [&](qint64 id, const QString& name) {
        return own(name) && DrawsBiasCurve(run, [&] { return f->ChooseCore(id) && f->CoreAn() > 0; });
    };
    if (!FindPair(f->dblkcbbCore, coreDraws, selection.cores))
        return false;
    ClearBiasChart(run);
    ShowTab(run, TfrmCore::ctDataOverview);
    for (int i = 0; i < f->dblkcbbCore->count() && !selection.variantCore; ++i) {
        const qint64 id = f->dblkcbbCore->itemData(i).toLongLong();
        if (own(f->dblkcbbCore->itemText(i)) && f->ChooseCore(id) && f->cbLowProfile->isEnabled())
            selection.variantCore = id;
    }
    f->ChooseCore(selection.cores[0]);
    Settle(run.window);
    return true;
}

// A change of core or material between the two found ones, on a tab, alternating (both directions timed).
void SelectionChange(benchmark::State& state, int catalogue, int tab, bool core)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    const TSelection& selection = Selections[size_t(catalogue)];
    if (!selection.found) {
        state.SkipWithError("no two cores and materials with which the DC-bias calculation runs through");
        return;
    }
    TfrmCore* f = CoreForm(*run);
    ShowTab(*run, tab);
    const std::array<qint64, 2>& ids = core ? selection.cores : selection.materials;
    auto choose = [&](qint64 id) { return core ? f->ChooseCore(id) : f->ChooseMaterial(id); };
    // The other list starts at the first found item, which works with both of these.
    if (!(core ? f->ChooseMaterial(selection.materials[0]) : f->ChooseCore(selection.cores[0])) || !choose(ids[0])) {
        state.SkipWithError("the found cores or materials are not listed on this tab");
        return;
    }
    Settle(run->window);
    TActionTotals totals;
    size_t next = 1;
    for (auto _ : state) {
        if (tab == TfrmCore::ctDCBias)
            ClearBiasChart(*run);
        totals.Add(state, TimeAction(run->window, [&] { choose(ids[next]); }));
        next = 1 - next;
    }
    totals.SetCounters(state);
    state.counters["list_rows"] = core ? f->dblkcbbCore->count() : f->dblkcbbMaterial->count();
}

// A click on "Low profile" of a core that has the variant, on the overview (on and off, both timed).
void VariantChange(benchmark::State& state, int catalogue)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    const TSelection& selection = Selections[size_t(catalogue)];
    TfrmCore* f = CoreForm(*run);
    ShowTab(*run, TfrmCore::ctDataOverview);
    if (!selection.variantCore || !f->ChooseCore(selection.variantCore) || !f->cbLowProfile->isEnabled()) {
        state.SkipWithError("no core with a low-profile variant");
        return;
    }
    Settle(run->window);
    TActionTotals totals;
    for (auto _ : state)
        totals.Add(state, TimeAction(run->window, [&] {
                       QTest::mouseClick(f->cbLowProfile, Qt::LeftButton, {}, f->cbLowProfile->rect().center());
                   }));
    totals.SetCounters(state);
}

// A click on the other temperature on the DC-bias tab (25 °C and 100 °C by turns, both timed).
void TemperatureChange(benchmark::State& state, int catalogue)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    const TSelection& selection = Selections[size_t(catalogue)];
    TfrmCore* f = CoreForm(*run);
    ShowTab(*run, TfrmCore::ctDCBias);
    if (!selection.found || !f->ChooseMaterial(selection.materials[0]) || !f->ChooseCore(selection.cores[0]) ||
        f->rgTemperature->Count() < 2) {
        state.SkipWithError("no selection with two temperatures");
        return;
    }
    Settle(run->window);
    TActionTotals totals;
    for (auto _ : state) {
        ClearBiasChart(*run);
        QRadioButton* other = f->rgTemperature->Button(f->rgTemperature->ItemIndex() == 0 ? 1 : 0);
        totals.Add(state, TimeAction(run->window,
                                     [&] { QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center()); }));
    }
    totals.SetCounters(state);
}

// A drop-down list opened as the press of the mouse button on it opens it.
void PressOn(QComboBox* list) { list->showPopup(); }

// The core drop-down list opened as a click on it opens it, until its rows are painted (closed untimed), each
// time on arriving at the overview.
void CoreListOpen(benchmark::State& state, int catalogue)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    TfrmCore* f = CoreForm(*run);
    ShowTab(*run, TfrmCore::ctDataOverview);
    QWidget* popup = f->dblkcbbCore->view()->window();
    TActionTotals totals;
    for (auto _ : state) {
        // As a user opens it: on arriving at the tab (untimed), from the Al-value tab through the side bar.
        ShowTab(*run, TfrmCore::ctAlValue);
        ShowTab(*run, TfrmCore::ctDataOverview);
        totals.Add(state, TimeAction(run->window, [&] { PressOn(f->dblkcbbCore); }, popup));
        f->dblkcbbCore->hidePopup();
        Settle(run->window);
    }
    totals.SetCounters(state);
    state.counters["list_rows"] = f->dblkcbbCore->count();
}

// The first opening of the core drop-down list after start: each iteration starts Corvana afresh (untimed).
void CoreListFirstOpen(benchmark::State& state, int catalogue)
{
    if (!RunOf(state, catalogue))
        return;
    const QString folder = Runs[size_t(catalogue)]->folder.Path();
    TActionTotals totals;
    int rows = 0;
    for (auto _ : state) {
        TRunningCorvana fresh;
        if (!fresh.Start(folder)) {
            state.SkipWithError("Corvana did not start");
            break;
        }
        QComboBox* list = CoreForm(fresh)->dblkcbbCore;
        totals.Add(state, TimeAction(fresh.window, [&] { PressOn(list); }, list->view()->window()));
        rows = list->count();
        list->hidePopup();
        fresh.Stop();
    }
    Runs[size_t(catalogue)]->corvana.Activate();
    totals.SetCounters(state);
    state.counters["list_rows"] = rows;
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

// One tab's Calculate, its button clicked, with the repaint of its numbers and curves. The tab's result fields
// and charts are emptied before each run (untimed): a field showing the same number again would not repaint,
// and the curves of earlier runs would pile up so that each run drew more than the last.
void Calculation(benchmark::State& state, int catalogue, int tab, const char* actionName)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    TfrmCore* f = CoreForm(*run);
    ShowTab(*run, tab);
    const TSelection& selection = Selections[size_t(catalogue)];
    if (selection.found) { // the catalogue's own core and material where the tab lists them
        f->ChooseMaterial(selection.materials[1]);
        f->ChooseCore(selection.cores[1]);
        Settle(run->window);
    }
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
    QPushButton* button = nullptr;
    for (QPushButton* b : f->pgMain->widget(tab)->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == action->text())
            button = b;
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
        Settle(run->window);
        totals.Add(state, TimeAction(run->window, [&] {
                       if (button)
                           QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                       else
                           action->trigger();
                   }));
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

void Register(const std::string& name, std::function<void(benchmark::State&)> run)
{
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))->UseManualTime()->Unit(benchmark::kMillisecond);
}

void RegisterBenchmarks()
{
    RegisterVisits(CoreNav, CoreTabNames, int(std::size(CoreNav)), "core", int(std::size(MaterialNav)));
    for (int catalogue : {cvDevelopment, cvLarge}) {
        const std::string cat = CatalogueNames[catalogue];
        for (int tab : {int(TfrmCore::ctDataOverview), int(TfrmCore::ctPtrans), int(TfrmCore::ctDCBias)})
            for (bool core : {true, false})
                Register(std::string(core ? "CoreChange/" : "MaterialChange/") + cat + "/" + CoreTabNames[tab],
                         [catalogue, tab, core](benchmark::State& s) { SelectionChange(s, catalogue, tab, core); });
        Register("VariantChange/" + cat + "/Overview", [catalogue](benchmark::State& s) { VariantChange(s, catalogue); });
        Register("TemperatureChange/" + cat + "/DCBias",
                 [catalogue](benchmark::State& s) { TemperatureChange(s, catalogue); });
        Register("CoreListOpen/" + cat, [catalogue](benchmark::State& s) { CoreListOpen(s, catalogue); });
        benchmark::RegisterBenchmark(("CoreListFirstOpen/" + cat).c_str(),
                                     [catalogue](benchmark::State& s) { CoreListFirstOpen(s, catalogue); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        for (const auto& [tab, action] : CalculateActions)
            Register("Calculate/" + cat + "/" + CoreTabNames[tab],
                     [catalogue, tab = tab, action = action](benchmark::State& s) {
                         Calculation(s, catalogue, tab, action);
                     });
    }
}

QSet<QString> CoreAndMaterialNames(TDm& dm)
{
    QSet<QString> names;
    for (const TCoreListEntry& core : *dm.CoreList())
        names.insert(core.name.toString());
    for (const TMaterialData& material : *dm.Materials())
        names.insert(material.name);
    return names;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TCvnApplication app(argc, argv);
    SetUpApplication();
    benchmark::Initialize(&argc, argv);
    StartBoth();
    QSet<QString> developmentNames;
    if (Runs[cvDevelopment]->started) {
        Runs[cvDevelopment]->corvana.Activate();
        developmentNames = CoreAndMaterialNames(*Dm());
    }
    for (int catalogue : {cvDevelopment, cvLarge})
        if (Runs[size_t(catalogue)]->started) {
            TRunningCorvana& run = Runs[size_t(catalogue)]->corvana;
            run.Activate();
            Selections[size_t(catalogue)].found =
                FindSelection(run, catalogue == cvLarge ? developmentNames : QSet<QString>(),
                              Selections[size_t(catalogue)]);
            if (!Selections[size_t(catalogue)].found)
                std::fprintf(stderr, "%s: no cores and materials found for the selection benchmarks\n",
                             CatalogueNames[catalogue]);
        }
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopBoth();
    return 0;
}
