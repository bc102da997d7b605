// Pictures of the power-loss chart (probes/PowerLossChart.h) for comparing the chart's drawing before and after a
// change (ImageMagick: compare -metric AE a.png b.png diff.png):
//   chart_picture_probe <output folder> [--look <style>] [curves …]
// in the program's start-up look or the look named ("Windows10 SlateGray": the dark one).
// For each number of curves n (default 3, 100 and 300) it writes
//   screen-n.png      the chart as the window shows it (the widget grabbed after its repaint),
//   added-n.png       the same chart made with n − 1 curves, shown, then the n-th curve added as the tab adds it,
//   page-n.png        the printed page drawn as vector output (the painter of the PDF and the print preview)
//                     onto a picture of 2 pixels per page unit,
//   page-n.pdf        the PDF picture of the chart (SaveChartPdf).
#include "app/ChartOutput.h"
#include "forms/uApplicationStyle.h"
#include "probes/PowerLossChart.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <qcustomplot.h>

using namespace PowerLossChart;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: chart_picture_probe <output folder> [--look <style>] [curves …]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QString look = QString::fromLatin1(TCvnApplicationStyle::StartupStyleName);
    QList<int> counts;
    for (int i = 2; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--look") && i + 1 < argc)
            look = QString::fromLocal8Bit(argv[++i]);
        else
            counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    }
    if (!TCvnApplicationStyle::TrySetStyle(look)) {
        std::fprintf(stderr, "chart_picture_probe: no look named %s\n", qPrintable(look));
        return 2;
    }
    if (counts.isEmpty())
        counts = {3, 100, 300};
    bool ok = true;
    for (const int n : counts) {
        const QString suffix = QString::number(n);
        {
            TChartWindow w = MakeChart(n);
            ok = w.chart->grab().save(out.filePath(QStringLiteral("screen-%1.png").arg(suffix))) && ok;
            QImage page(1400, 1980, QImage::Format_ARGB32_Premultiplied);
            page.fill(Qt::white);
            QCPPainter painter(&page);
            painter.setMode(QCPPainter::pmVectorized);
            painter.setMode(QCPPainter::pmNoCaching);
            RenderChartPage(painter, QRectF(0, 0, page.width(), page.height()), w.chart, ChartReportFor(w.chart));
            painter.end();
            Settle(w.window.get());
            ok = page.save(out.filePath(QStringLiteral("page-%1.png").arg(suffix))) && ok;
            ok = SaveChartPdf(w.chart, out.filePath(QStringLiteral("page-%1.pdf").arg(suffix))) && ok;
        }
        if (n > 0) {
            TChartWindow w = MakeChart(n - 1);
            AddAsTheTab(w.chart, n - 1);
            Settle(w.window.get());
            ok = w.chart->grab().save(out.filePath(QStringLiteral("added-%1.png").arg(suffix))) && ok;
        }
    }
    return ok ? 0 : 1;
}
