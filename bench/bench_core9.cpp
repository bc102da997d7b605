// The core page's DC-bias and wire calculations on the large catalogue (about 100 times the development
// catalogue), through the real form as the user runs them: one complete DC-bias calculation with its curve
// (operating-point scan, µa(B) table opened once, 100 curve points, wire search), and one wire calculation
// (wire choice, Rdc, the 15-point Rac/Rdc curve, Rac). Target: each under 16 ms (one frame at 60 Hz), with and
// without repainting the chart. Needs <build>/large/cvn.sdb (target large_catalogue).
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include "core/tsDCBias.h"
#include "core/tsWireCalc.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
struct TBenchPage {
    std::unique_ptr<TDm> dm;
    std::unique_ptr<QWidget> panel;
    TfrmCore* form = nullptr;
};
TBenchPage* Page = nullptr;

void SelectTab(int tab)
{
    Page->form->pgMain->setCurrentIndex(tab);
    Page->form->pgMainChange();
}

// The first listed core that has everything the calculation reads.
bool ChooseCompleteCore()
{
    TfrmCore* f = Page->form;
    for (int i = 0; i < f->dblkcbbCore->count(); ++i) {
        if (!f->ChooseCore(f->dblkcbbCore->itemData(i).toLongLong()))
            continue;
        if (f->CoreAe() > 0 && f->CoreLe() > 0 && f->CoreAn() > 0 && f->CoreLn() > 0 && f->CoreCoilHeight() > 0)
            return true;
    }
    return false;
}

// The first listed material with µa(B) measured from 0 mT at 25 °C.
bool ChooseMaterialWithMua()
{
    TfrmCore* f = Page->form;
    for (int i = 0; i < f->dblkcbbMaterial->count(); ++i) {
        const qint64 id = f->dblkcbbMaterial->itemData(i).toLongLong();
        if (Page->dm->FasterGetMuaB(id, 25, 0.0, true) > 0 && f->ChooseMaterial(id))
            return true;
    }
    return false;
}

void BM_DCBiasCalculation(benchmark::State& state)
{
    const bool repaint = state.range(0) != 0;
    TfrmCore* f = Page->form;
    SelectTab(TfrmCore::ctDCBias);
    if (!ChooseCompleteCore() || !ChooseMaterialWithMua()) {
        state.SkipWithError("no core or material with the data a DC-bias calculation needs");
        return;
    }
    int points = 0;
    for (auto _ : state) {
        f->DCBias()->CalculateDCBias(true);
        if (repaint)
            f->DCBias()->BiasChart->replot(QCustomPlot::rpImmediateRefresh);
        state.PauseTiming();
        points = f->DCBias()->BiasChart->SeriesPointCount(0);
        ClearSeries(f->DCBias()->BiasChart);
        state.ResumeTiming();
    }
    state.counters["curve_points"] = points;
    state.counters["turns"] = f->DCBias()->neBiasN->Value();
}
BENCHMARK(BM_DCBiasCalculation)->Arg(0)->Arg(1)->ArgNames({"repaint"})->Unit(benchmark::kMillisecond);

void BM_WireCalculation(benchmark::State& state)
{
    const bool repaint = state.range(0) != 0;
    TfrmCore* f = Page->form;
    SelectTab(TfrmCore::ctWireCalc);
    if (!ChooseCompleteCore()) {
        state.SkipWithError("no core with winding data");
        return;
    }
    f->WireCalc()->neNTotal->SetValue(20);
    f->WireCalc()->neLayer->SetValue(2);
    f->WireCalc()->neWireFreq->SetValue(100);
    for (auto _ : state) {
        f->WireCalc()->CalculateWire(true);
        if (repaint)
            f->WireCalc()->WireChart->replot(QCustomPlot::rpImmediateRefresh);
        state.PauseTiming();
        ClearSeries(f->WireCalc()->WireChart);
        state.ResumeTiming();
    }
    state.counters["fill_factor_pct"] = f->WireCalc()->neFw->Value();
}
BENCHMARK(BM_WireCalculation)->Arg(0)->Arg(1)->ArgNames({"repaint"})->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QStringLiteral(CVN_BINARY_DIR "/large");
    if (!QFile::exists(folder + "/cvn.sdb")) {
        std::fprintf(stderr, "%s/cvn.sdb is missing: build the target large_catalogue first\n", qPrintable(folder));
        return 1;
    }
    // Warnings of the calculations are counted, not shown.
    SetMessagePresenter([](const TMessageRequest&) { return mrOk; });
    TBenchPage page;
    page.dm = std::make_unique<TDm>(folder);
    SetDm(page.dm.get());
    page.panel = std::make_unique<QWidget>();
    page.panel->resize(1400, 900);
    page.form = TfrmCore::CreateAsSubform(nullptr, page.panel.get());
    page.panel->show();
    QApplication::processEvents();
    Page = &page;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Page = nullptr;
    page.panel.reset();
    SetDm(nullptr);
    return 0;
}
