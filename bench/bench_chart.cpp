// A chart of many curves as the power-loss tab draws them (probes/PowerLossChart.h), shown on the offscreen
// platform in the program's start-up look.
//   - AddCurve/N: with N curves on the chart, one more is added as the tab adds it (AddSeries, then both axes
//     fitted to the data) and the window runs its queued events and repaints, as the event loop would. The
//     curve is taken off again untimed, so every run adds to the same N. Target: ≤ 4 ms up to 300 curves.
//   - Pdf/100 and PrintPreview/100: the PDF picture (SaveChartPdf, an A4 page with the report) and the print
//     preview's page (the preview widget of the print dialog rendering RenderChartOnPrinter) of 100 curves.
//     Target: ≤ 30 ms.
// Counters: cpu_ms (CPU time of all the program's threads per run), paints (widgets painted per run).
#include "app/ChartOutput.h"
#include "controls/CvnChart.h"
#include "forms/uApplicationStyle.h"
#include "probes/PowerLossChart.h"
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

namespace {
using TClock = std::chrono::steady_clock;
using namespace PowerLossChart;

int Paints = 0;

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

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_AddCurve(benchmark::State& state)
{
    const int n = int(state.range(0));
    TChartWindow w = MakeChart(n);
    double cpu = 0;
    int paints = 0;
    for (auto _ : state) {
        const int p0 = Paints;
        const double c0 = ProcessCpuSeconds();
        const TClock::time_point start = TClock::now();
        AddAsTheTab(w.chart, n);
        Settle(w.window.get());
        const TClock::time_point end = TClock::now();
        cpu += ProcessCpuSeconds() - c0;
        paints += Paints - p0;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Back to n curves, untimed.
        w.chart->DeleteSeries(w.chart->SeriesCount() - 1);
        Settle(w.window.get());
    }
    if (w.chart->SeriesCount() != n)
        state.SkipWithError("the chart does not hold the curves it should");
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
    state.counters["paints"] = benchmark::Counter(double(paints) / double(state.iterations()));
}

void BM_Pdf(benchmark::State& state)
{
    TChartWindow w = MakeChart(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const TClock::time_point start = TClock::now();
        const bool ok = SaveChartPdf(w.chart, path);
        const TClock::time_point end = TClock::now();
        cpu += ProcessCpuSeconds() - c0;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!ok) {
            state.SkipWithError("the PDF was not written");
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
}

// The print preview's page as the preview dialog draws it: its preview widget asks for the page
// (paintRequested → RenderChartOnPrinter) and records it; the widget's repaint shows it.
void BM_PrintPreview(benchmark::State& state)
{
    TChartWindow w = MakeChart(int(state.range(0)));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPrintPreviewWidget preview(&printer);
    TCvnChart* chart = w.chart;
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, chart,
                     [chart](QPrinter* p) { RenderChartOnPrinter(chart, p); });
    preview.resize(800, 900);
    preview.show();
    Settle(&preview);
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const TClock::time_point start = TClock::now();
        preview.updatePreview();
        Settle(&preview);
        const TClock::time_point end = TClock::now();
        cpu += ProcessCpuSeconds() - c0;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (preview.pageCount() != 1)
        state.SkipWithError("the preview does not show the one page of the chart");
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
}
} // namespace

BENCHMARK(BM_AddCurve)->Arg(50)->Arg(150)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPreview)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look the program starts in.
    TCvnApplicationStyle::TrySetStyle(QStringLiteral("Windows10 Blue"));
    TPaintCounter paintCounter;
    app.installEventFilter(&paintCounter);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
