#include "export/report/ReportPrinter.h"
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {
// Logical width of a page: every size below is in these units whatever the device's resolution.
constexpr double PageUnits = 760;
constexpr double Line = 17;          // one table row of one line (11.5-unit text: 7.7 pt on A4)
constexpr double FooterHeight = 20;
constexpr double TableGap = 20;      // between the inputs and the results table
constexpr double ChartAspect = 0.56; // chart height / width
const QColor Grey(90, 90, 90);
const QColor Rule(150, 150, 150);
const QColor Shade(236, 238, 242);

QFont PageFont(double pixels, bool bold = false, bool italic = false)
{
    QFont f;
    f.setPixelSize(qMax(1, qRound(pixels)));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont MonoFont(double pixels)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(qMax(1, qRound(pixels)));
    return f;
}

// Widths of a table's columns (label, value, unit) within its width.
struct TColumns {
    double label, value, unit;
};
TColumns ColumnsOf(double width) { return {width * 0.52, width * 0.32, width * 0.16}; }

// Lays the report out page by page; with paint set it draws, otherwise it only counts the pages.
class TReportLayout
{
public:
    TReportLayout(QPainter& painter, QPagedPaintDevice* device, const TDesignReport& report,
                  const TReportChartPainter& chartPainter, int pageCount)
        : FPainter(painter), FDevice(device), FReport(report), FChartPainter(chartPainter), FPageCount(pageCount)
    {
    }

    int Run()
    {
        const QRectF viewport(FPainter.viewport());
        FUnit = viewport.width() / PageUnits;
        FBottom = viewport.height() / FUnit - FooterHeight - 8;
        FPainter.save();
        FPainter.scale(FUnit, FUnit);
        BeginPage();
        TitleBlock();
        for (const TReportSection& section : FReport.sections)
            Section(section);
        EndPage();
        FPainter.restore();
        return FPage;
    }

private:
    bool Painting() const { return FDevice != nullptr; }

    void BeginPage()
    {
        ++FPage;
        FY = 0;
    }
    void EndPage() { Footer(); }
    void NewPage()
    {
        EndPage();
        if (Painting())
            FDevice->newPage();
        BeginPage();
    }
    // Starts a new page unless height fits below the current position.
    void Need(double height)
    {
        if (FY + height > FBottom && FY > 0)
            NewPage();
    }

    void Text(const QRectF& r, int flags, const QString& text, const QFont& font, const QColor& colour = Qt::black)
    {
        if (!Painting())
            return;
        FPainter.setFont(font);
        FPainter.setPen(colour);
        FPainter.drawText(r, flags, text);
    }
    void HLine(double y, double x0 = 0, double x1 = PageUnits, const QColor& colour = Rule, double width = 0.7)
    {
        if (!Painting())
            return;
        FPainter.setPen(QPen(colour, width));
        FPainter.drawLine(QPointF(x0, y), QPointF(x1, y));
    }
    void Fill(const QRectF& r, const QColor& colour)
    {
        if (Painting())
            FPainter.fillRect(r, colour);
    }
    double Advance(const QString& text, const QFont& font) const
    {
        return QFontMetricsF(font, FPainter.device()).horizontalAdvance(text);
    }

    void Footer()
    {
        const QRectF footer(0, FBottom + 8, PageUnits, FooterHeight);
        HLine(footer.top());
        const QFont font = PageFont(9.5);
        QString left = FReport.program;
        if (!FReport.catalogueFile.isEmpty())
            left += QStringLiteral(" · catalogue ") + FReport.catalogueFile;
        Text(footer.adjusted(0, 3, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, left, font, Grey);
        Text(footer.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter,
             FReport.design + QStringLiteral(" · ") + FReport.date, font, Grey);
        Text(footer.adjusted(0, 3, 0, 0), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Page %1 of %2").arg(FPage).arg(FPageCount > 0 ? FPageCount : FPage), font, Grey);
    }

    // The title block: a framed grid of the design's identity, as a drawing's title block.
    void TitleBlock()
    {
        Text(QRectF(0, 0, PageUnits, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Design report"),
             PageFont(20, true));
        FY = 34;
        QVector<TReportRow> rows;
        rows.append({{}, QStringLiteral("Design"), FReport.design, {}});
        rows += FReport.selection;
        rows.append({{}, QStringLiteral("Program"), FReport.program, {}});
        rows.append({{}, QStringLiteral("Date"), FReport.date, {}});
        rows.append({{}, QStringLiteral("Catalogue"), FReport.catalogueFile, {}});
        const double cellHeight = 30;
        const double half = PageUnits / 2;
        const int lines = int((rows.size() + 1) / 2);
        const double top = FY;
        for (int i = 0; i < rows.size(); ++i) {
            const QRectF cell((i % 2) * half, top + (i / 2) * cellHeight, half, cellHeight);
            Text(cell.adjusted(6, 2, -6, 0), Qt::AlignLeft | Qt::AlignTop, rows[i].label, PageFont(9), Grey);
            QString value = rows[i].value;
            if (!rows[i].unit.isEmpty())
                value += QLatin1Char(' ') + rows[i].unit;
            const QFont font = PageFont(12.5, true);
            if (Painting())
                FPainter.setFont(font);
            Text(cell.adjusted(6, 12, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetricsF(font, FPainter.device()).elidedText(value, Qt::ElideMiddle, half - 12), font);
        }
        // The catalogue's hash spans the width: the full 64 digits identify the file the numbers come from.
        const double hashTop = top + lines * cellHeight;
        Text(QRectF(6, hashTop + 2, PageUnits - 12, 10), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Catalogue SHA-256"), PageFont(9), Grey);
        Text(QRectF(6, hashTop + 12, PageUnits - 12, 16), Qt::AlignLeft | Qt::AlignVCenter,
             FReport.catalogueSha256.isEmpty() ? QStringLiteral("(catalogue file not readable)")
                                               : FReport.catalogueSha256,
             MonoFont(11));
        const double bottom = hashTop + cellHeight;
        if (Painting()) {
            FPainter.setPen(QPen(Qt::black, 1.2));
            FPainter.setBrush(Qt::NoBrush);
            FPainter.drawRect(QRectF(0, top, PageUnits, bottom - top));
            FPainter.setPen(QPen(Rule, 0.7));
            for (int l = 1; l <= lines; ++l)
                FPainter.drawLine(QPointF(0, top + l * cellHeight), QPointF(PageUnits, top + l * cellHeight));
            FPainter.drawLine(QPointF(half, top), QPointF(half, hashTop));
        }
        FY = bottom + 14;
        if (!FReport.leftOut.isEmpty()) {
            // One paragraph: the tabs and why, as many lines as it takes.
            const QFont font = PageFont(10);
            const QString text = QStringLiteral("Not in this report: ") + FReport.leftOut.join(QStringLiteral("; ")) +
                                 QLatin1Char('.');
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
            const double height =
                QFontMetricsF(font, FPainter.device()).boundingRect(QRectF(0, 0, PageUnits, 1e4), flags, text).height();
            Need(height);
            Text(QRectF(0, FY, PageUnits, height + 2), flags, text, font, Grey);
            FY += height + 12;
        }
        if (FReport.sections.isEmpty()) {
            Text(QRectF(0, FY, PageUnits, 2 * Line), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("No tab has been calculated: the report holds no results."), PageFont(11, false, true));
            FY += 2 * Line;
        }
    }

    // How many lines a cell's text takes in width (one or two: longer texts are cut at the second line's end).
    int LinesOf(const QString& text, double width, const QFont& font) const
    {
        return Advance(text, font) > width - 4 ? 2 : 1;
    }
    double RowHeight(const TReportRow* row, const TColumns& c, const QFont& font) const
    {
        if (!row)
            return Line;
        const int lines = qMax(LinesOf(row->label, c.label, font), LinesOf(row->value, c.value, font));
        return lines * Line;
    }
    void Cell(const QRectF& r, int align, const QString& text, const QFont& font, const QColor& colour)
    {
        if (!Painting())
            return;
        FPainter.setFont(font);
        FPainter.setPen(colour);
        const QRectF inner = r.adjusted(3, 0, -3, 0);
        if (Advance(text, font) <= inner.width()) {
            FPainter.drawText(inner, align | Qt::AlignVCenter, text);
            return;
        }
        // Two lines, the break at a blank where there is one; what is still too long is elided.
        const QFontMetricsF metrics(font, FPainter.device());
        int cut = int(text.size());
        while (cut > 0 && metrics.horizontalAdvance(text.left(cut)) > inner.width())
            --cut;
        const int blank = int(text.lastIndexOf(QLatin1Char(' '), cut));
        if (blank > 0)
            cut = blank;
        const QString first = text.left(qMax(cut, 1));
        const QString second = metrics.elidedText(text.mid(qMax(cut, 1)).trimmed(), Qt::ElideRight, inner.width());
        FPainter.drawText(QRectF(inner.left(), inner.top(), inner.width(), Line), align | Qt::AlignVCenter, first);
        FPainter.drawText(QRectF(inner.left(), inner.top() + Line, inner.width(), Line), align | Qt::AlignVCenter,
                          second);
    }
    void TableHeader(double x, double width, const QString& title)
    {
        const TColumns c = ColumnsOf(width);
        Fill(QRectF(x, FY, width, Line + 2), Shade);
        const QFont font = PageFont(11.5, true);
        Cell(QRectF(x, FY + 1, c.label, Line), Qt::AlignLeft, title, font, Qt::black);
        Cell(QRectF(x + c.label, FY + 1, c.value, Line), Qt::AlignRight, QStringLiteral("Value"), font, Qt::black);
        Cell(QRectF(x + c.label + c.value, FY + 1, c.unit, Line), Qt::AlignLeft, QStringLiteral("Unit"), font,
             Qt::black);
        HLine(FY + Line + 2, x, x + width, Qt::black, 0.8);
    }
    void TableRow(double x, double width, const TReportRow& row, double height)
    {
        const TColumns c = ColumnsOf(width);
        const QFont font = PageFont(11.5);
        Cell(QRectF(x, FY, c.label, height), Qt::AlignLeft, row.label, font, Grey);
        Cell(QRectF(x + c.label, FY, c.value, height), Qt::AlignRight, row.value, font, Qt::black);
        Cell(QRectF(x + c.label + c.value, FY, c.unit, height), Qt::AlignLeft, row.unit, font, Qt::black);
        HLine(FY + height, x, x + width, QColor(210, 210, 210), 0.5);
    }

    void SectionHeading(const TReportSection& section, bool continued)
    {
        QString heading = section.page + QString::fromUtf8(" – ") + section.tab;
        if (continued)
            heading += QStringLiteral(" (continued)");
        Text(QRectF(0, FY, PageUnits, 22), Qt::AlignLeft | Qt::AlignVCenter, heading, PageFont(14, true));
        HLine(FY + 22, 0, PageUnits, Qt::black, 1.2);
        FY += 28;
    }

    // A table's lines: each group's name above its rows (the DC-bias tab has an L among its inputs and one
    // among its plot data).
    struct TItem {
        bool heading = false;
        TReportRow row;
    };
    static QVector<TItem> ItemsOf(const QVector<TReportRow>& rows)
    {
        QVector<TItem> items;
        QString group;
        for (const TReportRow& row : rows) {
            if (row.group != group && !row.group.isEmpty())
                items.append(TItem{true, TReportRow{QString(), row.group, QString(), QString()}});
            group = row.group;
            items.append(TItem{false, row});
        }
        return items;
    }
    double ItemHeight(const TItem* item, const TColumns& c, const QFont& font) const
    {
        return item && !item->heading ? RowHeight(&item->row, c, font) : Line;
    }
    void Item(double x, double width, const TItem& item, double height)
    {
        if (!item.heading) {
            TableRow(x, width, item.row, height);
            return;
        }
        Cell(QRectF(x, FY, width, Line), Qt::AlignLeft, item.row.label, PageFont(11, true, true), Qt::black);
    }

    void Section(const TReportSection& section)
    {
        const double width = (PageUnits - TableGap) / 2;
        const QFont font = PageFont(11.5);
        const TColumns c = ColumnsOf(width);
        const QVector<TItem> inputs = ItemsOf(section.inputs);
        const QVector<TItem> results = ItemsOf(section.results);
        const qsizetype rows = qMax(inputs.size(), results.size());
        const auto rowHeight = [&](qsizetype i) {
            return qMax(ItemHeight(i < inputs.size() ? &inputs[i] : nullptr, c, font),
                        ItemHeight(i < results.size() ? &results[i] : nullptr, c, font));
        };
        double tablesHeight = Line + 4;
        for (qsizetype i = 0; i < rows; ++i)
            tablesHeight += rowHeight(i);
        const double noteHeight = section.note.isEmpty() ? 0 : Line + 2;
        const double chartHeight = section.chart.isEmpty() ? 0 : PageUnits * ChartAspect + 12;
        // The whole section on one page where it fits there; otherwise at least its heading with the first rows.
        const double whole = 28 + noteHeight + tablesHeight + chartHeight + 16;
        Need(whole <= FBottom ? whole : 28 + noteHeight + Line + 4 + rowHeight(0));
        SectionHeading(section, false);
        if (!section.note.isEmpty()) {
            Text(QRectF(0, FY, PageUnits, Line), Qt::AlignLeft | Qt::AlignVCenter, section.note,
                 PageFont(10, false, true), Grey);
            FY += noteHeight;
        }
        const auto headers = [&] {
            TableHeader(0, width, QStringLiteral("Inputs"));
            TableHeader(width + TableGap, width, QStringLiteral("Results"));
            FY += Line + 4;
        };
        headers();
        for (qsizetype i = 0; i < rows; ++i) {
            const double h = rowHeight(i);
            if (FY + h > FBottom) {
                NewPage();
                SectionHeading(section, true);
                headers();
            }
            if (i < inputs.size())
                Item(0, width, inputs[i], h);
            if (i < results.size())
                Item(width + TableGap, width, results[i], h);
            FY += h;
        }
        if (!section.chart.isEmpty()) {
            FY += 12;
            const double h = PageUnits * ChartAspect;
            if (FY + h > FBottom) {
                NewPage();
                SectionHeading(section, true);
            }
            if (Painting() && FChartPainter) {
                FPainter.save();
                FChartPainter(FPainter, QRectF(0, FY, PageUnits, h), section.chart);
                FPainter.restore();
            }
            FY += h;
        }
        FY += 16;
    }

    QPainter& FPainter;
    QPagedPaintDevice* FDevice;
    const TDesignReport& FReport;
    const TReportChartPainter& FChartPainter;
    int FPageCount;
    double FUnit = 1;
    double FBottom = 0;
    double FY = 0;
    int FPage = 0;
};
} // namespace

int DesignReportPageCount(QPainter& painter, const TDesignReport& report)
{
    const TReportChartPainter none;
    return TReportLayout(painter, nullptr, report, none, 0).Run();
}

int RenderDesignReport(QPainter& painter, QPagedPaintDevice& device, const TDesignReport& report,
                       const TReportChartPainter& chartPainter)
{
    const int pages = DesignReportPageCount(painter, report);
    return TReportLayout(painter, &device, report, chartPainter, pages).Run();
}
