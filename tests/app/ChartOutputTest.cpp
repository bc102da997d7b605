#include "app/ChartOutput.h"
#include "ShownCorvana.h"
#include "app/ChartSettingsDialog.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "core/fCoreForm.h"
#include "material/fMaterialProperties.h"
#include "support/TestSupport.h"
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ChartOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return Answer;
        });
        SetSaveFileDialog([this](TSaveFileRequest& r) {
            Filters << r.filters;
            return NextFile;
        });
        SetModalRunner([this](QDialog& d) {
            Dialogs << d.objectName();
            return int(QDialog::Rejected);
        });
        SetClipboard({[](const QString&) {}, [] { return QString(); },
                      [this](const QImage& image) { Copied = image; }});
        ASSERT_NO_FATAL_FAILURE(Corvana.Start());
        Window = Corvana.window;
    }
    void TearDown() override
    {
        Corvana.Stop();
        SetMessagePresenter(nullptr);
        SetSaveFileDialog(nullptr);
        SetModalRunner(nullptr);
        SetClipboard({});
    }
    void Trigger(const char* action)
    {
        QAction* a = Window->findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // Shows the µi(T) tab and draws the curves of the first two materials of its list.
    TCvnChart* DrawTwoMaterialCurves()
    {
        Trigger("acInitPerm");
        TfrmMaterialProp* form = Window->MaterialForm();
        for (int i = 0; i < 2; ++i) {
            form->cbMaterial->setCurrentIndex(i);
            form->RefreshActivePage();
        }
        return Window->GetActiveChart();
    }

    std::vector<TMessageRequest> Messages;
    int Answer = mrOk; // what the user answers to every message
    QStringList Filters;
    QStringList Dialogs;
    QString NextFile;
    QImage Copied;
    TShownCorvana Corvana;
    TfrmMain* Window = nullptr;
};

TEST_F(ChartOutputTest, ActiveChartFollowsPageAndTab)
{
    struct TRow {
        const char* action;
        const char* chart; // empty: none
    };
    const TRow table[] = {
        {"acMatSpec", ""},          {"acHysteresis", "HysteresisChart"}, {"acInitPerm", "UiTChart"},
        {"avPv", "PvChart"},        {"acAmplPerm", "UaBChart"},         {"acComplexPerm", "CmplChart"},
        {"acCoreDataOverview", ""}, {"acAlValue", ""},                   {"acuevsT", "UeTChart"},
        {"acPTrans", ""},           {"acDCBias", "BiasChart"},          {"acHarmDist", ""},
        {"acWireCalc", "WireChart"}, {"acCoreLossDensity", "SinPvChart"}, {"acZ", "chtZ"},
    };
    for (const TRow& row : table) {
        SCOPED_TRACE(row.action);
        Trigger(row.action);
        TCvnChart* chart = Window->GetActiveChart();
        if (*row.chart == 0) {
            EXPECT_EQ(chart, nullptr);
        } else {
            ASSERT_NE(chart, nullptr);
            EXPECT_EQ(chart->objectName(), row.chart);
            EXPECT_TRUE(chart->isVisible());
        }
    }
}

TEST_F(ChartOutputTest, PrintWithoutChartWarnsAndOtherCommandsDoNothing)
{
    Trigger("acMatSpec");
    NextFile = Corvana.folder->Path() + "/never.xlsx";
    Trigger("acPrintChart");
    Trigger("acCopyChart");
    Trigger("acChartProperties");
    Trigger("acExportToXlsx");
    Trigger("acExportToTxt");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text, "You must select graph!");
    EXPECT_EQ(Messages[0].caption, "Warning");
    EXPECT_EQ(Messages[0].flags, 0x30);
    EXPECT_TRUE(Dialogs.isEmpty());
    EXPECT_TRUE(Filters.isEmpty()) << "no save dialog without a chart";
    EXPECT_TRUE(Copied.isNull());
}

TEST_F(ChartOutputTest, PrintPreviewCopyAndSettingsActOnTheActiveChart)
{
    TCvnChart* chart = DrawTwoMaterialCurves();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->SeriesCount(), 2);
    Trigger("acPrintChart");
    Trigger("acChartProperties");
    EXPECT_EQ(Dialogs, QStringList({"dlgPrintPreview", "dlgChartSettings"}));
    EXPECT_TRUE(Messages.empty());

    Trigger("acCopyChart");
    EXPECT_EQ(Copied.size(), chart->size() * chart->devicePixelRatioF());

    // The printed page holds the chart as vector graphics: a PDF printer gets a non-trivial page.
    QTemporaryDir tmp;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("chart.pdf"));
    RenderChartOnPrinter(chart, &printer);
    EXPECT_GT(QFileInfo(tmp.filePath("chart.pdf")).size(), 2000);

    TChartSettingsDialog dialog(chart);
    dialog.findChild<QLineEdit*>("edtChartTitle")->setText("Two grades");
    dialog.findChild<QLineEdit*>("edtLeftTitle")->setText("µi");
    dialog.Apply();
    EXPECT_EQ(chart->Title(), "Two grades");
    EXPECT_EQ(chart->AxisTitle(TChartAxis::caLeft), "µi");
}

QString RunPython(const QString& script, const QString& path)
{
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(ChartOutputTest, ExportsWriteBothSeriesAndClearedChartsWriteNoSpreadsheet)
{
    TCvnChart* chart = DrawTwoMaterialCurves();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->SeriesCount(), 2);
    const QVector<QPointF> first = chart->SeriesPoints(0);
    ASSERT_FALSE(first.isEmpty());

    QTemporaryDir tmp;
    NextFile = tmp.filePath("curves"); // no extension typed: the filter's is added
    Trigger("acExportToXlsx");
    EXPECT_EQ(Filters.last(), "Microsoft Office Excel (*.xlsx)");
    const QString xlsx = tmp.filePath("curves.xlsx");
    ASSERT_TRUE(QFileInfo::exists(xlsx));
    // Independent reader: four columns (x and y of two series), first data row = first point of series 1.
    const QString read = RunPython("import openpyxl,sys\n"
                                   "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                   "rows=list(ws.iter_rows(values_only=True))\n"
                                   "print(ws.title, len(rows[0]), repr(rows[1][0]), repr(rows[1][1]))",
                                   xlsx);
    EXPECT_EQ(read, QString("sheet1 4 %1 %2").arg(first[0].x()).arg(first[0].y()))
        << read.toStdString();

    // "curves" names no existing file, so the dialog asked nothing; "curves.xlsx" exists: asked once, No keeps
    // the file as it was, Yes replaces it. A name typed with its extension was asked about by the dialog.
    QFile(xlsx).resize(10);
    Answer = mrNo;
    Trigger("acExportToXlsx");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text, "curves.xlsx already exists.\rDo you want to replace it?");
    EXPECT_EQ(Messages[0].flags & 0x0F, 0x04) << "Yes and No";
    EXPECT_EQ(QFileInfo(xlsx).size(), 10) << "No leaves the existing file alone";
    Answer = mrYes;
    Trigger("acExportToXlsx");
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_GT(QFileInfo(xlsx).size(), 10) << "Yes replaces it";
    NextFile = xlsx;
    Trigger("acExportToXlsx");
    EXPECT_EQ(Messages.size(), 2u);
    Answer = mrOk;

    Trigger("acClearChart");
    EXPECT_EQ(chart->SeriesCount(), 0);
    NextFile = tmp.filePath("cleared.xlsx");
    Trigger("acExportToXlsx");
    EXPECT_FALSE(QFileInfo::exists(NextFile)) << "a cleared chart gives no spreadsheet";
    NextFile = tmp.filePath("cleared.ods");
    Trigger("acExportToOds");
    EXPECT_FALSE(QFileInfo::exists(NextFile));
    NextFile = tmp.filePath("cleared.txt");
    Trigger("acExportToTxt");
    ASSERT_TRUE(QFileInfo::exists(NextFile)) << "the text writer still writes a file";
    EXPECT_EQ(QFileInfo(NextFile).size(), 0);
    NextFile = tmp.filePath("cleared.xml");
    Trigger("acExportToXML");
    EXPECT_TRUE(QFileInfo::exists(NextFile));
}

TEST(ChartOutputFilters, EveryFormatHasItsFilter)
{
    const std::pair<TExportFormat, const char*> table[] = {
        {TExportFormat::efXls, "Microsoft Office Excel (*.xls)|*.xls"},
        {TExportFormat::efText, "Text files (*.txt)|*.txt"},
        {TExportFormat::efHtml, "Html files (*.htm)|*.htm"},
        {TExportFormat::efXml, "XML files (*.xml)|*.xml"},
        {TExportFormat::efXlsx, "Microsoft Office Excel (*.xlsx)|*.xlsx"},
        {TExportFormat::efOds, "OpenDocument Spreadsheet (*.ods)|*.ods"},
    };
    for (const auto& [format, filter] : table)
        EXPECT_EQ(ExportFilter(format), filter);
}

} // namespace
