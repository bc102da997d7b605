#include "material/tsComplexPermeability.h"
#include "compute/ComputingUnit.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/CatalogueReads.h"
#include "data/uDataModule.h"
#include "design/MaterialCurveMath.h"
#include "forms/InputChecks.h"
#include "forms/FormUtils.h"
#include "forms/RadioGroup.h"
#include "forms/FieldRows.h"
#include "material/MaterialFormKit.h"
#include "material/fMaterialProperties.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Legend suffix of each quantity, in the order of the "Parameter" choice.
const char* const ComplexSuffixes[ComplexQuantityCount] = {" µ'", " µ''", " tan δ/µi", " µp'", " µp''", " Z_N", " gp"};
} // namespace

TComplexPermeabilityTab::TComplexPermeabilityTab(TfrmMaterialProp* form) : TMaterialTab(form, 9) {}

void TComplexPermeabilityTab::Build()
{
    tsCmplPerm = CreatePage("tsCmplPerm", QString::fromUtf8("µ' - µ'' vs. f"));

    auto* page = new QHBoxLayout(tsCmplPerm);
    CmplChart = CreateMaterialChart(tsCmplPerm, "CmplChart", "Complex permeability", "f [kHz]",
                                    QString::fromUtf8("µ' [-]"));
    CmplChart->SetLogarithmic(TChartAxis::caBottom, true);
    CmplChart->SetLogarithmic(TChartAxis::caLeft, true);
    page->addWidget(CmplChart, 1);

    auto* side = new QGroupBox("Value at frequency", tsCmplPerm);
    side->setObjectName("grpCmplCalc");
    auto* sideLayout = new QVBoxLayout(side);
    auto* grid = new QGridLayout;
    neuiFreq = AddNumberField(grid, side, "neuiFreq", "f [kHz]", -1, false);
    neuiRes = AddNumberField(grid, side, "neuiRes", QString::fromUtf8("µs' [-]"), 2, true, &lbluiRes, "lbluiRes");
    // The quantities span µs' in the thousands to tan δ/µi of a few units: four significant digits each.
    neuiRes->SetSignificantDigits(4);
    neuiRes->SetNumberFormat(TQelNumberFormat::Standard);
    sideLayout->addLayout(grid);
    btnCalcCmplx = new QPushButton("Calculate", side);
    btnCalcCmplx->setObjectName("btnCalcCmplx");
    sideLayout->addWidget(btnCalcCmplx);
    sideLayout->addStretch(1);
    page->addWidget(side);
    MakeDefaultButton(tsCmplPerm, btnCalcCmplx);

    TRadioGroup* rgParam = Form()->rgParam;
    // A click on the item already chosen changes nothing and must not draw a curve twice.
    FValueResults = NewResultGroup({neuiRes}, {neuiFreq});
    // Another parameter makes the value another quantity: emptied, then calculated anew by rgParamClick.
    FValueResults->WatchMeaning({rgParam});
    connect(rgParam, &TRadioGroup::ItemChosen, this, &TComplexPermeabilityTab::rgParamClick);
    connect(btnCalcCmplx, &QPushButton::clicked, this, &TComplexPermeabilityTab::btnCalcCmplxClick);
    connect(CmplChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { CmplChartMouseMove(event->pos()); });
}

void TComplexPermeabilityTab::FillMaterialList()
{
    Form()->ShowMaterials(TMaterialListKind::mlValid);
    ClearSeries(CmplChart);
    // The next curve sets the range afresh, whatever the curves before it needed.
    CmplChart->SetAxisAutomatic(TChartAxis::caLeft, true);
    FCmplAxisFresh = true;
}

// The tab starts with an empty chart. Its list offers every valid material, so the tab change that follows
// keeps the selection and draws it; drawing here as well would only repeat the no-data warning of a material
// without curves.
void TComplexPermeabilityTab::Entered()
{
    if (MaterialId() < 0)
        return;
    ClearSeries(CmplChart);
}

void TComplexPermeabilityTab::DrawComplexPermeability(bool draw)
{
    double runningMax = 1e-5;
    double runningMin = 1e12;
    const int id = MaterialId();
    if (id < 0)
        return;
    const TMaterialData* material = Dm()->ValidMaterial(id);
    const double mui = material ? Value(material->mui) : 0.0;
    // tan δ/µi needs µi; a material without it shows nothing.
    if (mui <= 0)
        return;
    const int index = std::clamp(Form()->rgParam->ItemIndex(), 0, ComplexQuantityCount - 1);
    const auto quantity = static_cast<TComplexQuantity>(index);

    const std::vector<TComplexPermeabilityRow> rows = ComplexPermeabilityCurve(*Dm(), id);
    if (rows.empty()) {
        ShowNoDataWarning();
        return;
    }
    auto valueOf = [&](const TComplexPermeabilityRow& row) {
        return ComplexParameterValue(quantity, row.f, row.muReal, row.muImag, mui);
    };

    if (draw) {
        QVector<QPointF> points;
        for (const TComplexPermeabilityRow& row : rows) {
            const double v = valueOf(row);
            // A logarithmic axis shows only positive values.
            if (v > 0)
                points.append({row.f, v});
            runningMax = std::max(runningMax, v);
            runningMin = std::min(runningMin, v);
        }
        CmplChart->AddSeries(1, MaterialName() + QString::fromUtf8(ComplexSuffixes[index]), id, points);
        // The left axis only widens while curves are added, so every curve on the chart stays in view.
        // The first curve after the list was reloaded sets both bounds, whatever earlier curves needed.
        const bool fresh = FCmplAxisFresh;
        FCmplAxisFresh = false;
        const double upper = AxisMaxDecade(runningMax);
        if (upper != 0 && (fresh || upper > CmplChart->AxisMaximum(TChartAxis::caLeft)))
            CmplChart->SetAxisMaximum(TChartAxis::caLeft, upper);
        const double lower = AxisMinDecade(runningMin);
        if (lower != 0 && (fresh || CmplChart->AxisMinimum(TChartAxis::caLeft) > lower))
            CmplChart->SetAxisMinimum(TChartAxis::caLeft, lower);
        FitAxisToData(CmplChart, TChartAxis::caBottom, true, true);
        return;
    }

    TResultRun run(*FValueResults);
    const double x = neuiFreq->Value();
    for (size_t i = 1; i < rows.size(); ++i) {
        const double f1 = rows[i - 1].f;
        const double f2 = rows[i].f;
        if (f1 <= x && x <= f2) {
            neuiRes->SetValue(InterpolateLinear({f1, valueOf(rows[i - 1])}, {f2, valueOf(rows[i])}, x));
            run.Done();
            return;
        }
    }
    // Outside the measured range the field keeps its value.
}

void TComplexPermeabilityTab::rgParamClick()
{
    const TRadioGroup* rgParam = Form()->rgParam;
    const QString caption = rgParam->ItemText(rgParam->ItemIndex());
    CmplChart->SetAxisTitle(TChartAxis::caLeft, caption);
    lbluiRes->setText(caption);
    DrawComplexPermeability(true);
    // The value at the typed frequency follows the chosen quantity.
    if (neuiFreq->Value() > 0)
        DrawComplexPermeability(false);
}

void TComplexPermeabilityTab::btnCalcCmplxClick()
{
    TBusyCursor busy;
    if (!CheckInputRanges(DialogOwner(), {{neuiFreq, TInputRange::irNotNegative, QStringLiteral("The frequency f [kHz]")}})) {
        FValueResults->MarkOutOfDate(TResultFreshness::RefusedReason());
        return;
    }
    DrawComplexPermeability(false);
}

void TComplexPermeabilityTab::CmplChartMouseMove(const QPoint& position)
{
    if (CmplChart->SeriesCount() == 0)
        return;
    const QPointF value = CmplChart->MouseToAxisValues(position);
    TResultRun run(*FValueResults); // the point under the mouse: frequency and value belong together
    neuiFreq->SetValue(RoundHalfEven(value.x(), 3));
    neuiRes->SetValue(RoundHalfEven(value.y(), 3));
    run.Done();
}
