#include "app/ChartOutput.h"
#include "app/ChartSettingsDialog.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "compute/PlatformSeams.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/VersionText.h"
#include "core/fCoreForm.h"
#include "data/CvnQuery.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include "forms/ReportWalker.h"
#include "material/fMaterialProperties.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <numeric>

namespace {
// Holds the one replaceable runner. As a static inside the function it exists from the first call
// on, whatever the order in which other statics are built.
TModalRunner& ModalRunner()
{
    static TModalRunner runner;
    return runner;
}

// "Description|*.ext" -> the Qt form "Description" (the description already names the pattern).
QString QtFilter(const QString& filter) { return filter.section('|', 0, 0); }

// Adds the filter's extension to a name that has none. With "PDF files (*.pdf)|*.pdf" the name
// "loss" becomes "loss.pdf", while "loss.old" already has a suffix and stays as typed.
QString WithExtension(QString path, const QString& filter)
{
    const QString ext = filter.section('|', 1, 1).mid(1); // ".xls"
    if (!ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += ext;
    return path;
}

// Returns the path to write to, or an empty string when the user cancels or declines to replace a
// file.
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

// An empty runner brings back the dialog's own exec().
void SetModalRunner(TModalRunner runner) { ModalRunner() = std::move(runner); }
int RunModal(QDialog& dialog) { return ModalRunner() ? ModalRunner()(dialog) : dialog.exec(); }

namespace {
// A caption as printed: without the mnemonic marker, the trailing colon and surrounding blanks.
QString PlainCaption(QString text)
{
    // "&Frequency :" comes out as "Frequency": the marker goes first, then the outer blanks, then
    // the colon, and the last trim takes the blank that stood before the colon.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString FieldText(const QWidget* field) { return ReportFieldText(field); }

// The tab page of a tab widget that holds w, and that tab's caption; walks outwards from w.
struct TTabOf {
    // Not owned; valid as long as the form's widgets are.
    const QWidget* page = nullptr;
    QString caption;
};
QVector<TTabOf> EnclosingTabs(const QWidget* w)
{
    QVector<TTabOf> tabs; // innermost first
    // Stops at the widget without a parent. Since a match needs both a parent and a grandparent,
    // callers may follow parentWidget() twice from a page found here without checking for null.
    for (const QWidget* child = w; child && child->parentWidget(); child = child->parentWidget()) {
        // A tab widget's page sits in its stacked widget, whose parent is the tab widget.
        const QWidget* stack = child->parentWidget();
        if (const auto* tabWidget = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr)) {
            // indexOf gives -1 for a widget that sits at this depth but is not a page.
            const int index = tabWidget->indexOf(const_cast<QWidget*>(child));
            if (index >= 0)
                tabs.append({child, tabWidget->tabText(index).remove(QLatin1Char('&'))});
        }
    }
    return tabs;
}

// Empty when the group is missing, not visible or has nothing chosen, and the report then has no
// temperature entry.
QString ChosenTemperature(const TRadioGroup* group)
{
    if (!group || !group->isVisible() || group->ItemIndex() < 0)
        return QString();
    // An item with a value prints as a number, so 100 gives "100 °C"; an item without one prints
    // its own text.
    const QVariant value = group->ItemValue(group->ItemIndex());
    return value.isValid() ? QString::number(value.toInt()) + QString::fromUtf8(" °C")
                           : group->ItemText(group->ItemIndex());
}
} // namespace

// Collects the visible inputs of a tab page as caption and value rows, one group for each group
// box that has any. A null page gives an empty list.
QVector<TChartReportGroup> FieldGroupsOf(const QWidget* tabPage)
{
    QVector<TChartReportGroup> groups;
    if (!tabPage)
        return groups;
    // The search goes down through all levels, so a box inside another box gets its own group.
    // isVisibleTo asks whether a box would show if the page did, so the result does not depend on
    // the page being on screen.
    for (const QGroupBox* box : tabPage->findChildren<QGroupBox*>()) {
        // Data-point readers follow the mouse; they say nothing about the design.
        if (!box->isVisibleTo(tabPage) || box->objectName().contains(QLatin1String("Reader")))
            continue;
        TChartReportGroup group;
        group.title = PlainCaption(box->title());
        // A radio group is a single choice and becomes one row, captioned with the box's title.
        // Clearing the group's title afterwards marks it for the gathering step below.
        if (const auto* radio = qobject_cast<const TRadioGroup*>(box)) {
            if (radio->ItemIndex() >= 0)
                group.rows.append({group.title, PlainCaption(radio->ItemText(radio->ItemIndex()))});
            group.title.clear();
        } else {
            // Direct children only: labels in a nested box are met when that box has its turn, and
            // would otherwise be listed twice.
            for (const QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                // The buddy link is what ties a caption to its input; a label without a buddy is
                // passed over.
                const QWidget* field = label->buddy();
                if (!field || !label->isVisibleTo(tabPage) || !field->isVisibleTo(tabPage))
                    continue;
                const QString value = FieldText(field);
                if (!value.isEmpty())
                    group.rows.append({PlainCaption(label->text()), value});
            }
        }
        if (!group.rows.isEmpty())
            groups.append(group);
    }
    // Radio groups standing alone (x-axis, y-axis choices) gather in one group of their own.
    QVector<TChartReportGroup> merged;
    // Takes the rows of the groups without a title and goes last, after the titled groups in their
    // found order.
    TChartReportGroup choices{QStringLiteral("Chart"), {}};
    for (const TChartReportGroup& g : groups) {
        if (g.title.isEmpty())
            choices.rows += g.rows;
        else
            merged.append(g);
    }
    if (!choices.rows.isEmpty())
        merged.append(choices);
    return merged;
}

// Builds the text around a printed chart from the widgets it sits in. Program and date are filled
// even for a null chart; page, tab, selection and groups need a form or tab found above the chart.
TChartReport ChartReportFor(const TCvnChart* chart)
{
    TChartReport report;
    report.program = QStringLiteral("Corvana");
    const QString version = GetProgramVersionText("%d.%d.%d.%d");
    if (!version.isEmpty())
        report.program += QStringLiteral(" ") + version;
    report.date = QLocale().toString(Now(), QStringLiteral("dd.MM.yyyy HH:mm"));
    if (!chart)
        return report;
    const QVector<TTabOf> tabs = EnclosingTabs(chart);
    const TfrmCore* core = nullptr;
    const TfrmMaterialProp* material = nullptr;
    // Ends at the nearest form of either kind, so at most one of the two pointers is set.
    for (const QWidget* w = chart; w && !core && !material; w = w->parentWidget()) {
        core = qobject_cast<const TfrmCore*>(w);
        material = qobject_cast<const TfrmMaterialProp*>(w);
    }
    // The outermost tab is the page's tab, an inner one (the non-sinusoidal tab's charts) is added to it.
    const TTabOf* pageTab = nullptr;
    // The page's tab is known by its tab widget being the form's pgMain. pageTab points into tabs,
    // which therefore must not change while it is in use.
    for (const TTabOf& tab : tabs) {
        if ((core && tab.page->parentWidget()->parentWidget() == core->pgMain) ||
            (material && tab.page->parentWidget()->parentWidget() == material->pgMain))
            pageTab = &tab;
    }
    if (pageTab) {
        report.tab = pageTab->caption;
        // Adds tabs that lie inside the page's tab, giving "Outer / Inner"; isAncestorOf keeps out
        // any tab widget that encloses the form itself.
        for (const TTabOf& tab : tabs)
            if (&tab != pageTab && pageTab->page->isAncestorOf(tab.page))
                report.tab += QStringLiteral(" / ") + tab.caption;
    }
    if (core) {
        report.page = QStringLiteral("Core calculations");
        // Only what the strip offers on this tab: the choke advisor works on the whole catalogue.
        const TCoreData* row = core->dblkcbbCore->isHidden() ? nullptr : core->CalcCore();
        // The row is null when the core box is hidden, and the report then names no core.
        if (row) {
            QString name = row->name;
            if (row->lowProfile == 1)
                name += QStringLiteral(", low profile");
            if (row->withHole == 1)
                name += QStringLiteral(", with hole");
            report.selection.append({QStringLiteral("Core"), name});
        }
        if (!core->dblkcbbMaterial->isHidden() && !core->MaterialName().isEmpty())
            report.selection.append({QStringLiteral("Material"), core->MaterialName()});
        const QString t = ChosenTemperature(core->rgTemperature);
        if (!t.isEmpty())
            report.selection.append({QStringLiteral("Temperature"), t});
    } else if (material) {
        report.page = QStringLiteral("Material properties");
        if (!material->SelectedMaterialName().isEmpty())
            report.selection.append({QStringLiteral("Material"), material->SelectedMaterialName()});
        const QString t = ChosenTemperature(material->rgTemperature);
        if (!t.isEmpty())
            report.selection.append({QStringLiteral("Temperature"), t});
    }
    // The groups come from the whole outer page, so inputs beside an inner tab widget are included
    // too.
    if (pageTab)
        report.groups = FieldGroupsOf(pageTab->page);
    return report;
}

namespace {
// Logical width of a printed page: sizes below are in these units whatever the device.
constexpr double PageUnits = 760;

// Sizes are in pixels and not points, so that the painter's scale alone decides how large the text
// gets. Qt needs a pixel size above zero, hence the lower bound; 11.5 rounds to 12.
QFont PageFont(double pixels, bool bold = false)
{
    QFont f;
    f.setPixelSize(qMax(1, qRound(pixels)));
    f.setBold(bold);
    return f;
}

// Paints the chart in the colours of a white page and restores its screen colours afterwards.
class TPaperColours
{
public:
    // Whether the chart had a palette of its own must be noted before setPalette below, which sets
    // that same attribute.
    explicit TPaperColours(TCvnChart* chart) : FChart(chart), FHadOwn(chart->testAttribute(Qt::WA_SetPalette))
    {
        FOld = chart->palette();
        QPalette paper = FOld;
        // The chart may be inactive or disabled while a dialog is open, so the three colour groups
        // get the same paper colours.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            paper.setColor(g, QPalette::Base, Qt::white);
            paper.setColor(g, QPalette::Text, Qt::black);
            paper.setColor(g, QPalette::Button, QColor(240, 240, 240));
        }
        chart->setPalette(paper);
    }
    // A chart without a palette of its own gets an empty one, which lets it inherit again. Giving
    // it FOld would pin today's colours and a later change of look would pass it by.
    ~TPaperColours() { FChart->setPalette(FHadOwn ? FOld : QPalette()); }

private:
    // Not owned; the chart has to outlive this object.
    TCvnChart* FChart;
    bool FHadOwn;
    QPalette FOld;
};

const QColor ReportGrey(90, 90, 90);

// Draws the report's header (page and tab, the selection, the tab's groups side by side) from the top of a page
// in page units; returns its height.
double DrawReportHeader(QCPPainter& painter, const TChartReport& report)
{
    double y = 0;
    painter.setPen(Qt::black);
    painter.setFont(PageFont(17, true));
    QString heading = report.page;
    if (!report.tab.isEmpty())
        heading += (heading.isEmpty() ? QString() : QString::fromUtf8(" – ")) + report.tab;
    painter.drawText(QRectF(0, y, PageUnits, 24), Qt::AlignLeft | Qt::AlignVCenter, heading);
    y += 26;
    if (!report.selection.isEmpty()) {
        painter.setFont(PageFont(12));
        double x = 0;
        for (const TChartReportRow& row : report.selection) {
            const QString text = row.caption + QStringLiteral(": ");
            painter.setFont(PageFont(12));
            painter.setPen(ReportGrey);
            painter.drawText(QPointF(x, y + 13), text);
            x += painter.fontMetrics().horizontalAdvance(text);
            painter.setFont(PageFont(12, true));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x, y + 13), row.value);
            x += painter.fontMetrics().horizontalAdvance(row.value) + 28;
        }
        y += 22;
    }
    if (!report.groups.isEmpty()) {
        y += 4;
        const int perRow = qMin(4, int(report.groups.size()));
        const double gap = 16;
        const double columnWidth = (PageUnits - gap * (perRow - 1)) / perRow;
        const double line = 15;
        for (int first = 0; first < report.groups.size(); first += perRow) {
            double rowsHeight = 0;
            for (int i = first; i < qMin(int(report.groups.size()), first + perRow); ++i) {
                const TChartReportGroup& group = report.groups[i];
                const double x = (i - first) * (columnWidth + gap);
                double gy = y;
                painter.setFont(PageFont(11.5, true));
                painter.setPen(Qt::black);
                painter.drawText(QRectF(x, gy, columnWidth, line), Qt::AlignLeft | Qt::AlignVCenter, group.title);
                gy += line + 1;
                painter.setPen(QPen(QColor(170, 170, 170), 0.6));
                painter.drawLine(QPointF(x, gy - 1), QPointF(x + columnWidth, gy - 1));
                painter.setFont(PageFont(11));
                for (const TChartReportRow& row : group.rows) {
                    // The value takes the room it needs (up to three quarters of the column: "0.8 (AWG 20)"
                    // lost its diameter in a fixed 45 %), the caption the rest.
                    const double valueWidth = qMin(painter.fontMetrics().horizontalAdvance(row.value) + 2.0,
                                                   qMax(columnWidth * 0.45, columnWidth * 0.75));
                    const double captionWidth = columnWidth - valueWidth;
                    painter.setPen(ReportGrey);
                    painter.drawText(QRectF(x, gy, captionWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                                     painter.fontMetrics().elidedText(row.caption, Qt::ElideRight,
                                                                      int(captionWidth) - 4));
                    painter.setPen(Qt::black);
                    painter.drawText(QRectF(x + captionWidth, gy, valueWidth, line),
                                     Qt::AlignRight | Qt::AlignVCenter,
                                     painter.fontMetrics().elidedText(row.value, Qt::ElideRight, int(valueWidth)));
                    gy += line;
                }
                rowsHeight = qMax(rowsHeight, gy - y);
            }
            y += rowsHeight + 10;
        }
    }
    return y;
}

// Draws the footer (program and date) at the bottom of a page `height` units tall; returns where it is.
QRectF DrawReportFooter(QCPPainter& painter, const TChartReport& report, double height)
{
    const double footerHeight = 18;
    const QRectF footer(0, height - footerHeight, PageUnits, footerHeight);
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    painter.drawLine(footer.topLeft(), footer.topRight());
    painter.setFont(PageFont(10));
    painter.setPen(ReportGrey);
    // Moved down by 2 units to keep the text off the rule drawn at the footer's top.
    painter.drawText(footer.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, report.program);
    painter.drawText(footer.adjusted(0, 2, 0, 0), Qt::AlignRight | Qt::AlignVCenter, report.date);
    return footer;
}
} // namespace

void DrawChartOnPaper(QCPPainter& painter, const QRectF& area, TCvnChart* chart)
{
    if (!chart)
        return;
    TPaperColours paper(chart);
    painter.save();
    painter.translate(area.topLeft());
    // Laid out for the area: the legend arranged in the room the page gives it.
    chart->RenderTo(&painter, QSize(int(area.width()), int(area.height())));
    painter.restore();
}

TChartPageLayout RenderChartPage(QCPPainter& painter, const QRectF& page, TCvnChart* chart,
                                 const TChartReport& report)
{
    TChartPageLayout layout;
    if (page.width() <= 0 || page.height() <= 0)
        return layout;
    const double unit = page.width() / PageUnits;
    const double height = page.height() / unit;
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(unit, unit);
    const auto toPage = [&](const QRectF& r) {
        return QRectF(page.left() + r.left() * unit, page.top() + r.top() * unit, r.width() * unit,
                      r.height() * unit);
    };
    double y = DrawReportHeader(painter, report);
    layout.header = toPage(QRectF(0, 0, PageUnits, y));
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    painter.drawLine(QPointF(0, y + 2), QPointF(PageUnits, y + 2));
    y += 10;

    const QRectF footer = DrawReportFooter(painter, report, height);
    layout.footer = toPage(footer);

    // The chart across the full width, as tall as a 4:3 picture or as the page leaves room for.
    const double available = footer.top() - 8 - y;
    const double chartHeight = qMin(PageUnits * 0.75, available);
    if (chart && chartHeight > 40) {
        const QRectF area(0, y, PageUnits, chartHeight);
        DrawChartOnPaper(painter, area, chart);
        layout.chart = toPage(area);
    }
    painter.restore();
    return layout;
}

namespace {
// A table cell as printed: numbers to four significant digits, the rest as it stands.
QString PrintedCell(const QVariant& value)
{
    // Only doubles are shortened; whole numbers and texts keep QVariant's own text.
    if (value.typeId() != QMetaType::Double)
        return value.toString();
    const double v = value.toDouble();
    return QLocale().toString(v, 'f', SignificantDecimals(v, 4));
}

// The fonts and measures of a printed table, in page units.
const double TablePad = 6, TableLine = 12;
QFont TableHeaderFont() { return PageFont(8, true); }
QFont TableCellFont() { return PageFont(8); }

// A table as printed: its cells as text and its column widths, worked out once for all its pages.
struct TPrintedTable {
    // Printed over the columns in order; widths has one entry per column and decides how many are
    // drawn.
    QStringList headers;
    QVector<QStringList> rows;
    QVector<double> widths;
};

// Columns as wide as their widest cell or header word. When the page is too narrow for them all, the narrow
// ones (the numbers) keep their width and the wide ones (names, reasons) share the rest, cut short.
TPrintedTable PrintedTable(QPainter& painter, const TDataTable& table)
{
    // The painter serves only to measure text here. Fonts are set in pixels and font metrics
    // ignore the painter's scale, so the widths come out in page units.
    TPrintedTable printed;
    printed.headers = table.headers;
    const int columns = table.ColumnCount();
    printed.widths.fill(0.0, columns);
    QVector<double>& widths = printed.widths;
    painter.save();
    painter.setFont(TableHeaderFont());
    // Headers wrap at blanks, so a column needs room for the longest word only: "Bs margin [%]"
    // asks for the width of "margin".
    for (int c = 0; c < columns && c < table.headers.size(); ++c)
        for (const QString& word : table.headers[c].split(u' ', Qt::SkipEmptyParts))
            widths[c] = qMax(widths[c], painter.fontMetrics().horizontalAdvance(word) + TablePad);
    painter.setFont(TableCellFont());
    for (const QVector<QVariant>& row : table.rows) {
        QStringList cells;
        // widths is indexed by the cell's position, so a row must not have more cells than
        // ColumnCount(); a shorter one is allowed and prints blanks at its end.
        for (int c = 0; c < row.size(); ++c) {
            cells << PrintedCell(row[c]);
            widths[c] = qMax(widths[c], painter.fontMetrics().horizontalAdvance(cells.last()) + TablePad);
        }
        printed.rows << cells;
    }
    painter.restore();
    QVector<int> byWidth(columns);
    std::iota(byWidth.begin(), byWidth.end(), 0);
    // Orders column numbers, not the columns themselves, so the table keeps its layout; equal
    // widths stay in table order.
    std::stable_sort(byWidth.begin(), byWidth.end(), [&](int a, int b) { return widths[a] < widths[b]; });
    double left = PageUnits;
    for (int i = 0; i < columns; ++i) {
        const int c = byWidth[i];
        // Going from narrow to wide, a column gets at most an equal share of what is left. Widths
        // 100, 300 and 600 on 760 units: 100 is below 253, 300 is below 330, and the last is cut
        // to the remaining 360. If the columns fit together, none is cut.
        widths[c] = qMin(widths[c], left / (columns - i));
        left -= widths[c];
    }
    return printed;
}

// Draws the rows of a table from `first` on, as many as fit, below the report's header on a page; returns the
// first row left for the next page.
int RenderTablePage(QCPPainter& painter, const QRectF& page, const TPrintedTable& table, int first,
                    const TChartReport& report)
{
    // Reporting the row count as the next row tells the caller that nothing is left, which ends
    // its loop on an unusable page too.
    if (page.width() <= 0 || page.height() <= 0 || first >= table.rows.size())
        return int(table.rows.size());
    const double unit = page.width() / PageUnits;
    const double height = page.height() / unit;
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(unit, unit);
    double y = DrawReportHeader(painter, report);
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    painter.drawLine(QPointF(0, y + 2), QPointF(PageUnits, y + 2));
    y += 10;
    const QRectF footer = DrawReportFooter(painter, report, height);

    const auto drawRow = [&](const QStringList& cells, double rowTop, double rowHeight, int flags) {
        double x = 0;
        for (int c = 0; c < table.widths.size(); ++c) {
            const QString text = c < cells.size() ? cells[c] : QString();
            // Half the padding stays free on the right, so neighbouring texts do not touch.
            const QRectF cell(x, rowTop, table.widths[c] - TablePad / 2, rowHeight);
            // Headers may break into lines; body cells stay on one line and are cut with an
            // ellipsis.
            if (flags & Qt::TextWordWrap)
                painter.drawText(cell, flags, text);
            else
                painter.drawText(cell, flags, painter.fontMetrics().elidedText(text, Qt::ElideRight, int(cell.width())));
            x += table.widths[c];
        }
    };
    // Headers over up to three lines ("Bs" above "margin" above "[%]").
    painter.setFont(TableHeaderFont());
    painter.setPen(Qt::black);
    drawRow(table.headers, y, 3 * TableLine, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap);
    y += 3 * TableLine + 2;
    painter.setPen(QPen(QColor(170, 170, 170), 0.6));
    painter.drawLine(QPointF(0, y - 1), QPointF(PageUnits, y - 1));
    painter.setFont(TableCellFont());
    painter.setPen(Qt::black);
    int row = first;
    // A row is drawn only if it fits whole above the footer, with 4 units to spare. If none fits,
    // first comes back unchanged, and the caller must take that as the sign to stop.
    for (; row < table.rows.size() && y + TableLine <= footer.top() - 4; ++row, y += TableLine)
        drawRow(table.rows[row], y, TableLine, Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
    return row;
}
} // namespace

void RenderChartOnPrinter(TCvnChart* chart, QPrinter* printer)
{
    QCPPainter painter(printer);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const TChartReport report = ChartReportFor(chart);
    RenderChartPage(painter, QRectF(painter.viewport()), chart, report);
    // A chart drawn from a table (the choke advisor's ranking) prints the table on the pages after it.
    if (!chart || !chart->PrintTable())
        return;
    const TPrintedTable table = PrintedTable(painter, chart->PrintTable()());
    for (int row = 0; row < table.rows.size();) {
        printer->newPage();
        const int next = RenderTablePage(painter, QRectF(painter.viewport()), table, row, report);
        if (next <= row)
            break; // not one row fits the page
        row = next;
    }
}

void PrintChart(QWidget* owner, TCvnChart* chart)
{
    if (!chart) {
        ShowMessageDialog(owner, "You must select graph!", "Warning", 0x30);
        return;
    }
    TBusyCursor busy;
    // Declared before the preview, which keeps a pointer to it, so it is destroyed after it.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName("dlgPrintPreview");
    // The preview emits this whenever it needs its pages, also after a change of paper or
    // orientation. With the chart as context object the connection ends if the chart is destroyed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, chart,
                     [chart](QPrinter* p) { RenderChartOnPrinter(chart, p); });
    RunModal(preview);
}

void ClearChart(TCvnChart* chart)
{
    if (!chart)
        return;
    chart->ClearSeries();
    // Removing the series does not repaint by itself; the replot makes the chart appear empty.
    chart->replot();
}

void CopyChart(TCvnChart* chart)
{
    if (!chart)
        return;
    const QImage picture = chart->toPixmap(chart->width(), chart->height()).toImage();
    const TClipboard& clipboard = Clipboard();
    // The picture with the chart's data beside it as tab-separated text (the text export's table): pasted into a
    // spreadsheet or an editor it gives the numbers, into a picture editor the picture.
    if (clipboard.setImageAndText)
        clipboard.setImageAndText(picture, ChartDataText(chart));
    else if (clipboard.setImage)
        clipboard.setImage(picture);
}

QString ChartDataText(const TCvnChart* chart)
{
    return chart ? DataTableText(SeriesDataTable(ChartSeriesData(chart), TExportFormat::efText)) : QString();
}

void EditChartSettings(QWidget* owner, TCvnChart* chart)
{
    if (!chart)
        return;
    TChartSettingsDialog dialog(chart, owner);
    RunModal(dialog);
}

// The text before the bar is shown in the dialog and the pattern after it supplies the default
// extension, so both halves are needed for AskFile.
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

// Copies the chart's series into the form the export functions take, points split into x and y
// lists of equal length. A null chart gives an empty list.
QVector<TSeriesData> ChartSeriesData(const TCvnChart* chart)
{
    QVector<TSeriesData> result;
    if (!chart)
        return result;
    for (const TChartSeriesData& s : chart->SeriesData()) {
        TSeriesData d;
        d.title = s.title;
        d.xTitle = chart->AxisTitle(TChartAxis::caBottom);
        // A series takes its y title from the axis it is plotted against, so curves on the right
        // axis carry the right title.
        d.yTitle = chart->AxisTitle(s.onRightAxis ? TChartAxis::caRight : TChartAxis::caLeft);
        for (const QPointF& p : s.points) {
            d.x << p.x();
            d.y << p.y();
        }
        result << d;
    }
    return result;
}

// Returns the path written, or an empty string for a null chart, a cancelled dialog or a failed
// export; the caller cannot tell these apart.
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
    // A chart that offers a table exports it in place of its plotted points.
    if (chart && chart->ExportTable())
        return ExportDataTable(format, path, chart->ExportTable()());
    return ExportSeriesData(format, path, ChartSeriesData(chart));
}

bool SaveChartPdf(TCvnChart* chart, const QString& path)
{
    // The PDF picture is the printed page: an A4 sheet with the report around the chart.
    QPdfWriter writer(path);
    // Set before painting begins, because the painter's viewport follows from resolution, page
    // size and margins: 180 mm at 96 dpi is about 680 units wide, which RenderChartPage scales to
    // its 760.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("Corvana"));
    QCPPainter painter;
    // Fails when the file cannot be opened for writing.
    if (!painter.begin(&writer))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // One page only; the table pages belong to RenderChartOnPrinter.
    RenderChartPage(painter, QRectF(painter.viewport()), chart, ChartReportFor(chart));
    return painter.end();
}

// Returns the path written, or an empty string for a null chart or a cancelled dialog. A failed
// write throws ECvnError, so callers have to be ready for that.
QString SaveChartPicture(QWidget* owner, TCvnChart* chart, bool pdf)
{
    if (!chart)
        return QString();
    const QString filter = pdf ? "PDF files (*.pdf)|*.pdf" : "PNG pictures (*.png)|*.png";
    const QString path = AskFile(owner, filter, "Save chart as picture");
    if (path.isEmpty())
        return QString();
    TBusyCursor busy;
    // The PDF is the report page on white, the PNG just the chart at its screen size.
    const bool ok = pdf ? SaveChartPdf(chart, path) : chart->savePng(path, chart->width(), chart->height());
    if (!ok)
        throw ECvnError(QString("Cannot write %1").arg(path));
    return path;
}
