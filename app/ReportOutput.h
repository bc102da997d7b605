#pragma once
// The design report of both pages (export/DesignReport.h): gathered from the calculated tabs, written as a PDF
// or printed through a print preview, with the charts drawn by the chart output (app/ChartOutput.h).
#include "export/DesignReport.h"
#include <QString>

class QPrinter;
class QWidget;
class TfrmMain;

// The report of what the window's pages show: every tab whose results are current, in page and tab order.
// designName: the design's name in the title block (empty: the window's design file, else "Unsaved design").
TDesignReport DesignReportOf(TfrmMain& window, const QString& designName = QString());
// Writes the report of the window's pages to path (A4, vector charts); false when the file cannot be written.
bool WriteDesignReportPdf(TfrmMain& window, const QString& path, const QString& designName = QString());
// Draws the report on a printer's pages; returns the number of pages.
int RenderDesignReportOnPrinter(TfrmMain& window, QPrinter* printer, const QString& designName = QString());
// The window's commands: ask for a file name and write the PDF (returns the file written, empty for none), and
// print through the print preview (dialog "dlgReportPrintPreview").
QString SaveDesignReportPdf(TfrmMain& window, const QString& designName = QString());
void PrintDesignReport(TfrmMain& window, const QString& designName = QString());
