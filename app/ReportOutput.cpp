#include "app/ReportOutput.h"
#include "app/ChartOutput.h"
#include "app/DesignPages.h"
#include "app/fMain.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/VersionText.h"
#include "core/CoreTab.h"
#include "core/fCoreForm.h"
#include "data/CvnQuery.h"
#include "data/uDataModule.h"
#include "export/report/ReportPrinter.h"
#include "forms/RadioGroup.h"
#include "forms/ReportWalker.h"
#include "material/MaterialTab.h"
#include "material/fMaterialProperties.h"
#include <QFileInfo>
#include <QHash>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>

namespace {
QString TemperatureText(const TRadioGroup* group)
{
    if (!group || group->ItemIndex() < 0)
        return QString();
    const QVariant value = group->ItemValue(group->ItemIndex());
    return value.isValid() ? QString::number(value.toInt()) : group->ItemText(group->ItemIndex());
}

// The report with the charts its sections name.
struct TGathered {
    TDesignReport report;
    QHash<QString, QPointer<TCvnChart>> charts;
};

void AddSection(TGathered& g, const QString& page, const QTabWidget* tabs, const QWidget* tabPage,
                const QList<TResultFreshness*>& groups, TCvnChart* chart)
{
    const int index = tabs ? tabs->indexOf(const_cast<QWidget*>(tabPage)) : -1;
    if (index < 0 || !tabs->isTabVisible(index))
        return;
    const QString caption = tabs->tabText(index).remove(QLatin1Char('&'));
    QString why;
    const std::optional<TReportSection> section = ReportSectionOf(page, caption, tabPage, groups, chart, &why);
    if (section) {
        g.report.sections.append(*section);
        if (!section->chart.isEmpty())
            g.charts.insert(section->chart, chart);
    } else if (!why.isEmpty()) {
        g.report.leftOut.append(QStringLiteral("%1 – %2: %3").arg(page, caption, why));
    }
}

TGathered Gather(TfrmMain& window, const QString& designName)
{
    TGathered g;
    TDesignReport& r = g.report;
    // The design's name: as given, else the window's design file, else none yet.
    r.design = designName;
    if (r.design.isEmpty() && !window.DesignPath().isEmpty())
        r.design = QFileInfo(window.DesignPath()).fileName();
    if (r.design.isEmpty())
        r.design = QStringLiteral("Unsaved design");
    r.program = QStringLiteral("Corvana");
    const QString version = GetProgramVersionText("%d.%d.%d.%d");
    if (!version.isEmpty())
        r.program += QStringLiteral(" ") + version;
    r.date = QLocale().toString(Now(), QStringLiteral("dd.MM.yyyy HH:mm"));
    if (TDm* dm = Dm()) {
        r.catalogueFile = QFileInfo(dm->DbDestination()).fileName();
        r.catalogueSha256 = FileSha256(dm->DbDestination());
    }
    if (TfrmCore* core = window.CoreForm()) {
        core->BuildHiddenTabs();
        if (const TCoreData* row = core->CalcCore()) {
            QString name = row->name;
            if (row->lowProfile == 1)
                name += QStringLiteral(", low profile");
            if (row->withHole == 1)
                name += QStringLiteral(", with hole");
            r.selection.append({{}, QStringLiteral("Core"), name, {}});
        }
        if (!core->MaterialName().isEmpty())
            r.selection.append({{}, QStringLiteral("Material"), core->MaterialName(), {}});
        const QString t = TemperatureText(core->rgTemperature);
        if (!t.isEmpty())
            r.selection.append({{}, QStringLiteral("Temperature"), t, QString::fromUtf8("°C")});
        for (int i = 0; i < core->pgMain->count(); ++i)
            if (TCoreTab* tab = core->Tab(i))
                AddSection(g, QStringLiteral("Core calculations"), core->pgMain, tab->Page(), tab->ResultGroups(),
                           tab->ActiveChart());
    }
    if (TfrmMaterialProp* material = window.MaterialForm()) {
        for (TMaterialTab* tab : material->Tabs())
            AddSection(g, QStringLiteral("Material properties"), material->pgMain, tab->Page(), tab->ResultGroups(),
                       tab->ActiveChart());
        // The material page's own material where it differs from the core page's.
        const QString name = material->SelectedMaterialName();
        bool differs = !name.isEmpty();
        for (const TReportRow& row : r.selection)
            if (row.label == QLatin1String("Material") && row.value == name)
                differs = false;
        if (differs)
            r.selection.append({{}, QStringLiteral("Material (material page)"), name, {}});
    }
    return g;
}

int Render(const TGathered& g, QCPPainter& painter, QPagedPaintDevice& device)
{
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const auto drawChart = [&g](QPainter& p, const QRectF& area, const QString& name) {
        const QPointer<TCvnChart> chart = g.charts.value(name);
        // The report is drawn with the QCPPainter made here, the only painter the charts draw with.
        if (chart)
            DrawChartOnPaper(static_cast<QCPPainter&>(p), area, chart.data());
    };
    return RenderDesignReport(painter, device, g.report, drawChart);
}
} // namespace

TDesignReport DesignReportOf(TfrmMain& window, const QString& designName)
{
    return Gather(window, designName).report;
}

bool WriteDesignReportPdf(TfrmMain& window, const QString& path, const QString& designName)
{
    const TGathered g = Gather(window, designName);
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("Corvana"));
    writer.setTitle(QStringLiteral("Design report: ") + g.report.design);
    QCPPainter painter;
    if (!painter.begin(&writer))
        return false;
    Render(g, painter, writer);
    return painter.end();
}

int RenderDesignReportOnPrinter(TfrmMain& window, QPrinter* printer, const QString& designName)
{
    const TGathered g = Gather(window, designName);
    QCPPainter painter;
    if (!printer || !painter.begin(printer))
        return 0;
    const int pages = Render(g, painter, *printer);
    painter.end();
    return pages;
}

QString SaveDesignReportPdf(TfrmMain& window, const QString& designName)
{
    TSaveFileRequest request;
    request.owner = &window;
    request.caption = QStringLiteral("Save report as PDF");
    request.filters = QStringList{QStringLiteral("PDF files (*.pdf)")};
    QString path = AskSaveFileName(request);
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    TBusyCursor busy;
    if (!WriteDesignReportPdf(window, path, designName))
        throw ECvnError(QStringLiteral("Cannot write %1").arg(path));
    return path;
}

void PrintDesignReport(TfrmMain& window, const QString& designName)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPrintPreviewDialog preview(&printer, &window);
    preview.setObjectName("dlgReportPrintPreview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window,
                     [&window, designName](QPrinter* p) { RenderDesignReportOnPrinter(window, p, designName); });
    RunModal(preview);
}
