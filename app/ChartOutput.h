#pragma once
// The chart commands of the main window: print (through a print preview), clear, copy as a picture, the
// chart-settings dialog, the six data exports and the PNG/PDF pictures.
#include "export/DataFileWriters.h"
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>

class QDialog;
class QWidget;
class TCvnChart;

// Runs a modal dialog; tests replace it so that no dialog ever blocks. Empty = QDialog::exec.
using TModalRunner = std::function<int(QDialog& dialog)>;
void SetModalRunner(TModalRunner runner);
int RunModal(QDialog& dialog);

void PrintChart(QWidget* owner, TCvnChart* chart);
void ClearChart(TCvnChart* chart);
void CopyChart(TCvnChart* chart);
// The chart's series as tab-separated text: a header line ("<title>: <axis>" per column) and one line per point.
QString ChartDataText(const TCvnChart* chart);
void EditChartSettings(QWidget* owner, TCvnChart* chart);

// The save dialog's filter of each export format ("description|pattern").
QString ExportFilter(TExportFormat format);
// Asks for a file name with the format's filter and writes the chart's data; nothing without a chart.
// Returns the written file, empty when nothing was written.
QString ExportActiveChart(QWidget* owner, TCvnChart* chart, TExportFormat format);
// Writes the chart's series to path in the spreadsheet or text format (no dialog); false when it fails.
bool ExportChartThroughDataSet(TExportFormat format, const TCvnChart* chart, const QString& path);

// The chart's series as plain data for the writers.
QVector<TSeriesData> ChartSeriesData(const TCvnChart* chart);

// Pictures of the chart: PNG at its size on screen, PDF as the printed page (vector graphics).
bool SaveChartPdf(TCvnChart* chart, const QString& path);
QString SaveChartPicture(QWidget* owner, TCvnChart* chart, bool pdf);

// What a printed chart says about itself: page and tab, the selection it was drawn for, the tab's inputs and
// results as they stand in its fields, and a footer with program version and date.
struct TChartReportRow {
    QString caption;
    QString value;
};
struct TChartReportGroup {
    QString title;
    QVector<TChartReportRow> rows;
};
struct TChartReport {
    QString page;                        // "Core calculations"
    QString tab;                         // "DC-BIAS", "Non-sinusoidal … / Core losses"
    QVector<TChartReportRow> selection;  // core (with its variant), material, temperature
    QVector<TChartReportGroup> groups;   // the tab's captioned fields, group by group
    QString program;                     // "Corvana 6.0.2.0"
    QString date;                        // "14.12.2026 10:05"
};

// The report of the chart: read from the page, tab and fields around it (an empty report for a chart outside
// the two pages).
TChartReport ChartReportFor(const TCvnChart* chart);
// The captioned fields of a tab page by group box: each visible caption with a buddy field gives a row with the
// field's text; radio groups give their chosen item; data-point readers and empty fields are left out.
QVector<TChartReportGroup> FieldGroupsOf(const QWidget* tabPage);

// Where RenderChartPage put the parts of the page, in the painter's coordinates.
struct TChartPageLayout {
    QRectF header;
    QRectF chart;
    QRectF footer;
};
class QCPPainter;
// Draws a report page into page: header with the report, the chart across the page's full width, footer. The
// chart is drawn in light colours whatever the look on screen.
TChartPageLayout RenderChartPage(QCPPainter& painter, const QRectF& page, TCvnChart* chart,
                                 const TChartReport& report);

// Draws the chart into area (painter coordinates, one unit a chart pixel) as vector graphics, in light colours
// whatever the look on screen.
void DrawChartOnPaper(QCPPainter& painter, const QRectF& area, TCvnChart* chart);

// Renders the chart with its report onto a printer page (vector output); a chart drawn from a table prints the
// table on the pages after it.
class QPrinter;
void RenderChartOnPrinter(TCvnChart* chart, QPrinter* printer);
