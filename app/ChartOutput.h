#pragma once
// The chart commands of the main window: print (through a print preview), clear, copy as a picture, the
// chart-settings dialog, the six data exports and the PNG/PDF pictures.
#include "export/DataFileWriters.h"
#include <QString>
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

// Pictures of the chart: PNG at its size on screen, PDF as vector graphics.
QString SaveChartPicture(QWidget* owner, TCvnChart* chart, bool pdf);

// Renders the chart onto a printer page (scaled to the page, vector output).
class QPrinter;
void RenderChartOnPrinter(TCvnChart* chart, QPrinter* printer);
