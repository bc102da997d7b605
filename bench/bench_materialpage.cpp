// The user actions of the material page, in Corvana as it runs (bench/PageBench.h: the real start-up, the main
// window shown, input through the side bar and the page's own controls, each action timed to the end of its
// repaint), on the development catalogue and the one of about 100 times the rows:
//   - the side bar's seven material entries: the first visit after start, and later visits (the whole side bar
//     clicked through in its order, each click timed from where the one before left the window);
//   - a change of material (a choice in the drop-down list) on every tab, which shows the material's data or
//     draws its curves; on the large catalogue both materials exist only there;
//   - a change of temperature (a click on another one) on every tab that offers one.
// Target: ≤ 4 ms per action on both catalogues.
#include "PageBench.h"
#include "app/CvnApplication.h"
#include "controls/CvnChart.h"
#include "forms/RadioGroup.h"
#include "material/MaterialTab.h"
#include "material/fMaterialProperties.h"
#include <QRadioButton>
#include <QTabWidget>

using namespace PageBench;

namespace {
QSet<QString> DevelopmentMaterials;

TfrmMaterialProp* MaterialForm(TRunningCorvana& run) { return run.window->MaterialForm(); }

void ShowTab(TRunningCorvana& run, int tab)
{
    run.Click(MaterialNav[tab]);
    Settle(run.window);
}

// Empties the tab's charts, so that every timed action draws the same curves.
void ClearCharts(TRunningCorvana& run, int tab)
{
    bool cleared = false;
    for (TCvnChart* chart : MaterialForm(run)->pgMain->widget(tab)->findChildren<TCvnChart*>())
        if (chart->SeriesCount() > 0) {
            chart->ClearSeries();
            cleared = true;
        }
    if (cleared)
        Settle(run.window);
}

// Two rows of the tab's material list, one from its start and one from its second half; on the large catalogue
// only materials it alone lists.
bool MaterialPair(QComboBox* list, bool large, std::array<int, 2>& rows)
{
    auto first = [&](int from, int other) {
        for (int i = from; i < list->count(); ++i)
            if (i != other && (!large || !DevelopmentMaterials.contains(list->itemText(i))))
                return i;
        return -1;
    };
    rows[0] = first(0, -1);
    rows[1] = rows[0] < 0 ? -1 : first(list->count() / 2, rows[0]);
    if (rows[0] >= 0 && rows[1] < 0)
        rows[1] = first(0, rows[0]);
    return rows[1] >= 0;
}

// A choice in the material drop-down list as a user makes it.
void ChooseRow(QComboBox* list, int row)
{
    list->setCurrentIndex(row);
    emit list->activated(row);
}

// A change between two materials on a tab, alternating (both directions timed).
void MaterialChange(benchmark::State& state, int catalogue, int tab)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    TfrmMaterialProp* f = MaterialForm(*run);
    ShowTab(*run, tab);
    std::array<int, 2> rows{};
    if (!MaterialPair(f->cbMaterial, catalogue == cvLarge, rows)) {
        state.SkipWithError("the tab lists no two materials");
        return;
    }
    ChooseRow(f->cbMaterial, rows[0]);
    Settle(run->window);
    TActionTotals totals;
    size_t next = 1;
    for (auto _ : state) {
        ClearCharts(*run, tab);
        totals.Add(state, TimeAction(run->window, [&] { ChooseRow(f->cbMaterial, rows[next]); }));
        next = 1 - next;
    }
    totals.SetCounters(state);
    state.counters["list_rows"] = f->cbMaterial->count();
}

// A click on another temperature of the tab's group (its first two items by turns, both timed).
void TemperatureChange(benchmark::State& state, int catalogue, int tab)
{
    TRunningCorvana* run = RunOf(state, catalogue);
    if (!run)
        return;
    TfrmMaterialProp* f = MaterialForm(*run);
    ShowTab(*run, tab);
    std::array<int, 2> rows{};
    if (!MaterialPair(f->cbMaterial, catalogue == cvLarge, rows) || f->rgTemperature->Count() < 2) {
        state.SkipWithError("no material with two temperatures");
        return;
    }
    ChooseRow(f->cbMaterial, rows[0]);
    Settle(run->window);
    TActionTotals totals;
    for (auto _ : state) {
        ClearCharts(*run, tab);
        QRadioButton* other = f->rgTemperature->Button(f->rgTemperature->ItemIndex() == 0 ? 1 : 0);
        totals.Add(state, TimeAction(run->window,
                                     [&] { QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center()); }));
    }
    totals.SetCounters(state);
}

void Register(const std::string& name, std::function<void(benchmark::State&)> run)
{
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))->UseManualTime()->Unit(benchmark::kMillisecond);
}

void RegisterBenchmarks()
{
    RegisterVisits(MaterialNav, MaterialTabNames, int(std::size(MaterialNav)), "material", 0);
    TfrmMaterialProp* form = nullptr;
    for (auto& run : Runs)
        if (run && run->started)
            form = run->corvana.window->MaterialForm();
    for (int catalogue : {cvDevelopment, cvLarge}) {
        const std::string cat = CatalogueNames[catalogue];
        for (int tab = 0; tab < int(std::size(MaterialNav)); ++tab) {
            Register("MaterialChange/" + cat + "/" + MaterialTabNames[tab],
                     [catalogue, tab](benchmark::State& s) { MaterialChange(s, catalogue, tab); });
            // Tabs with a temperature choice only.
            if (form && tab < form->Tabs().size() && form->Tabs()[tab]->UsesTemperature())
                Register("TemperatureChange/" + cat + "/" + MaterialTabNames[tab],
                         [catalogue, tab](benchmark::State& s) { TemperatureChange(s, catalogue, tab); });
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TCvnApplication app(argc, argv);
    SetUpApplication();
    benchmark::Initialize(&argc, argv);
    StartBoth();
    if (Runs[cvDevelopment]->started) {
        Runs[cvDevelopment]->corvana.Activate();
        for (const TMaterialData& material : *Dm()->Materials())
            DevelopmentMaterials.insert(material.name);
    }
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopBoth();
    return 0;
}
