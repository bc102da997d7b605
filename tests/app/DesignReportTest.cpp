// The design report of the window: its model read from the pages, the PDF it writes and its print-out, read
// back by an independent reader (poppler's pdfinfo and pdftotext).
#include "ShownCorvana.h"
#include "app/ChartOutput.h"
#include "app/ReportOutput.h"
#include "compute/PlatformSeams.h"
#include "controls/QelNumEdit.h"
#include "core/CoreTab.h"
#include "core/fCoreForm.h"
#include "core/tsDCBias.h"
#include "core/tsWireCalc.h"
#include "data/uDataModule.h"
#include "export/report/ReportPrinter.h"
#include "forms/DesignBinding.h"
#include "forms/MessageDialogs.h"
#include "forms/uApplicationStyle.h"
#include "material/fMaterialProperties.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

const TReportSection* SectionNamed(const TDesignReport& report, const QString& tab)
{
    for (const TReportSection& s : report.sections)
        if (s.tab == tab)
            return &s;
    return nullptr;
}

const TReportRow* RowLabelled(const QVector<TReportRow>& rows, const QString& group, const QString& label)
{
    for (const TReportRow& r : rows)
        if (r.group == group && r.label == label)
            return &r;
    return nullptr;
}

class DesignReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return int(mrOk);
        });
        SetSaveFileDialog([this](TSaveFileRequest& r) {
            Filters << r.filters;
            return NextFile;
        });
        SetModalRunner([this](QDialog& d) { return Modal ? Modal(d) : int(QDialog::Rejected); });
        ASSERT_NO_FATAL_FAILURE(Corvana.Start());
        Window = Corvana.window;
        Core = Window->CoreForm();
        ASSERT_NE(Core, nullptr);
    }
    void TearDown() override
    {
        Corvana.Stop();
        SetMessagePresenter(nullptr);
        SetSaveFileDialog(nullptr);
        SetModalRunner(nullptr);
    }
    // Designs a choke on the DC-bias tab and its winding on the wire tab, as the user does.
    void CalculateBiasAndWire()
    {
        Window->ShowCoreTab(TfrmCore::ctDCBias);
        ASSERT_NO_FATAL_FAILURE(ChooseCore(QStringLiteral("E 30/15/7")));
        TDCBiasTab* bias = Core->DCBias();
        bias->neBiasL->SetValue(0.5);
        bias->neBiasIdc->SetValue(2);
        bias->acDCBias->trigger();
        Window->ShowCoreTab(TfrmCore::ctWireCalc);
        ASSERT_NO_FATAL_FAILURE(ChooseCore(QStringLiteral("E 30/15/7")));
        TWireCalcTab* wire = Core->WireCalc();
        wire->neNTotal->SetValue(20);
        wire->neLayer->SetValue(2);
        wire->acWireCalc->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(Messages.empty()) << Messages.front().text.toStdString();
    }

    // A core with a coil former: the wire tab needs its winding window.
    void ChooseCore(const QString& name)
    {
        const auto rows = Dm()->CoresNamed(name);
        ASSERT_TRUE(rows && !rows->empty()) << name.toStdString();
        ASSERT_TRUE(Core->ChooseCore(rows->front().id)) << name.toStdString();
        QApplication::processEvents();
        ASSERT_EQ(Core->CoreName(), name);
    }

    std::vector<TMessageRequest> Messages;
    QStringList Filters;
    QString NextFile;
    std::function<int(QDialog&)> Modal;
    TShownCorvana Corvana;
    TfrmMain* Window = nullptr;
    TfrmCore* Core = nullptr;
};

// Every row of a calculated tab is a field as the tab shows it: caption split into label and unit, the text
// exactly as the field holds it; typed inputs among the inputs, computed values among the results.
TEST_F(DesignReportTest, CalculatedTabsGiveTheirFieldsAsShownAndOthersAreLeftOut)
{
    ASSERT_NO_FATAL_FAILURE(CalculateBiasAndWire());
    const TDesignReport report = DesignReportOf(*Window, QStringLiteral("choke.cvn"));
    EXPECT_EQ(report.design, "choke.cvn");
    ASSERT_EQ(report.sections.size(), 2) << "the DC-bias and wire tabs only: nothing else was calculated";
    const TReportSection* bias = SectionNamed(report, Core->pgMain->tabText(TfrmCore::ctDCBias));
    const TReportSection* wire = SectionNamed(report, Core->pgMain->tabText(TfrmCore::ctWireCalc));
    ASSERT_TRUE(bias && wire);
    EXPECT_EQ(bias->chart, "BiasChart");
    EXPECT_EQ(wire->chart, "WireChart");

    struct TField {
        const TReportSection* section;
        QLineEdit* field;
        const char* group;
        const char* label;
        const char* unit;
        bool result;
    };
    TDCBiasTab* b = Core->DCBias();
    TWireCalcTab* w = Core->WireCalc();
    const TField fields[] = {
        {bias, b->neBiasL, "Input data", "L", "mH", false},
        {bias, b->neBiasIdc, "Input data", "Idc", "A", false},
        {bias, b->neBiasS, "Output data", "s", "mm", true},
        {bias, b->neBiasN, "Output data", "N", "", true},
        {bias, b->neBiasLIdc, "Output data", "L(Idc)", "mH", true},
        {bias, b->neBiasBIdc, "Output data", "B(Idc)", "mT", true},
        {bias, b->neBiasPlotN, "Plot data", "N", "", false},
        {bias, b->neBiasPlotL, "Plot data", "L", "mH", true},
        {wire, w->neNTotal, "Winding", "N-total", "", false},
        {wire, w->neLayer, "Winding", "Layer", "", false},
        {wire, w->neFw, "Winding", "fw", "%", true},
        {wire, w->neRdc, "Winding", "Rdc", "Ω", true},
        {wire, w->neRac, "Winding", "Rac", "Ω", true},
    };
    for (const TField& f : fields) {
        SCOPED_TRACE(f.label);
        ASSERT_FALSE(f.field->text().isEmpty());
        const TReportRow* row = RowLabelled(f.result ? f.section->results : f.section->inputs, f.group, f.label);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->value, f.field->text());
        EXPECT_EQ(row->unit, QString::fromUtf8(f.unit));
        EXPECT_EQ(RowLabelled(f.result ? f.section->inputs : f.section->results, f.group, f.label), nullptr)
            << "in one table only";
    }
    EXPECT_TRUE(bias->note.isEmpty()) << bias->note.toStdString();
    // The wire tab's copper loss needs a winding current, which was not given: its results are left out and said so.
    EXPECT_EQ(RowLabelled(wire->results, "Temperature and current", "P_Cu"), nullptr);

    EXPECT_EQ(SectionNamed(report, Core->pgMain->tabText(TfrmCore::ctAlValue)), nullptr);
    EXPECT_TRUE(report.leftOut.join('\n').contains(Core->pgMain->tabText(TfrmCore::ctAlValue) + ": not calculated"))
        << report.leftOut.join('\n').toStdString();
    EXPECT_EQ(report.catalogueFile, "cvn.sdb");
    EXPECT_EQ(report.catalogueSha256.size(), 64);

    // A loss input (the ripple) typed after the calculation makes the DC-bias design out of date: its results
    // leave the report and the section says why; the plot data, which the ripple does not decide, stay.
    b->neBiasRipple->SetValue(b->neBiasRipple->Value() + 0.1);
    const TDesignReport after = DesignReportOf(*Window);
    const TReportSection* stale = SectionNamed(after, Core->pgMain->tabText(TfrmCore::ctDCBias));
    ASSERT_NE(stale, nullptr);
    EXPECT_EQ(RowLabelled(stale->results, "Output data", "L(Idc)"), nullptr);
    EXPECT_NE(RowLabelled(stale->results, "Plot data", "L"), nullptr);
    EXPECT_TRUE(stale->note.contains(TResultFreshness::InputChangedReason())) << stale->note.toStdString();
    // Out of date as a whole (the DC current, which decides the plot data's AL and N too, typed anew): the tab
    // leaves the report with the reason.
    b->neBiasIdc->SetValue(3);
    const TDesignReport none = DesignReportOf(*Window);
    EXPECT_EQ(SectionNamed(none, Core->pgMain->tabText(TfrmCore::ctDCBias)), nullptr);
    EXPECT_NE(SectionNamed(none, Core->pgMain->tabText(TfrmCore::ctWireCalc)), nullptr);
    EXPECT_TRUE(none.leftOut.join('\n').contains("out of date: " + TResultFreshness::InputChangedReason()))
        << none.leftOut.join('\n').toStdString();
}

// The command writes a valid PDF (pdfinfo reads it) of the expected pages, whose text (pdftotext) holds the
// title block, both sections with their values, the catalogue's SHA-256 (as sha256sum gives it) and the page
// numbers.
TEST_F(DesignReportTest, SavedPdfHoldsTitleBlockSectionsAndPageNumbers)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_NO_FATAL_FAILURE(CalculateBiasAndWire());
    QTemporaryDir tmp;
    NextFile = tmp.filePath("report"); // no extension typed: ".pdf" is added
    QAction* save = Window->findChild<QAction*>("acSaveReportPdf");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QString::fromUtf8("Save Report as PDF…"));
    save->trigger();
    const QString path = tmp.filePath("report.pdf");
    ASSERT_TRUE(QFileInfo::exists(path));
    // CVN_KEEP_REPORT: a folder to keep the report in, to look at its pages (pdftoppm -png).
    if (const QString keep = qEnvironmentVariable("CVN_KEEP_REPORT"); !keep.isEmpty())
        QFile::remove(QDir(keep).filePath("report.pdf")), QFile::copy(path, QDir(keep).filePath("report.pdf"));
    EXPECT_EQ(Filters, QStringList{"PDF files (*.pdf)"});

    // Page 1: the title block and the DC-bias section (tables and chart fit below it); page 2: the wire tab.
    EXPECT_EQ(PdfPages(path), 2);
    const QString text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    const QStringList pages = text.split('\f');
    ASSERT_GE(pages.size(), 2);
    const QString sha = RunTool("sha256sum", {Dm()->DbDestination()}).section(' ', 0, 0);
    ASSERT_EQ(sha.size(), 64);
    for (const QString& needle :
         {QStringLiteral("Design report"), QStringLiteral("Unsaved design"), QStringLiteral("cvn.sdb"), sha,
          Core->MaterialName(), QStringLiteral("Page 1 of 2"), Core->pgMain->tabText(TfrmCore::ctDCBias),
          Core->DCBias()->neBiasLIdc->text(), Core->DCBias()->neBiasS->text()})
        EXPECT_TRUE(pages[0].contains(needle)) << needle.toStdString();
    for (const QString& needle : {QStringLiteral("Page 2 of 2"), Core->pgMain->tabText(TfrmCore::ctWireCalc),
                                  Core->WireCalc()->neRdc->text(), Core->WireCalc()->neFw->text()})
        EXPECT_TRUE(pages[1].contains(needle)) << needle.toStdString();
    // The charts are vector graphics: their axis titles are text of the page, not pixels.
    EXPECT_TRUE(pages[1].contains("Rac/Rdc")) << pages[1].toStdString();
}

// Every tab calculated with its start values (the choke advisor aside: it searches the catalogue) and every
// material tab shown: each is a section of the report or listed with its reason, and the PDF's pages are those
// the layout counts, each with its number.
TEST_F(DesignReportTest, EveryCalculatedTabIsASectionOnNumberedPages)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_NO_FATAL_FAILURE(CalculateBiasAndWire());
    // The impedance tab computes ring cores only: another core, another design; the choke advisor searches the
    // whole catalogue. Both stay out.
    for (int i = 0; i < Core->pgMain->count(); ++i) {
        if (i == TfrmCore::ctChokeAdvisor || i == TfrmCore::ctImpedance || i == TfrmCore::ctDCBias ||
            i == TfrmCore::ctWireCalc)
            continue;
        Window->ShowCoreTab(i);
        RecalculatePage(Core->pgMain->widget(i));
        QApplication::processEvents();
    }
    TfrmMaterialProp* material = Window->MaterialForm();
    for (int i = 0; i < material->pgMain->count(); ++i) {
        Window->ShowMaterialTab(i);
        material->cbMaterial->setCurrentIndex(0);
        material->RefreshActivePage();
        RecalculatePage(material->pgMain->widget(i)); // the tab's read-out at its start value
        QApplication::processEvents();
    }
    Window->ShowCoreTab(TfrmCore::ctDCBias);
    QApplication::processEvents();
    Messages.clear();
    const TDesignReport report = DesignReportOf(*Window);
    QStringList reported;
    for (const TReportSection& s : report.sections) {
        reported << s.tab;
        EXPECT_FALSE(s.results.isEmpty()) << s.tab.toStdString() << ": a section holds current results";
    }
    // Every tab is either reported or listed with its reason, never both, never neither.
    for (int i = 0; i < Core->pgMain->count(); ++i) {
        const QString tab = Core->pgMain->tabText(i);
        const bool listed = report.leftOut.join('\n').contains(QStringLiteral("– %1:").arg(tab));
        if (i != TfrmCore::ctDataOverview)
            EXPECT_NE(reported.contains(tab), listed) << tab.toStdString();
    }
    for (const QString& tab : {Core->pgMain->tabText(TfrmCore::ctAlValue), Core->pgMain->tabText(TfrmCore::ctUeT),
                               Core->pgMain->tabText(TfrmCore::ctDCBias), Core->pgMain->tabText(TfrmCore::ctHarmDist),
                               Core->pgMain->tabText(TfrmCore::ctWireCalc), QString::fromUtf8("µi vs. T")})
        EXPECT_TRUE(reported.contains(tab)) << tab.toStdString() << "\n" << report.leftOut.join("\n").toStdString();
    QTemporaryDir tmp;
    const QString path = tmp.filePath("all.pdf");
    ASSERT_TRUE(WriteDesignReportPdf(*Window, path));
    if (const QString keep = qEnvironmentVariable("CVN_KEEP_REPORT"); !keep.isEmpty())
        QFile::remove(QDir(keep).filePath("all.pdf")), QFile::copy(path, QDir(keep).filePath("all.pdf"));
    const int pages = PdfPages(path);
    QPdfWriter counter(tmp.filePath("count.pdf"));
    counter.setResolution(96);
    counter.setPageSize(QPageSize(QPageSize::A4));
    counter.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter(&counter);
    EXPECT_EQ(pages, DesignReportPageCount(painter, report));
    painter.end();
    const QString text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    for (const QString& tab : reported)
        EXPECT_TRUE(text.contains(tab)) << tab.toStdString();
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << p;
}

// Under a dark look the report is still a white page with dark text and chart lines: the page read back as a
// picture (pdftoppm) is light nearly everywhere, and its darkest pixels are dark.
TEST_F(DesignReportTest, DarkLookStillPrintsOnWhitePaper)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    struct TLookBack {
        ~TLookBack() { TCvnApplicationStyle::TrySetStyle("Windows10 Blue"); } // the look the other tests start in
    } lookBack;
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle("Windows10 SlateGray"));
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100) << "a dark look";
    ASSERT_NO_FATAL_FAILURE(CalculateBiasAndWire());
    QTemporaryDir tmp;
    ASSERT_TRUE(WriteDesignReportPdf(*Window, tmp.filePath("dark.pdf")));
    RunTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", tmp.filePath("dark.pdf"), tmp.filePath("page")});
    const QImage page(tmp.filePath("page-1.png"));
    ASSERT_FALSE(page.isNull());
    qint64 light = 0, dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const int l = QColor(page.pixel(x, y)).lightness();
            light += l > 200;
            dark += l < 80;
        }
    const qint64 all = qint64(page.width()) * page.height();
    EXPECT_GT(light, all * 85 / 100);
    EXPECT_GT(dark, 0);
}

// Print goes through the print preview (no dialog opens in the test): what the preview asks to paint is the
// same report on a printer's pages.
TEST_F(DesignReportTest, PrintReportPaintsTheReportInThePreview)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_NO_FATAL_FAILURE(CalculateBiasAndWire());
    QTemporaryDir tmp;
    QStringList shown;
    Modal = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&d)) {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setOutputFileName(tmp.filePath("printed.pdf"));
            emit preview->paintRequested(&printer);
        }
        return int(QDialog::Rejected);
    };
    Window->findChild<QAction*>("acPrintReport")->trigger();
    EXPECT_EQ(shown, QStringList{"dlgReportPrintPreview"});
    EXPECT_EQ(PdfPages(tmp.filePath("printed.pdf")), 2);
}

// Nothing calculated: one page that says so, and the tabs' reasons.
TEST_F(DesignReportTest, ReportOfNothingCalculatedIsOnePageThatSaysSo)
{
    const TDesignReport report = DesignReportOf(*Window);
    EXPECT_TRUE(report.sections.isEmpty());
    QTemporaryDir tmp;
    ASSERT_TRUE(WriteDesignReportPdf(*Window, tmp.filePath("empty.pdf")));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(PdfPages(tmp.filePath("empty.pdf")), 1);
    EXPECT_TRUE(RunTool("pdftotext", {tmp.filePath("empty.pdf"), "-"}).contains("No tab has been calculated"));
}

// The title block names the design by the window's design file once it has one.
TEST_F(DesignReportTest, DesignIsNamedByTheWindowsDesignFile)
{
    EXPECT_EQ(DesignReportOf(*Window).design, "Unsaved design");
    QTemporaryDir tmp;
    NextFile = tmp.filePath("choke.cvnd");
    ASSERT_TRUE(Window->SaveDesignAs());
    EXPECT_EQ(DesignReportOf(*Window).design, "choke.cvnd");
    EXPECT_EQ(DesignReportOf(*Window, "other").design, "other") << "a name given stands";
}

} // namespace
