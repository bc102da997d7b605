#include "material/tsAmplitudePermeability.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/uDataModule.h"
#include "design/InputRange.h"
#include "design/MaterialCurveMath.h"
#include "forms/InputChecks.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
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

namespace {
constexpr int UaOverB = 0;
constexpr int UaOverH = 1;
} // namespace

TAmplitudePermeabilityTab::TAmplitudePermeabilityTab(TfrmMaterialProp* form) : TMaterialTab(form, 6) {}

void TAmplitudePermeabilityTab::Build()
{
    tsUaB = CreatePage("tsUaB", QString::fromUtf8("µa vs. B"));

    auto* page = new QHBoxLayout(tsUaB);
    UaBChart = CreateMaterialChart(tsUaB, "UaBChart", "Amplitude permeability", "B [mT]", QString::fromUtf8("µa [-]"));
    page->addWidget(UaBChart, 1);

    auto* side = new QWidget(tsUaB);
    side->setObjectName("pnlUaSide");
    auto* sideLayout = new QVBoxLayout(side);
    rgUaXaxis = new TRadioGroup("x - axis", side);
    rgUaXaxis->setObjectName("rgUaXaxis");
    rgUaXaxis->SetColumns(2);
    rgUaXaxis->AddItem("B [mT]");
    rgUaXaxis->AddItem("H [A/m]");
    rgUaXaxis->SetItemIndex(UaOverB);
    sideLayout->addWidget(rgUaXaxis);

    auto* calc = new QGroupBox(QString::fromUtf8("µa at a point"), side);
    calc->setObjectName("grpUaCalc");
    auto* calcLayout = new QVBoxLayout(calc);
    auto* grid = new QGridLayout;
    neMuaB = AddNumberField(grid, calc, "neMuaB", "B [mT]", -1, false, &lblMuaB, "lblMuaB");
    neuaua = AddNumberField(grid, calc, "neuaua", QString::fromUtf8("µa [-]"), 2, false);
    neuaH = AddNumberField(grid, calc, "neuaH", "H [A/m]", 3, false, &lbluaH, "lbluaH");
    // The measured curves carry about four digits.
    for (TQelNumEdit* field : {neuaua, neuaH}) {
        field->SetSignificantDigits(4);
        field->SetNumberFormat(TQelNumberFormat::Standard);
    }
    calcLayout->addLayout(grid);
    btnCalcUa = new QPushButton("Calculate", calc);
    btnCalcUa->setObjectName("btnCalcUa");
    calcLayout->addWidget(btnCalcUa);
    sideLayout->addWidget(calc);
    sideLayout->addStretch(1);
    page->addWidget(side);
    MakeDefaultButton(tsUaB, btnCalcUa);

    FMuaResults = NewResultGroup({neuaua, neuaH}, {neMuaB, Form()->rgTemperature});
    // Over H the second field shows B and the first input is H: a switch empties the results.
    FMuaResults->WatchMeaning({rgUaXaxis});
    connect(rgUaXaxis, &TRadioGroup::ItemChosen, this, &TAmplitudePermeabilityTab::rgUaXaxisClick);
    connect(btnCalcUa, &QPushButton::clicked, this, &TAmplitudePermeabilityTab::btnCalcUaClick);
    connect(UaBChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { UaBChartMouseMove(event->pos()); });
}

void TAmplitudePermeabilityTab::FillMaterialList()
{
    ClearSeries(UaBChart);
    Form()->ShowMaterials(TMaterialListKind::mlWithAmplitudeCurves);
}

void TAmplitudePermeabilityTab::DrawAmplitudePermeability()
{
    const int mode = rgUaXaxis->ItemIndex();
    const QString xCaption = rgUaXaxis->ItemText(mode);
    UaBChart->SetAxisTitle(TChartAxis::caBottom, xCaption);
    lblMuaB->setText(xCaption);
    neMuaB->SetValue(0);

    const int id = MaterialId();
    if (id < 0)
        return;
    const int temperature = GetRadioGroupItemValue(Form()->rgTemperature);
    const bool overH = mode == UaOverH;
    lbluaH->setText(rgUaXaxis->ItemText(overH ? UaOverB : UaOverH));

    // µa over H or over B: (x, µa) of the measured points at the chosen temperature.
    const TCurve curve = overH ? Dm()->MuaHCurve(id, temperature) : Dm()->MuaBCurve(id, temperature);
    if (curve.empty()) {
        ShowNoDataWarning();
        return;
    }
    AddCurve(UaBChart, 1, QString::fromUtf8("%1, %2 °C").arg(MaterialName()).arg(temperature), id, curve);
    FitAxisToData(UaBChart, TChartAxis::caBottom, true, true);
    FitAxisToData(UaBChart, TChartAxis::caLeft, true, true);
}

void TAmplitudePermeabilityTab::rgUaXaxisClick()
{
    ClearSeries(UaBChart);
    DrawAmplitudePermeability();
}

void TAmplitudePermeabilityTab::btnCalcUaClick()
{
    TBusyCursor busy;
    TResultRun run(*FMuaResults);
    const int id = MaterialId();
    if (id < 0)
        return;
    if (!CheckInputRanges(DialogOwner(), {{neMuaB, TInputRange::irNotNegative,
                                           rgUaXaxis->ItemIndex() == UaOverH ? QStringLiteral("The field strength H [A/m]")
                                                                             : QStringLiteral("The flux density B [mT]")}}))
        return;
    // FasterGetMuaB keeps its curve open for further calls; this calculation makes only one.
    TMuaBSetCloser closer(*Dm());
    const int temperature = GetRadioGroupItemValue(Form()->rgTemperature);
    if (rgUaXaxis->ItemIndex() == UaOverH) {
        const double h = neMuaB->Value();
        const double mua = Dm()->GetMuaH(id, temperature, h);
        neuaua->SetValue(mua);
        const double b = FluxFromField(h, mua);
        if (b > 0) {
            neuaH->SetValue(RoundHalfEven(b, 1));
            run.Done();
        } else
            ShowWarning(NoPointRefusal(true, h, temperature));
    } else {
        const double b = neMuaB->Value();
        const double mua = Dm()->FasterGetMuaB(id, temperature, b, true);
        neuaua->SetValue(mua);
        bool ok = false;
        const double h = FieldFromFlux(b, mua, ok);
        if (ok) {
            neuaH->SetValue(RoundHalfEven(h, 3));
            run.Done();
        } else
            ShowWarning(NoPointRefusal(false, b, temperature));
    }
}

QString TAmplitudePermeabilityTab::NoPointRefusal(bool overH, double x, int temperature) const
{
    const TCurve curve = overH ? Dm()->MuaHCurve(MaterialId(), temperature) : Dm()->MuaBCurve(MaterialId(), temperature);
    return AmplitudePointRefusal(overH, x, curve, MaterialName(), temperature);
}

void TAmplitudePermeabilityTab::UaBChartMouseMove(const QPoint& position)
{
    if (UaBChart->SeriesCount() == 0)
        return;
    const QPointF value = UaBChart->MouseToAxisValues(position);
    // The point under the mouse: its coordinates and what follows from them belong together.
    TResultRun run(*FMuaResults);
    run.Done();
    neMuaB->SetValue(RoundHalfEven(value.x(), 2));
    neuaua->SetValue(RoundHalfEven(value.y(), 2));
    if (rgUaXaxis->ItemIndex() == UaOverH) {
        neuaH->SetValue(RoundHalfEven(FluxFromField(value.x(), value.y()), 1));
    } else {
        bool ok = false;
        const double h = FieldFromFlux(value.x(), value.y(), ok);
        if (ok)
            neuaH->SetValue(RoundHalfEven(h, 3));
    }
}
