// The "Choke advisor" tab through the real core page on the design fixture catalogue, with loss data for BA1:
// the run off the GUI thread, the ranked table and its sorting, refusals in the table, the export of the table,
// a refused input, and a double click that opens the design in the DC-bias and wire tabs.
#include "DCBiasFixture.h"
#include "compute/CvnError.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "core/ChokeAdviceModel.h"
#include "core/fCoreForm.h"
#include "core/tsChokeAdvisor.h"
#include "core/tsDCBias.h"
#include "core/tsWireCalc.h"
#include "data/UserCores.h"
#include <QComboBox>
#include "design/DCBiasDesign.h"
#include "export/DataFileWriters.h"
#include "forms/RadioGroup.h"
#include "forms/ResultFreshness.h"
#include <QAction>
#include <QItemSelectionModel>
#include <QTest>
#include "compute/PlatformSeams.h"
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>

namespace {

// BA1's loss: 100 kW/m³ at 100 kHz and 100 mT, f^1.3 · B^2.6, the same at 25 and 100 °C.
QString LossRows()
{
    QString rows = QStringLiteral("PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n");
    for (int t : {25, 100})
        for (int f : {50, 100, 200})
            for (int b : {25, 50, 100, 200})
                rows += QStringLiteral("1,%1,%2,%3,%4\n")
                            .arg(f)
                            .arg(b)
                            .arg(t)
                            .arg(100.0 * std::pow(f / 100.0, 1.3) * std::pow(b / 100.0, 2.6), 0, 'g', 12);
    return rows;
}

// The DC-bias tab's design of Advise()'s 0.2 mH at 1 A (dµrev 10 %) with BA1 at 100 °C (µi 2000, Bs 300 mT,
// µa(0) 2600) on a core of le 50 mm and the given Ae [mm²].
TDCBiasDesign BA1DesignAt100C(double ae)
{
    TDCBiasInputs in;
    in.l = 0.2;
    in.idc = 1;
    in.dmurev = 10;
    in.ae = ae;
    in.le = 50;
    in.mui = 2000;
    in.bs = 300;
    in.mua0 = 2600;
    return DesignDCBias(in);
}

} // namespace

class ChokeAdvisorTab : public TDesignTabFixture
{
protected:
    QMap<QString, QString> Tables() const override
    {
        QMap<QString, QString> t = DesignTabTables();
        t["PV_T"] = LossRows();
        return t;
    }
    void SetUp() override
    {
        TDesignTabFixture::SetUp();
        SelectTab(TfrmCore::ctChokeAdvisor);
        FMessages.Clear();
    }
    TChokeAdvisorTab* Tab() const { return FForm->ChokeAdvisor(); }
    QString Cell(int row, int column) const
    {
        return Tab()->AdviceModel->index(row, column).data().toString();
    }
    void Advise()
    {
        Tab()->neAdvL->SetValue(0.2);
        Tab()->neAdvIdc->SetValue(1);
        Tab()->neAdvRipple->SetValue(0.5);
        Tab()->neAdvF->SetValue(100);
        Tab()->acAdvise->trigger();
        Tab()->WaitForAdvice();
    }
};

TEST_F(ChokeAdvisorTab, OffersTheMaterialsWithAmplitudePermeabilityAndLossData)
{
    ASSERT_EQ(Tab()->lstAdvMaterials->count(), 1);
    EXPECT_EQ(Tab()->lstAdvMaterials->item(0)->text(), QStringLiteral("BA1"));
    EXPECT_FALSE(FForm->dblkcbbCore->isVisible()) << "the advisor works on the whole catalogue";
    EXPECT_EQ(FForm->ActiveChart(), Tab()->AdvisorChart);
}

TEST_F(ChokeAdvisorTab, RanksTheFeasibleDesignsAndListsTheRefusedOnesWithTheirReason)
{
    Advise();
    ASSERT_FALSE(Tab()->Running());
    const TChokeAdviceModel* model = Tab()->AdviceModel;
    ASSERT_EQ(model->rowCount(), 5) << "every core of the catalogue with BA1";
    // E 30/15/7 is the only core with Rth, coil former and loss data: the one feasible design, ranked first.
    EXPECT_EQ(Cell(0, TChokeAdviceModel::colCore), QStringLiteral("E 30/15/7"));
    EXPECT_EQ(Cell(0, TChokeAdviceModel::colResult), QStringLiteral("Feasible"));
    EXPECT_EQ(Cell(0, TChokeAdviceModel::colRank), QStringLiteral("1"));
    QMap<QString, QString> reasons;
    for (int row = 1; row < model->rowCount(); ++row)
        reasons[Cell(row, TChokeAdviceModel::colCore)] = Cell(row, TChokeAdviceModel::colResult);
    EXPECT_EQ(reasons["W 10"], ChokeRefusalText(TChokeRefusal::NoThermalResistance));
    EXPECT_EQ(reasons["N 5"], ChokeRefusalText(TChokeRefusal::NoThermalResistance));
    EXPECT_EQ(reasons["T 20"], ChokeRefusalText(TChokeRefusal::NoBobbin));
    EXPECT_EQ(reasons["Z noAe"], ChokeRefusalText(TChokeRefusal::CoreData));
    EXPECT_TRUE(Tab()->lblAdvSummary->text().startsWith(QStringLiteral("1 of 5 designs are feasible")))
        << Tab()->lblAdvSummary->text().toStdString();

    // The design's turns are the DC-bias tab's, at 100 °C (the measured temperature nearest 40 + 50 °C).
    const TDCBiasDesign design = BA1DesignAt100C(100);
    ASSERT_TRUE(design.valid);
    EXPECT_EQ(Cell(0, TChokeAdviceModel::colTurns).toInt(), int(std::lround(design.n)));

    // The chart: the feasible design over its volume (5 cm³) and the Pareto front through it.
    ASSERT_EQ(Tab()->AdvisorChart->SeriesCount(), 2);
    const QVector<QPointF> points = Tab()->AdvisorChart->SeriesPoints(0);
    ASSERT_EQ(points.size(), 1);
    EXPECT_DOUBLE_EQ(points[0].x(), 5.0);
    EXPECT_NEAR(points[0].y(), model->Advice().designs[0].pTotal, 1e-12);
}

TEST_F(ChokeAdvisorTab, SortingKeepsFeasibleDesignsOnTop)
{
    Advise();
    Tab()->tvAdvice->sortByColumn(TChokeAdviceModel::colCore, Qt::DescendingOrder);
    EXPECT_EQ(Cell(0, TChokeAdviceModel::colResult), QStringLiteral("Feasible"));
    // The refused ones by core name, descending.
    QStringList names;
    for (int row = 1; row < Tab()->AdviceModel->rowCount(); ++row)
        names << Cell(row, TChokeAdviceModel::colCore);
    EXPECT_EQ(names, (QStringList{"Z noAe", "W 10", "T 20", "N 5"}));
}

TEST_F(ChokeAdvisorTab, ExportsTheTableNotTheChartsSeries)
{
    Advise();
    QTemporaryDir dir;
    const QString path = dir.filePath("advice.txt");
    // The chart commands export a chart's table when it has one.
    ASSERT_TRUE(Tab()->AdvisorChart->ExportTable());
    ASSERT_TRUE(ExportDataTable(TExportFormat::efText, path, Tab()->AdvisorChart->ExportTable()()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << "header and five designs";
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Rank\tCore\tMaterial\tResult\tN\ts [mm]")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tVe [cm³]\tNote")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1\tE 30/15/7\tBA1\tFeasible\t")));
    const QStringList cells = lines[1].split('\t');
    ASSERT_EQ(cells.size(), int(TChokeAdviceModel::ColumnCount));
    EXPECT_EQ(cells[TChokeAdviceModel::colVolume].toDouble(), 5.0) << "Ve in cm³";
    const double total = Tab()->AdviceModel->Advice().designs[0].pTotal;
    EXPECT_NEAR(cells[TChokeAdviceModel::colTotal].toDouble(), total, total * 1e-13) << "not rounded as shown";
}

// Ctrl+C on the table copies the selected rows with the header line, tab-separated, as the cells show them; the
// summary counts the refused designs per reason.
TEST_F(ChokeAdvisorTab, CopiesTheSelectedRowsWithHeadersAndCountsTheReasons)
{
    QString copied;
    SetClipboard({[&copied](const QString& t) { copied = t; }, [] { return QString(); }, [](const QImage&) {}});
    Advise();
    const TChokeAdviceModel* model = Tab()->AdviceModel;
    ASSERT_GE(model->rowCount(), 3);
    QItemSelectionModel* selection = Tab()->tvAdvice->selectionModel();
    selection->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Tab()->tvAdvice->setFocus();
    QTest::keyClick(Tab()->tvAdvice, Qt::Key_C, Qt::ControlModifier);
    SetClipboard({});
    const QStringList lines = copied.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << copied.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Rank\tCore\tMaterial\tResult\t")));
    for (int i = 0; i < 2; ++i) {
        const QStringList cells = lines[i + 1].split('\t');
        ASSERT_EQ(cells.size(), int(TChokeAdviceModel::ColumnCount));
        for (int c = 0; c < TChokeAdviceModel::ColumnCount; ++c)
            EXPECT_EQ(cells[c], Cell(i == 0 ? 0 : 2, c)) << i << " " << c;
    }
    // The summary names each refusal with its count: one core without Rth and one without a coil former at least.
    const TChokeAdvice& advice = model->Advice();
    for (int r = 1; r < ChokeRefusalCount; ++r)
        if (advice.refusedBy[r] > 0) {
            EXPECT_TRUE(Tab()->lblAdvSummary->text().contains(
                QStringLiteral("%1: %2").arg(ChokeRefusalText(TChokeRefusal(r))).arg(advice.refusedBy[r])))
                << Tab()->lblAdvSummary->text().toStdString();
        }
    EXPECT_GT(advice.refusedCount, 0);
}

TEST_F(ChokeAdvisorTab, CancelKeepsTheLastCompleteAdvice)
{
    Advise();
    ASSERT_EQ(Tab()->AdviceModel->rowCount(), 5);
    Tab()->neAdvL->SetValue(0.3);
    Tab()->acAdvise->trigger();
    Tab()->Cancel(); // before the worker has read the catalogue, or while it designs
    Tab()->WaitForAdvice();
    EXPECT_EQ(Tab()->AdviceModel->rowCount(), 5) << "the table still shows the complete advice";
    EXPECT_TRUE(Tab()->lblAdvSummary->text().startsWith(QStringLiteral("Cancelled")))
        << Tab()->lblAdvSummary->text().toStdString();
    EXPECT_TRUE(Tab()->acAdvise->isEnabled());
    EXPECT_TRUE(Tab()->btnAdvCancel->isHidden());
}

// The advice on view belongs to the requirements it was made with: an edit (also one made while the advice
// was being made), a material unchecked or a refused input greys it, and the next advice for the fields shows
// it current again.
TEST_F(ChokeAdvisorTab, AdviceIsShownOutOfDateOnceTheRequirementsChange)
{
    const auto outOfDate = [this] {
        const bool table = TResultFreshness::IsFieldOutOfDate(Tab()->tvAdvice);
        EXPECT_EQ(TResultFreshness::IsFieldOutOfDate(Tab()->lblAdvSummary), table);
        return table;
    };
    Advise();
    EXPECT_FALSE(outOfDate());

    Tab()->neAdvIdc->SetValue(1.5);
    EXPECT_TRUE(outOfDate());
    EXPECT_EQ(Tab()->tvAdvice->toolTip(), TResultFreshness::OutOfDateTip(TResultFreshness::InputChangedReason()));
    Tab()->acAdvise->trigger();
    Tab()->WaitForAdvice();
    EXPECT_FALSE(outOfDate());
    EXPECT_EQ(Tab()->tvAdvice->toolTip(), QStringLiteral("Double click a design to open it in the DC-bias and wire tabs"));

    Tab()->lstAdvMaterials->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(outOfDate()) << "a material left out";
    Tab()->lstAdvMaterials->item(0)->setCheckState(Qt::Checked);
    Tab()->acAdvise->trigger();
    Tab()->WaitForAdvice();
    ASSERT_FALSE(outOfDate());

    Tab()->acAdvise->trigger();
    Tab()->neAdvF->SetValue(150); // typed while the advice is being made for 100 kHz
    Tab()->WaitForAdvice();
    EXPECT_TRUE(outOfDate()) << "the advice shown is for 100 kHz";

    Tab()->neAdvF->SetValue(100);
    Tab()->acAdvise->trigger();
    Tab()->WaitForAdvice();
    ASSERT_FALSE(outOfDate());
    Tab()->neAdvDT->SetValue(0);
    Tab()->neAdvDT->SetValue(50); // back to the advice's own value: still an edit of the field
    EXPECT_TRUE(outOfDate());
    Tab()->neAdvL->SetValue(0);
    EXPECT_THROW(Tab()->acAdviseExecute(), ECvnError);
    EXPECT_TRUE(outOfDate());
    EXPECT_EQ(Tab()->tvAdvice->toolTip(), TResultFreshness::OutOfDateTip(TResultFreshness::RefusedReason()));
}

// A second search with other requirements works on the catalogue rows the first one read (a core written to
// the file behind the page's back is not seen); once the page's user cores change, the next search reads the
// catalogue again and designs the new core too.
TEST_F(ChokeAdvisorTab, KeepsTheCatalogueItReadUntilTheUserCoresChange)
{
    Advise();
    const TChokeCatalogue* first = Tab()->KeptCatalogue();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Tab()->AdviceModel->rowCount(), 5);

    InsertUserCoreRow(*FDm, {{QStringLiteral("COR_NAME"), QStringLiteral("U 1")}});
    Tab()->neAdvIdc->SetValue(0.5);
    Tab()->acAdvise->trigger();
    Tab()->WaitForAdvice();
    EXPECT_EQ(Tab()->KeptCatalogue(), first);
    EXPECT_EQ(Tab()->AdviceModel->Catalogue(), first);
    EXPECT_EQ(Tab()->AdviceModel->rowCount(), 5) << "the rows read by the first search";

    FForm->UserCoresChanged();
    Tab()->acAdvise->trigger();
    Tab()->WaitForAdvice();
    EXPECT_NE(Tab()->KeptCatalogue(), first);
    EXPECT_EQ(Tab()->AdviceModel->rowCount(), 6) << "the new user core, refused for its missing data";
}

// The columns are sized without measuring every row, yet each holds its caption and every text of a small
// advice whole (the refusal reasons are the longest); the rows keep one height.
TEST_F(ChokeAdvisorTab, ColumnsHoldTheirCaptionsAndTextsWithRowsOfOneHeight)
{
    Advise();
    const QTableView* view = Tab()->tvAdvice;
    const QFontMetrics metrics(view->font());
    const QFontMetrics headerMetrics(view->horizontalHeader()->font());
    const TChokeAdviceModel* model = Tab()->AdviceModel;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int width = view->columnWidth(column);
        EXPECT_GT(width, headerMetrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()))
            << column;
        for (int row = 0; row < model->rowCount(); ++row)
            EXPECT_GT(width, metrics.horizontalAdvance(Cell(row, column))) << row << " " << column;
    }
    EXPECT_EQ(view->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_GE(view->rowHeight(0), metrics.height());
}

// The catalogue with a low-profile variant of E 30/15/7, reachable only through the variant box (COR_VALID 2),
// with less cross-section and volume than the standard core.
class ChokeAdvisorVariantTab : public ChokeAdvisorTab
{
protected:
    QMap<QString, QString> Tables() const override
    {
        QMap<QString, QString> t = ChokeAdvisorTab::Tables();
        t["CORE"] += "6,E 30/15/7,80,50,4000,75,40,60,12,22,1,1,0,2\n";
        return t;
    }
};

// A variant row of the ranking opens as that variant: the DC-bias tab designs on the low-profile core's Ae and
// le, and comes to the advisor's number of turns.
TEST_F(ChokeAdvisorVariantTab, DoubleClickOnAVariantOpensTheVariant)
{
    Advise();
    const TChokeAdviceModel* model = Tab()->AdviceModel;
    int variantRow = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        if (Cell(row, TChokeAdviceModel::colCore) == QStringLiteral("E 30/15/7 low profile"))
            variantRow = row;
    ASSERT_GE(variantRow, 0) << "the variant is designed as a core of its own";
    const TChokeDesign design = *model->DesignAt(variantRow);
    ASSERT_TRUE(design.HasBiasDesign());
    Tab()->OpenDesign(variantRow);
    ASSERT_NE(FForm->CalcCore(), nullptr);
    EXPECT_EQ(FForm->CalcCore()->id, 6) << "the low-profile row";
    EXPECT_TRUE(FForm->cbLowProfile->Checked());

    // The DC-bias tab's own design on Ae 80 mm², le 50 mm at 100 °C.
    const TDCBiasDesign expected = BA1DesignAt100C(80);
    ASSERT_TRUE(expected.valid);
    EXPECT_EQ(design.turns, int(std::lround(expected.n)));
    EXPECT_NEAR(FForm->DCBias()->neBiasN->Value(), expected.n, 0.5) << "the tab shows N as it rounds it";
}

TEST_F(ChokeAdvisorTab, RefusesAnInductanceOfZero)
{
    Tab()->neAdvL->SetValue(0);
    try {
        Tab()->acAdviseExecute();
        ADD_FAILURE() << "no error raised";
    } catch (const ECvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The required inductance L must be above 0 mH."));
    }
    EXPECT_FALSE(Tab()->Running());
    EXPECT_TRUE(Tab()->acAdvise->isEnabled());
}

TEST_F(ChokeAdvisorTab, DoubleClickOpensTheDesignInTheDCBiasAndWireTabs)
{
    Advise();
    const TChokeDesign design = Tab()->AdviceModel->Advice().designs[0];
    Tab()->neAdvL->SetValue(7); // typed after the advice: the design opens with the inputs it was made for
    FForm->WireCalc()->cbWindingKind->setCurrentIndex(1); // litz chosen on the wire tab before
    Tab()->OpenDesign(0);
    EXPECT_EQ(FForm->pgMain->currentIndex(), int(TfrmCore::ctDCBias));
    EXPECT_EQ(HeadCoreId(), DesignCore::E30);
    EXPECT_EQ(SelectedMaterialId(), DesignMaterial::BA1);
    EXPECT_EQ(FForm->SelectedTemperature(), 100);
    TDCBiasTab* bias = FForm->DCBias();
    EXPECT_EQ(bias->neBiasL->Value(), 0.2);
    EXPECT_EQ(bias->neBiasIdc->Value(), 1);
    EXPECT_EQ(bias->neBiasN->Value(), design.turns) << "the DC-bias tab makes the advisor's design";
    TWireCalcTab* wire = FForm->WireCalc();
    EXPECT_EQ(wire->cbWindingKind->currentIndex(), 0) << "the advisor's round wire";
    EXPECT_EQ(wire->neNTotal->Value(), design.turns);
    EXPECT_EQ(wire->neLayer->Value(), design.layers);
    EXPECT_EQ(wire->neWireFreq->Value(), 100);
}

// The DC-bias tab's own inputs, left from before, are no part of the design opened: a double click calculates
// once, with the advice's requirements, and no refusal of the old inputs is shown on the way.
TEST_F(ChokeAdvisorTab, DoubleClickCalculatesOnceWithTheDesignsInputs)
{
    TDCBiasTab* bias = FForm->DCBias();
    SelectTab(TfrmCore::ctDCBias);
    // 500 mH at 30 A: far beyond what any fixture core carries.
    bias->neBiasL->SetValue(500);
    bias->neBiasIdc->SetValue(30);
    bias->acDCBias->trigger();
    ASSERT_FALSE(FMessages.requests.isEmpty()) << "the old inputs are refused on their own";
    SelectTab(TfrmCore::ctChokeAdvisor);
    Advise();
    FMessages.Clear();
    const TChokeDesign design = Tab()->AdviceModel->Advice().designs[0];
    // The view's double-click signal, as a double click on the first row gives it.
    QTableView* view = Tab()->tvAdvice;
    emit view->doubleClicked(view->model()->index(0, 0));
    ASSERT_EQ(FForm->pgMain->currentIndex(), int(TfrmCore::ctDCBias));
    EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
    EXPECT_EQ(bias->neBiasL->Value(), 0.2);
    EXPECT_EQ(bias->neBiasN->Value(), design.turns);
    EXPECT_EQ(bias->BiasChart->SeriesCount(), 1) << "one calculation, one curve";
}
