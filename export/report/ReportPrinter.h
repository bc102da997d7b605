#pragma once
// The design report on paper: A4 pages with a title block (design, core, material, temperature, catalogue with
// its SHA-256, program, date), then one section per calculated tab (inputs and results side by side as
// tables of label, value and unit, the tab's chart below them as vector graphics), and a footer with the
// program, the design and "Page n of m" on every page. Sections start on a new page when their tables' first
// rows or their chart would not fit; tables longer than a page continue on the next one.
#include "export/DesignReport.h"
#include <QRectF>
#include <functional>

class QPainter;
class QPagedPaintDevice;

// Draws the chart named in a section into area (painter coordinates) with the painter the report was drawn
// with.
using TReportChartPainter = std::function<void(QPainter& painter, const QRectF& area, const QString& chart)>;

// Draws the report on the device's pages with painter, begun on device; returns the number of pages.
int RenderDesignReport(QPainter& painter, QPagedPaintDevice& device, const TDesignReport& report,
                       const TReportChartPainter& chartPainter);
// The number of pages the report takes on device (nothing is drawn).
int DesignReportPageCount(QPainter& painter, const TDesignReport& report);
