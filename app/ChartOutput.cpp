#include "app/ChartOutput.h"
#include "app/ChartSettingsDialog.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "data/CvnQuery.h"
#include "forms/MessageDialogs.h"
#include <QDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
TModalRunner& ModalRunner()
{
    static TModalRunner runner;
    return runner;
}

// "Description|*.ext" -> the Qt form "Description" (the description already names the pattern).
QString QtFilter(const QString& filter) { return filter.section('|', 0, 0); }

QString WithExtension(QString path, const QString& filter)
{
    const QString ext = filter.section('|', 1, 1).mid(1); // ".xls"
    if (!ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += ext;
    return path;
}

QString AskFile(QWidget* owner, const QString& filter, const QString& caption)
{
    TSaveFileRequest request;
    request.owner = owner;
    request.caption = caption;
    request.filters = QStringList{QtFilter(filter)};
    const QString chosen = AskSaveFileName(request);
    if (chosen.isEmpty())
        return QString();
    const QString path = WithExtension(chosen, filter);
    // The dialog asked about the name as typed; a name that takes the extension only now may name another,
    // existing file, and that one is asked about here (No by default).
    if (path != chosen && QFileInfo::exists(path) &&
        ShowMessageDialog(owner, QStringLiteral("%1 already exists.\rDo you want to replace it?").arg(QFileInfo(path).fileName()),
                          QStringLiteral("Confirm Save As"), 0x134) != mrYes)
        return QString();
    return path;
}
} // namespace

void SetModalRunner(TModalRunner runner) { ModalRunner() = std::move(runner); }
int RunModal(QDialog& dialog) { return ModalRunner() ? ModalRunner()(dialog) : dialog.exec(); }

void RenderChartOnPrinter(TCvnChart* chart, QPrinter* printer)
{
    QCPPainter painter(printer);
    const QRect page = painter.viewport();
    // Keep the chart's on-screen proportions and text sizes: render at screen size, scaled to the page.
    const int w = qMax(chart->width(), 640);
    const int h = qMax(chart->height(), 400);
    const double scale = qMin(page.width() / double(w), page.height() / double(h));
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.scale(scale, scale);
    chart->toPainter(&painter, w, h);
}

void PrintChart(QWidget* owner, TCvnChart* chart)
{
    if (!chart) {
        ShowMessageDialog(owner, "You must select graph!", "Warning", 0x30);
        return;
    }
    TBusyCursor busy;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName("dlgPrintPreview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, chart,
                     [chart](QPrinter* p) { RenderChartOnPrinter(chart, p); });
    RunModal(preview);
}

void ClearChart(TCvnChart* chart)
{
    if (!chart)
        return;
    chart->ClearSeries();
    chart->replot();
}

void CopyChart(TCvnChart* chart)
{
    if (!chart)
        return;
    Clipboard().setImage(chart->toPixmap(chart->width(), chart->height()).toImage());
}

void EditChartSettings(QWidget* owner, TCvnChart* chart)
{
    if (!chart)
        return;
    TChartSettingsDialog dialog(chart, owner);
    RunModal(dialog);
}

QString ExportFilter(TExportFormat format)
{
    switch (format) {
    case TExportFormat::efXls: return "Microsoft Office Excel (*.xls)|*.xls";
    case TExportFormat::efText: return "Text files (*.txt)|*.txt";
    case TExportFormat::efHtml: return "Html files (*.htm)|*.htm";
    case TExportFormat::efXml: return "XML files (*.xml)|*.xml";
    case TExportFormat::efXlsx: return "Microsoft Office Excel (*.xlsx)|*.xlsx";
    case TExportFormat::efOds: return "OpenDocument Spreadsheet (*.ods)|*.ods";
    }
    return QString();
}

QVector<TSeriesData> ChartSeriesData(const TCvnChart* chart)
{
    QVector<TSeriesData> result;
    if (!chart)
        return result;
    for (const TChartSeriesData& s : chart->SeriesData()) {
        TSeriesData d;
        d.title = s.title;
        d.xTitle = chart->AxisTitle(TChartAxis::caBottom);
        d.yTitle = chart->AxisTitle(s.onRightAxis ? TChartAxis::caRight : TChartAxis::caLeft);
        for (const QPointF& p : s.points) {
            d.x << p.x();
            d.y << p.y();
        }
        result << d;
    }
    return result;
}

QString ExportActiveChart(QWidget* owner, TCvnChart* chart, TExportFormat format)
{
    if (!chart)
        return QString();
    const QString path = AskFile(owner, ExportFilter(format), "Export chart's data");
    if (path.isEmpty())
        return QString();
    TBusyCursor busy;
    return ExportChartThroughDataSet(format, chart, path) ? path : QString();
}

bool ExportChartThroughDataSet(TExportFormat format, const TCvnChart* chart, const QString& path)
{
    return ExportSeriesData(format, path, ChartSeriesData(chart));
}

QString SaveChartPicture(QWidget* owner, TCvnChart* chart, bool pdf)
{
    if (!chart)
        return QString();
    const QString filter = pdf ? "PDF files (*.pdf)|*.pdf" : "PNG pictures (*.png)|*.png";
    const QString path = AskFile(owner, filter, "Save chart as picture");
    if (path.isEmpty())
        return QString();
    TBusyCursor busy;
    const bool ok = pdf ? chart->savePdf(path, qMax(chart->width(), 640), qMax(chart->height(), 400))
                        : chart->savePng(path, chart->width(), chart->height());
    if (!ok)
        throw ECvnError(QString("Cannot write %1").arg(path));
    return path;
}
