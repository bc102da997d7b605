// Tab "DC-BIAS": a gapped inductor carrying a DC current, on the Langevin model of the material. From L, Idc and
// the admissible drop of the reversible permeability it finds the operating point, µe, the air gap, AL, the
// number of turns and the thickest wire that fits, and draws the bias curve of the gapped core.
#include "compute/ComputingUnit.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "design/AlValueDesign.h"
#include "design/DCBiasDesign.h"
#include "design/ReadoutDesign.h"
#include "core/tsDCBias.h"
#include "core/ChokeExportFiles.h"
#include "data/ChokeCatalogue.h"
#include "core/fCoreForm.h"
#include "forms/FieldRows.h"
#include "forms/InputChecks.h"
#include "data/PowerLossData.h"
#include "data/uDataModule.h"
#include "forms/EnterKey.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {


TQelNumEdit* NewBiasEdit(QWidget* parent, const char* name, double value, bool readOnly)
{
    return NewNumEdit(
        parent, name, value, readOnly,
        TNumEditLook().Decimals(-1).Format(TQelNumberFormat::Thousands).Width(100).ClickFocusWhenReadOnly());
}

QLabel* NewReaderLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(160);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

void TDCBiasTab::Build()
{
    QWidget* page = Page();
    auto* columns = NewTabColumns(page);

    // Inputs, results and the calculate button.
    auto* left = AddColumn(columns, 8);
    auto* gbInput = new QGroupBox(QStringLiteral("Input data"), page);
    gbInput->setObjectName(QStringLiteral("gbBiasInput"));
    auto* inGrid = new QGridLayout(gbInput);
    neBiasL = NewBiasEdit(gbInput, "neBiasL", 1, false);
    neBiasIdc = NewBiasEdit(gbInput, "neBiasIdc", 1, false);
    neBiasDmurev = NewBiasEdit(gbInput, "neBiasDmurev", 10, false);
    AddFieldRow(inGrid, 0, QStringLiteral("L [mH]"), neBiasL, true);
    AddFieldRow(inGrid, 1, QStringLiteral("Idc [A]"), neBiasIdc, true);
    AddFieldRow(inGrid, 2, QStringLiteral("dµrev [%]"), neBiasDmurev, true);
    neBiasRipple = NewBiasEdit(gbInput, "neBiasRipple", 0, false);
    neBiasRipple->clear(); // empty: no ripple
    neBiasDuty = NewBiasEdit(gbInput, "neBiasDuty", 0.5, false);
    neBiasFreq = NewBiasEdit(gbInput, "neBiasFreq", 100, false);
    AddFieldRow(inGrid, 3, QStringLiteral("ΔI [A]"), neBiasRipple, false);
    AddFieldRow(inGrid, 4, QStringLiteral("D"), neBiasDuty, false);
    AddFieldRow(inGrid, 5, QStringLiteral("f [kHz]"), neBiasFreq, false);
    left->addWidget(gbInput);

    auto* gbOutput = new QGroupBox(QStringLiteral("Output data"), page);
    gbOutput->setObjectName(QStringLiteral("gbBiasOutput"));
    auto* outGrid = new QGridLayout(gbOutput);
    neBiasS = NewBiasEdit(gbOutput, "neBiasS", 0, true);
    neBiasAl = NewBiasEdit(gbOutput, "neBiasAl", 0, true);
    neBiasN = NewBiasEdit(gbOutput, "neBiasN", 0, true);
    neBiasMue = NewBiasEdit(gbOutput, "neBiasMue", 0, true);
    edtBiasD = new QLineEdit(gbOutput);
    edtBiasD->setObjectName(QStringLiteral("edtBiasD"));
    ShowAsResultField(edtBiasD);
    edtBiasD->setAlignment(Qt::AlignCenter);
    edtBiasD->setMinimumWidth(100);
    AddFieldRow(outGrid, 0, QStringLiteral("s [mm]"), neBiasS, false);
    AddFieldRow(outGrid, 1, QStringLiteral("Al [nH]"), neBiasAl, false);
    AddFieldRow(outGrid, 2, QStringLiteral("N "), neBiasN, false);
    AddFieldRow(outGrid, 3, QStringLiteral("µe"), neBiasMue, false);
    AddFieldRow(outGrid, 4, QStringLiteral("d [mm]"), edtBiasD, false);
    neBiasLIdc = NewBiasEdit(gbOutput, "neBiasLIdc", 0, true);
    neBiasBIdc = NewBiasEdit(gbOutput, "neBiasBIdc", 0, true);
    neBiasBs = NewBiasEdit(gbOutput, "neBiasBs", 0, true);
    neBiasJ = NewBiasEdit(gbOutput, "neBiasJ", 0, true);
    neBiasSFringe = NewBiasEdit(gbOutput, "neBiasSFringe", 0, true);
    for (TQelNumEdit* field : {neBiasLIdc, neBiasBIdc, neBiasBs, neBiasJ, neBiasSFringe}) {
        field->SetSignificantDigits(DCBiasShownSignificantDigits);
        field->clear(); // empty until a design gives them
    }
    AddFieldRow(outGrid, 5, QStringLiteral("L(Idc) [mH]"), neBiasLIdc, false);
    AddFieldRow(outGrid, 6, QStringLiteral("B(Idc) [mT]"), neBiasBIdc, false);
    AddFieldRow(outGrid, 7, QStringLiteral("Bs [mT]"), neBiasBs, false);
    AddFieldRow(outGrid, 8, QStringLiteral("J [A/mm²]"), neBiasJ, false);
    AddFieldRow(outGrid, 9, QStringLiteral("sf [mm]"), neBiasSFringe, false);
    left->addWidget(gbOutput);

    acDCBias = NewAction("acDCBias", QStringLiteral("Calculate"), QString::fromLatin1(CalculateCategory));
    connect(acDCBias, &QAction::triggered, this, &TDCBiasTab::acDCBiasExecute);
    btnDCBias = NewActionButton(acDCBias, page, "btnDCBias");
    SetTabDefaultAction(page, acDCBias, btnDCBias);
    left->addWidget(btnDCBias);
    acBiasSpice = NewAction("acBiasSpice", QStringLiteral("Export SPICE model…"), QString::fromLatin1(CalculateCategory),
                            QStringLiteral("The choke of these inputs as a SPICE subcircuit (ngspice, LTspice)"));
    acBiasMas = NewAction("acBiasMas", QStringLiteral("Export MAS document…"), QString::fromLatin1(CalculateCategory),
                          QStringLiteral("The choke of these inputs as a MAS (Magnetic Agnostic Structure) document"));
    connect(acBiasSpice, &QAction::triggered, this, &TDCBiasTab::acBiasSpiceExecute);
    connect(acBiasMas, &QAction::triggered, this, &TDCBiasTab::acBiasMasExecute);
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(NewActionButton(acBiasSpice, page, "btnBiasSpice"));
    exportRow->addWidget(NewActionButton(acBiasMas, page, "btnBiasMas"));
    left->addLayout(exportRow);
    page->setContextMenuPolicy(Qt::ActionsContextMenu);
    page->addActions({acBiasSpice, acBiasMas});

    auto* gbReader = new QGroupBox(QStringLiteral("Data point reader"), page);
    gbReader->setObjectName(QStringLiteral("gbBiasReader"));
    auto* readerLayout = new QVBoxLayout(gbReader);
    lblBiasReaderX = NewReaderLabel(gbReader, "lblBiasReaderX");
    lblBiasReaderY = NewReaderLabel(gbReader, "lblBiasReaderY");
    readerLayout->addWidget(lblBiasReaderX);
    readerLayout->addWidget(lblBiasReaderY);
    left->addWidget(gbReader);
    left->addStretch(1);

    // The curve to draw and its axes.
    auto* middle = AddScrollingColumn(columns, 8, "sclBiasPlotAndChecks");
    auto* gbPlot = new QGroupBox(QStringLiteral("Plot data"), page);
    gbPlot->setObjectName(QStringLiteral("gbBiasPlot"));
    auto* plotGrid = new QGridLayout(gbPlot);
    neBiasPlotAl = NewBiasEdit(gbPlot, "neBiasPlotAl", 0, false);
    neBiasPlotN = NewBiasEdit(gbPlot, "neBiasPlotN", 0, false);
    neBiasPlotL = NewBiasEdit(gbPlot, "neBiasPlotL", 0, true);
    neBiasPlotAl->clear(); // empty (0) until the first calculation
    neBiasPlotN->clear();
    neBiasPlotL->clear();
    AddFieldRow(plotGrid, 0, QStringLiteral("Al [nH]"), neBiasPlotAl, false);
    AddFieldRow(plotGrid, 1, QStringLiteral("N "), neBiasPlotN, false);
    AddFieldRow(plotGrid, 2, QStringLiteral("L [mH]"), neBiasPlotL, false);
    acPlotDCBias = NewAction("acPlotDCBias", QStringLiteral("Plot"), QString::fromLatin1(CalculateCategory));
    connect(acPlotDCBias, &QAction::triggered, this, &TDCBiasTab::acPlotDCBiasExecute);
    btnPlotDCBias = NewActionButton(acPlotDCBias, gbPlot, "btnPlotDCBias");
    plotGrid->addWidget(btnPlotDCBias, 3, 0, 1, 2);
    middle->addWidget(gbPlot);

    rgBiasXAxis = new TRadioGroup(QStringLiteral("x-axis"), page);
    rgBiasXAxis->setObjectName(QStringLiteral("rgBiasXAxis"));
    rgBiasXAxis->AddItem(QStringLiteral("Hdc[A/m]"));
    rgBiasXAxis->AddItem(QStringLiteral("Idc[A]"));
    rgBiasXAxis->SetItemIndex(bxIdc);
    middle->addWidget(rgBiasXAxis);
    rgBiasYAxis = new TRadioGroup(QStringLiteral("y-axis"), page);
    rgBiasYAxis->setObjectName(QStringLiteral("rgBiasYAxis"));
    rgBiasYAxis->AddItem(QStringLiteral("µrev"));
    rgBiasYAxis->AddItem(QStringLiteral("Lrev"));
    rgBiasYAxis->AddItem(QStringLiteral("Lrev * Idc/2"));
    rgBiasYAxis->AddItem(QStringLiteral("µrev/µe"));
    rgBiasYAxis->SetItemIndex(byLrev);
    middle->addWidget(rgBiasYAxis);
    // Which gap s is, and what the design needs a second look at, beside the results.
    auto* gbChecks = new QGroupBox(QStringLiteral("Checks at Idc"), page);
    gbChecks->setObjectName(QStringLiteral("gbBiasChecks"));
    auto* checksLayout = new QVBoxLayout(gbChecks);
    auto* rippleGrid = new QGridLayout;
    neBiasDeltaB = NewBiasEdit(gbChecks, "neBiasDeltaB", 0, true);
    neBiasBPeak = NewBiasEdit(gbChecks, "neBiasBPeak", 0, true);
    neBiasPv = NewBiasEdit(gbChecks, "neBiasPv", 0, true);
    neBiasPcore = NewBiasEdit(gbChecks, "neBiasPcore", 0, true);
    for (TQelNumEdit* field : {neBiasDeltaB, neBiasBPeak, neBiasPv, neBiasPcore}) {
        field->SetSignificantDigits(DCBiasShownSignificantDigits);
        field->clear(); // empty without a ripple
    }
    AddFieldRow(rippleGrid, 0, QStringLiteral("ΔB [mT]"), neBiasDeltaB, false);
    AddFieldRow(rippleGrid, 1, QStringLiteral("B(Idc)+ΔB/2 [mT]"), neBiasBPeak, false);
    AddFieldRow(rippleGrid, 2, QStringLiteral("Pv [kW/m³]"), neBiasPv, false);
    AddFieldRow(rippleGrid, 3, QStringLiteral("Pcore [W]"), neBiasPcore, false);
    checksLayout->addLayout(rippleGrid);
    lblBiasRippleNote = new QLabel(gbChecks);
    lblBiasRippleNote->setObjectName(QStringLiteral("lblBiasRippleNote"));
    lblBiasGapNote = new QLabel(gbChecks);
    lblBiasGapNote->setObjectName(QStringLiteral("lblBiasGapNote"));
    lblBiasWarnings = new QLabel(gbChecks);
    lblBiasWarnings->setObjectName(QStringLiteral("lblBiasWarnings"));
    lblBiasWarnings->setStyleSheet(QStringLiteral("color: #b00000;"));
    for (QLabel* label : {lblBiasRippleNote, lblBiasGapNote, lblBiasWarnings}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        label->setMinimumWidth(180);
        checksLayout->addWidget(label);
    }
    middle->addWidget(gbChecks);
    middle->addStretch(1);

    BiasChart = new TCvnChart(page);
    BiasChart->setObjectName(QStringLiteral("BiasChart"));
    BiasChart->SetTitle(DCBiasChartTitle(byLrev));
    BiasChart->SetAxisTitle(TChartAxis::caBottom, DCBiasBottomAxisTitle(bxIdc));
    BiasChart->SetAxisTitle(TChartAxis::caLeft, DCBiasLeftAxisTitle(byLrev));
    BiasChart->SetLogarithmic(TChartAxis::caBottom, true);
    BiasChart->SetLegendVisible(true);
    BiasChart->setCursor(Qt::CrossCursor);
    BiasChart->setMouseTracking(true);
    BiasChart->setMinimumSize(420, 320);
    columns->addWidget(BiasChart, 1);

    FDesignResults = NewResultGroup({neBiasS, neBiasAl, neBiasN, neBiasMue, edtBiasD, neBiasLIdc, neBiasBIdc, neBiasBs,
                                     neBiasJ, neBiasSFringe, neBiasDeltaB, neBiasBPeak, neBiasPv, neBiasPcore},
                                    {neBiasL, neBiasIdc, neBiasDmurev, neBiasRipple, neBiasDuty, neBiasFreq,
                                     Form().rgTemperature});
    // The plot data's L is AL·N² of the plot fields, and a calculation of the design puts the design's L, AL and
    // N into them: the design's inputs that decide those count as its inputs too.
    FPlotResults = NewResultGroup({neBiasPlotL}, {neBiasPlotAl, neBiasPlotN, neBiasL, neBiasIdc, neBiasDmurev,
                                                  Form().rgTemperature});

    // Enter in the plot AL field draws the curve of that AL instead of running the design.
    RunOnEnter(neBiasPlotAl, [this] { PlotDCBias(); });
    connect(rgBiasXAxis, &TRadioGroup::ItemChosen, this, &TDCBiasTab::rgBiasXAxisClick);
    connect(rgBiasYAxis, &TRadioGroup::ItemChosen, this, &TDCBiasTab::rgBiasYAxisClick);
    connect(BiasChart, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* event) { BiasChartMouseMove(event->position().toPoint()); });
}

void TDCBiasTab::Init()
{
    lblBiasReaderX->clear();
    lblBiasReaderY->clear();
}

void TDCBiasTab::acDCBiasExecute() { CalculateDCBias(true); }

void TDCBiasTab::acPlotDCBiasExecute() { PlotDCBias(); }

void TDCBiasTab::PlotDCBias()
{
    neBiasPlotL->SetValue(RoundHalfEven(InductanceFromAl(neBiasPlotAl->Value(), neBiasPlotN->Value()), 4));
    CalculateDCBias(false);
}

void TDCBiasTab::CalculateDCBias(bool copyToPlotData)
{
    TBusyCursor busy;
    TDm* dm = Dm();
    if (!dm)
        throw ECvnError(QStringLiteral("No material data available!"));
    // The µa(B) table opened by the lookup at B = 0 serves the whole curve and is closed on every way out.
    TMuaBSetCloser closer{*dm};
    TResultRun designRun(*FDesignResults);
    TResultRun plotRun(*FPlotResults);
    // L and dµrev are refused with the design below (zero is refused there too); the others may be 0.
    if (!CheckInputRanges(Owner(), {{neBiasIdc, TInputRange::irNotNegative, QStringLiteral("The DC current Idc [A]"), true},
                                    {neBiasRipple, TInputRange::irNotNegative,
                                     QStringLiteral("The ripple current ΔI [A]")},
                                    {neBiasPlotAl, TInputRange::irNotNegative,
                                     QStringLiteral("The AL value of the plot data [nH]")},
                                    {neBiasPlotN, TInputRange::irNotNegative,
                                     QStringLiteral("The number of turns N of the plot data")}}))
        return;

    const int temperature = SelectedTemperature();
    const double bs = MaterialBs(temperature);
    neBiasPlotL->SetValue(RoundHalfEven(InductanceFromAl(neBiasPlotAl->Value(), neBiasPlotN->Value()), 4));
    plotRun.Done();
    const double ae = CoreAe();
    const double le = CoreLe();
    const double mui = MaterialMui();
    const qint64 materialId = MaterialId();
    TDCBiasInputs designInputs;
    designInputs.l = neBiasL->Value();
    designInputs.idc = neBiasIdc->Value();
    designInputs.dmurev = neBiasDmurev->Value();
    designInputs.ae = ae;
    designInputs.le = le;
    designInputs.mui = mui;
    designInputs.bs = bs;
    designInputs.mua0 = dm->FasterGetMuaB(materialId, temperature, 0.0, true);
    // A refused design changes no output and draws nothing; a refused input takes the focus.
    TDCBiasRefusal refusal = DCBiasRefusal(designInputs);
    const TDCBiasDesign design = refusal == TDCBiasRefusal::None ? DesignDCBias(designInputs) : TDCBiasDesign{};
    if (refusal == TDCBiasRefusal::None)
        refusal = design.refusal;
    if (refusal != TDCBiasRefusal::None) {
        ShowMessageDialog(Owner(), DCBiasRefusalText(refusal), QStringLiteral("Warning"), MB_ICONWARNING);
        if (refusal == TDCBiasRefusal::NoInductance)
            neBiasL->setFocus();
        else if (refusal == TDCBiasRefusal::NoDrop)
            neBiasDmurev->setFocus();
        return;
    }
    ShowDCBiasDesign(design, copyToPlotData);
    if (design.valid) {
        ShowDCBiasChecks(design, designInputs, FBiasWireDiameter, temperature);
        designRun.Done();
    }

    // Curve of the plot data.
    TDCBiasCurveInputs curveInputs;
    curveInputs.bs = bs;
    curveInputs.mui = mui;
    curveInputs.ae = ae;
    curveInputs.le = le;
    curveInputs.alPlot = neBiasPlotAl->Value();
    curveInputs.nPlot = neBiasPlotN->Value();
    curveInputs.xItem = rgBiasXAxis->ItemIndex();
    curveInputs.yItem = rgBiasYAxis->ItemIndex();
    const TDCBiasCurve curve = DCBiasCurve(curveInputs, [dm, materialId, temperature](double b) {
        return dm->FasterGetMuaB(materialId, temperature, b, false);
    });
    if (!curve.drawn)
        return;
    // The curve already on the chart (the same plot data again) is not drawn a second time.
    BiasChart->AddSeries(CSeriesKindLine, DCBiasCurveTitle(MaterialName(), neBiasPlotAl->text(), temperature),
                         int(materialId), curve.points);
}

void TDCBiasTab::ShowDCBiasDesign(const TDCBiasDesign& design, bool copyToPlotData)
{
    if (!design.valid)
        return; // no slope at the operating point: the fields keep what they show
    neBiasMue->SetValue(RoundHalfEven(design.mue, 0));
    neBiasS->SetValue(RoundHalfEven(design.s, 2));
    neBiasAl->SetValue(RoundHalfEven(design.al, 0));
    neBiasN->SetValue(RoundHalfEven(design.n, 0));
    // The wire is sized for the turns of the plot data, which a calculation sets to the design's turns.
    if (copyToPlotData) {
        neBiasPlotAl->SetValue(neBiasAl->Value());
        neBiasPlotN->SetValue(neBiasN->Value());
        neBiasPlotL->SetValue(neBiasL->Value());
    }
    FBiasWireDiameter = FindDCBiasWire();
    if (design.s < 0)
        ShowMessageDialog(Owner(), QStringLiteral("Value s is negativ, make another selection!"),
                          QStringLiteral("Warning"), MB_ICONWARNING);
}

void TDCBiasTab::ShowDCBiasChecks(const TDCBiasDesign& design, const TDCBiasInputs& inputs, double wireDiameter,
                                  int temperature)
{
    TDCBiasCheckInputs in;
    in.idc = inputs.idc;
    in.ae = inputs.ae;
    in.le = inputs.le;
    in.mui = inputs.mui;
    in.bs = inputs.bs;
    in.turns = neBiasN->Value();
    in.wireDiameter = wireDiameter;
    in.k1 = CoreK1();
    in.k2 = CoreK2();
    in.kFactorsApply = KFactorMaterials.contains(MaterialName(), Qt::CaseSensitive);
    in.kGapMin = CoreKFactorGaps().lo, in.kGapMax = CoreKFactorGaps().hi;
    const TDCBiasChecks checks = CheckDCBiasDesign(design, in);
    neBiasLIdc->SetValue(DCBiasShownValue(checks.lAtIdc));
    neBiasBIdc->SetValue(DCBiasShownValue(checks.bAtIdc));
    neBiasBs->SetValue(DCBiasShownValue(checks.bs));
    if (checks.j)
        neBiasJ->SetValue(DCBiasShownValue(*checks.j));
    else
        neBiasJ->clear();
    if (checks.sFringe)
        neBiasSFringe->SetValue(DCBiasShownValue(*checks.sFringe));
    else
        neBiasSFringe->clear();
    lblBiasGapNote->setText(DCBiasGapNote(checks));
    QStringList warnings = DCBiasCheckWarnings(checks);

    // The ripple's loss on the inductance at Idc as shown and the turns as built.
    TDCBiasRippleInputs rippleIn;
    rippleIn.ripple = neBiasRipple->Value();
    rippleIn.duty = neBiasDuty->Value();
    rippleIn.f = neBiasFreq->Value();
    rippleIn.t = temperature;
    rippleIn.lAtIdc = checks.lAtIdc;
    rippleIn.turns = in.turns;
    rippleIn.ae = in.ae;
    rippleIn.ve = CoreVe();
    rippleIn.bAtIdc = checks.bAtIdc;
    rippleIn.bs = checks.bs;
    TCoreLossTable loss;
    if (rippleIn.ripple > 0) {
        std::vector<TLossPoint> rows;
        for (const TPvMeasuredRow& row : PvMeasuredRows(*Dm(), MaterialId()))
            rows.push_back({row.f, row.b, row.t, row.pv});
        loss = TCoreLossTable(rows);
    }
    const TDCBiasRipple ripple = DCBiasRippleLoss(rippleIn, loss);
    const auto show = [](TQelNumEdit* field, std::optional<double> value) {
        if (value)
            field->SetValue(DCBiasShownValue(*value));
        else
            field->clear();
    };
    const bool swing = ripple.given && ripple.deltaB > 0;
    show(neBiasDeltaB, swing ? std::optional<double>(ripple.deltaB) : std::nullopt);
    show(neBiasBPeak, swing ? std::optional<double>(ripple.bPeak) : std::nullopt);
    show(neBiasPv, ripple.pv);
    show(neBiasPcore, ripple.pCore);
    lblBiasRippleNote->setText(ripple.refusal.isEmpty() ? ripple.note : ripple.refusal);
    if (const QString warning = DCBiasRippleWarning(ripple); !warning.isEmpty())
        warnings << warning;
    lblBiasWarnings->setText(warnings.join(QLatin1Char('\n')));
}

double TDCBiasTab::FindDCBiasWire()
{
    edtBiasD->clear();
    const double an = CoreAn();
    if (an == 0) {
        // Without a coil former's winding cross-section no wire can be sized: say so instead of an empty field.
        ShowNoBobbinWarning();
        return 0;
    }
    const double turns = neBiasPlotN->Value();
    const std::vector<TWireData>& wires = Dm()->Wires();
    QVector<double> turnsPerMm2;
    for (const TWireData& wire : wires)
        turnsPerMm2.append(wire.turnsPerMm2);
    const int wire = FirstWireForTurns(turnsPerMm2, turns, an);
    // Shown as the catalogue's display text: the shortest decimal form of the stored number.
    if (wire < 0)
        return 0;
    edtBiasD->setText(WireSizeText(wires[size_t(wire)].d, wires[size_t(wire)].awg, QLocale()));
    return wires[size_t(wire)].d;
}

void TDCBiasTab::rgBiasXAxisClick()
{
    const int item = rgBiasXAxis->ItemIndex();
    if (item >= 0)
        BiasChart->SetAxisTitle(TChartAxis::caBottom, DCBiasBottomAxisTitle(item));
    ClearSeries(BiasChart);
    CalculateDCBias(true);
}

void TDCBiasTab::rgBiasYAxisClick()
{
    const int item = rgBiasYAxis->ItemIndex();
    if (item >= 0) {
        BiasChart->SetAxisTitle(TChartAxis::caLeft, DCBiasLeftAxisTitle(item));
        BiasChart->SetTitle(DCBiasChartTitle(item));
    }
    ClearSeries(BiasChart);
    CalculateDCBias(true);
}

void TDCBiasTab::BiasChartMouseMove(const QPoint& position)
{
    if (BiasChart->SeriesCount() < 1)
        return;
    const QPointF value = BiasChart->MouseToAxisValues(position);
    const QLocale locale;
    const int xItem = rgBiasXAxis->ItemIndex();
    if (xItem >= 0) {
        const QString x = AxisReadout(rgBiasXAxis->ItemText(xItem), value.x(), 3, locale);
        if (!x.isEmpty())
            lblBiasReaderX->setText(x);
    }
    // Four significant digits: what a position under the mouse is worth ("0.3353 mH", "1520 µrev").
    const QString y = AxisReadout(BiasChart->AxisTitle(TChartAxis::caLeft), value.y(),
                                  SignificantDecimals(value.y(), 4), locale);
    if (!y.isEmpty())
        lblBiasReaderY->setText(y);
}

namespace {

// The Tamb and ΔTmax the DC-bias tab lacks: the choke advisor's defaults, named in the export's message.
QString BiasExportNote(const TChokeRequirements& req)
{
    return QStringLiteral("The DC-bias tab has no ambient temperature or permitted rise: the winding, losses and "
                          "temperature are the choke advisor's design of this core and material at its defaults "
                          "Tamb %1 °C and ΔTmax %2 K.")
        .arg(req.tAmbient)
        .arg(req.dTMax);
}

} // namespace

// Runs export with the choke of the tab's inputs, or says why there is none.
template <typename TExport> static void ExportBiasChoke(TDCBiasTab& tab, TDm* dm, const TCoreData* core,
                                                       qint64 materialId, QWidget* owner, TExport exportChoke)
{
    if (!dm || !core) {
        ShowMessageDialog(owner, QStringLiteral("No data for this selection!"), QStringLiteral("Warning"),
                          MB_ICONWARNING);
        return;
    }
    TChokeRequirements req;
    req.l = tab.neBiasL->Value();
    req.idc = tab.neBiasIdc->Value();
    req.dmurev = tab.neBiasDmurev->Value();
    req.ripple = tab.neBiasRipple->Value();
    req.duty = tab.neBiasDuty->Value();
    req.f = tab.neBiasFreq->Value();
    QString refusal = ChokeRequirementsRefusal(req);
    if (refusal.isEmpty() && !(req.duty > 0 && req.duty < 1))
        refusal = QStringLiteral("The duty cycle D must lie between 0 and 1.");
    TChokeCatalogue catalogue;
    TDesignedChoke choke;
    if (refusal.isEmpty()) {
        TBusyCursor busy;
        catalogue = ReadChokeCatalogue(*dm);
        choke = DesignedChokeOfKeys(catalogue, core->id, materialId, req, req.duty, &refusal);
    }
    if (!refusal.isEmpty()) {
        ShowMessageDialog(owner, refusal, QStringLiteral("Warning"), MB_ICONWARNING);
        return;
    }
    QStringList notes{BiasExportNote(req)};
    if (!choke.design.Feasible())
        notes << QStringLiteral("The design is refused by the advisor: ") + ChokeRefusalText(choke.design.refusal);
    exportChoke(choke, notes);
}

void TDCBiasTab::acBiasSpiceExecute()
{
    ExportBiasChoke(*this, Dm(), Form().CalcCore(), MaterialId(), Owner(),
                    [this](const TDesignedChoke& c, const QStringList& notes) { ExportChokeSpice(Owner(), c, notes); });
}

void TDCBiasTab::acBiasMasExecute()
{
    ExportBiasChoke(*this, Dm(), Form().CalcCore(), MaterialId(), Owner(),
                    [this](const TDesignedChoke& c, const QStringList& notes) { ExportChokeMas(Owner(), *Dm(), c, notes); });
}
