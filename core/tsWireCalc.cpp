// Tab "Wire calculation": the winding of N turns on the chosen core's bobbin (the catalogue's round wire for m
// layers, litz wire or foil), the window fill factor, the DC resistance at the winding temperature, the skin depth
// and the AC resistance at one frequency (Dowell), the copper loss and current density of the winding current, and
// Rac/Rdc over frequency as a chart.
#include "compute/ComputingUnit.h"
#include "compute/MagneticFormulas.h"
#include "compute/CvnError.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "design/ReadoutDesign.h"
#include "design/WireDesign.h"
#include "core/tsWireCalc.h"
#include "forms/LiveResults.h"
#include <limits>
#include "core/fCoreForm.h"
#include "forms/FieldRows.h"
#include "forms/InputChecks.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {
TQelNumEdit* NewWireEdit(QWidget* parent, const char* name, double value, bool readOnly, int decimals = -1)
{
    return NewNumEdit(parent, name, value, readOnly, TNumEditLook().Decimals(decimals).ClickFocusWhenReadOnly());
}

// Shows or hides a field with its caption; a hidden field is also disabled, so that the range check skips it.
void ShowRow(QGridLayout* grid, QWidget* field, bool shown)
{
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (grid->itemAt(i)->widget() == field) {
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
                    item->widget()->setVisible(shown);
            break;
        }
    }
    field->setEnabled(shown);
}

} // namespace

void TWireCalcTab::Build()
{
    QWidget* page = Page();
    auto* columns = NewTabColumns(page);

    WireChart = new TCvnChart(page);
    WireChart->setObjectName(QStringLiteral("WireChart"));
    WireChart->SetTitle(QStringLiteral("Rac/Rdc vs. frequency"));
    WireChart->SetAxisTitle(TChartAxis::caBottom, QStringLiteral("f [kHz]"));
    WireChart->SetAxisTitle(TChartAxis::caLeft, QStringLiteral("Rac/Rdc"));
    WireChart->SetLogarithmic(TChartAxis::caBottom, true);
    WireChart->SetLogarithmic(TChartAxis::caLeft, true);
    WireChart->SetLegendVisible(true);
    WireChart->setCursor(Qt::CrossCursor);
    WireChart->setMouseTracking(true);
    WireChart->setMinimumSize(420, 320);
    columns->addWidget(WireChart, 1);

    auto* right = AddColumn(columns, 8);
    auto* gbWinding = new QGroupBox(QStringLiteral("Winding"), page);
    gbWinding->setObjectName(QStringLiteral("gbWireWinding"));
    auto* grid = new QGridLayout(gbWinding);
    neLayer = NewWireEdit(gbWinding, "neLayer", 1, false);
    neNTotal = NewWireEdit(gbWinding, "neNTotal", 0, false);
    neNTotal->clear(); // empty (0) until the user types the turns
    cbWindingKind = new QComboBox(gbWinding);
    cbWindingKind->setObjectName(QStringLiteral("cbWindingKind"));
    cbWindingKind->addItems({QStringLiteral("Round wire"), QStringLiteral("Litz wire"), QStringLiteral("Foil")});
    cbLitzCatalogue = new QComboBox(gbWinding);
    cbLitzCatalogue->setObjectName(QStringLiteral("cbLitzCatalogue"));
    cbFoilCatalogue = new QComboBox(gbWinding);
    cbFoilCatalogue->setObjectName(QStringLiteral("cbFoilCatalogue"));
    // 100 strands of 0.1 mm in the development catalogue's bundle.
    neStrandD = NewWireEdit(gbWinding, "neStrandD", 0.1, false);
    neStrands = NewWireEdit(gbWinding, "neStrands", 100, false);
    neBundleD = NewWireEdit(gbWinding, "neBundleD", 1.39, false);
    nePacking = NewWireEdit(gbWinding, "nePacking", 0, true, 0);
    neFoilT = NewWireEdit(gbWinding, "neFoilT", 0.1, false);
    neFoilB = NewWireEdit(gbWinding, "neFoilB", 0, false);
    neFoilB->clear(); // empty: the coil height
    neFoilIns = NewWireEdit(gbWinding, "neFoilIns", 0.05, false);
    neFw = NewWireEdit(gbWinding, "neFw", 0, true);
    edtWireD = new QLineEdit(gbWinding);
    edtWireD->setObjectName(QStringLiteral("edtWireD"));
    ShowAsResultField(edtWireD);
    edtWireD->setAlignment(Qt::AlignCenter);
    edtWireD->setMinimumWidth(110);
    neRdc = NewWireEdit(gbWinding, "neRdc", 0, true);
    neWireFreq = NewWireEdit(gbWinding, "neWireFreq", 10, false);
    neDP = NewWireEdit(gbWinding, "neDP", 0, true);
    neRac = NewWireEdit(gbWinding, "neRac", 0, true);
    int row = 0;
    AddFieldRow(grid, row++, QStringLiteral("Layer"), neLayer, true);
    AddFieldRow(grid, row++, QStringLiteral("N-total"), neNTotal, true);
    AddFieldRow(grid, row++, QStringLiteral("Kind"), cbWindingKind, false);
    AddFieldRow(grid, row++, QStringLiteral("Litz wire"), cbLitzCatalogue, false);
    AddFieldRow(grid, row++, QStringLiteral("d_s [mm]"), neStrandD, true);
    AddFieldRow(grid, row++, QStringLiteral("Strands"), neStrands, true);
    AddFieldRow(grid, row++, QStringLiteral("D [mm]"), neBundleD, true);
    AddFieldRow(grid, row++, QStringLiteral("Packing [%]"), nePacking, false);
    AddFieldRow(grid, row++, QStringLiteral("Foil"), cbFoilCatalogue, false);
    AddFieldRow(grid, row++, QStringLiteral("t [mm]"), neFoilT, true);
    AddFieldRow(grid, row++, QStringLiteral("b [mm]"), neFoilB, false);
    AddFieldRow(grid, row++, QStringLiteral("t_ins [mm]"), neFoilIns, false);
    AddFieldRow(grid, row++, QStringLiteral("fw [%]"), neFw, false);
    AddFieldRow(grid, row++, QStringLiteral("d [mm]"), edtWireD, false);
    AddFieldRow(grid, row++, QStringLiteral("Rdc [Ω]"), neRdc, false);
    AddFieldRow(grid, row++, QStringLiteral("f [kHz]"), neWireFreq, true);
    AddFieldRow(grid, row++, QStringLiteral("d_p [mm]"), neDP, false);
    AddFieldRow(grid, row++, QStringLiteral("Rac [Ω]"), neRac, false);
    right->addWidget(gbWinding);

    auto* gbCurrent = new QGroupBox(QStringLiteral("Temperature and current"), page);
    gbCurrent->setObjectName(QStringLiteral("gbWireCurrent"));
    auto* currentGrid = new QGridLayout(gbCurrent);
    // The default temperature is the one of the resistivity the tab always used (28.15 °C), kept exactly.
    neWindingT = NewWireEdit(gbCurrent, "neWindingT", DefaultWindingTemperature(), false, 2);
    neIrms = NewWireEdit(gbCurrent, "neIrms", 0, false);
    neIrms->clear(); // empty: no loss
    neIdc = NewWireEdit(gbCurrent, "neIdc", 0, false);
    nePCu = NewWireEdit(gbCurrent, "nePCu", 0, true);
    neJ = NewWireEdit(gbCurrent, "neJ", 0, true);
    nePCu->clear(); // no loss before a current is given
    neJ->clear();
    AddFieldRow(currentGrid, 0, QStringLiteral("T_w [°C]"), neWindingT, true);
    AddFieldRow(currentGrid, 1, QStringLiteral("I_rms [A]"), neIrms, false);
    AddFieldRow(currentGrid, 2, QStringLiteral("I_dc [A]"), neIdc, false);
    AddFieldRow(currentGrid, 3, QStringLiteral("P_Cu [W]"), nePCu, false);
    AddFieldRow(currentGrid, 4, QStringLiteral("J [A/mm²]"), neJ, false);
    right->addWidget(gbCurrent);
    connect(cbWindingKind, &QComboBox::currentIndexChanged, this, &TWireCalcTab::KindChanged);
    connect(cbLitzCatalogue, &QComboBox::activated, this, &TWireCalcTab::LitzCatalogueChosen);
    connect(cbFoilCatalogue, &QComboBox::activated, this, &TWireCalcTab::FoilCatalogueChosen);
    // A typed value leaves the catalogue's entry.
    for (TQelNumEdit* field : {neStrandD, neStrands, neBundleD})
        connect(field, &QLineEdit::textEdited, this, [this] { cbLitzCatalogue->setCurrentIndex(0); });
    connect(neFoilT, &QLineEdit::textEdited, this, [this] { cbFoilCatalogue->setCurrentIndex(0); });

    acWireCalc = NewAction("acWireCalc", QStringLiteral("Calculate"), QString::fromLatin1(CalculateCategory));
    connect(acWireCalc, &QAction::triggered, this, &TWireCalcTab::acWireCalcExecute);
    btnWireCalc = NewActionButton(acWireCalc, page, "btnWireCalc");
    SetTabDefaultAction(page, acWireCalc, btnWireCalc);
    right->addWidget(btnWireCalc);

    auto* gbReader = new QGroupBox(QStringLiteral("Data point reader"), page);
    gbReader->setObjectName(QStringLiteral("gbWireReader"));
    auto* readerLayout = new QVBoxLayout(gbReader);
    lblRacRdc = new QLabel(gbReader);
    lblRacRdc->setObjectName(QStringLiteral("lblRacRdc"));
    lblRacFreq = new QLabel(gbReader);
    lblRacFreq->setObjectName(QStringLiteral("lblRacFreq"));
    for (QLabel* label : {lblRacRdc, lblRacFreq}) {
        label->setMinimumWidth(160);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readerLayout->addWidget(label);
    }
    right->addWidget(gbReader);
    right->addStretch(1);

    FWireResults = NewResultGroup({neFw, edtWireD, nePacking, neRdc},
                                  {cbWindingKind, neLayer, neNTotal, neStrandD, neStrands, neBundleD, neFoilT,
                                   neFoilB, neFoilIns, neWindingT});
    FRacResults = NewResultGroup({neDP, neRac}, {cbWindingKind, neLayer, neNTotal, neStrandD, neStrands, neBundleD,
                                                 neFoilT, neFoilB, neFoilIns, neWindingT, neWireFreq});
    FLossResults = NewResultGroup({nePCu, neJ}, {cbWindingKind, neLayer, neNTotal, neStrandD, neStrands, neBundleD,
                                                 neFoilT, neFoilB, neFoilIns, neWindingT, neWireFreq, neIrms,
                                                 neIdc});
    // Rac/Rdc for the transmissible-power tab, out of date with the fields that show Rac and Rdc.
    Form().Results()->Declare(WireCalcPage, RacRdcResult, {neRac, neRdc});
    // The start values are no results: another tab must not take them over as the winding's resistances.
    FWireResults->MarkOutOfDate(TResultFreshness::NotCalculatedReason());
    FRacResults->MarkOutOfDate(TResultFreshness::NotCalculatedReason());
    FLossResults->MarkOutOfDate(TResultFreshness::NotCalculatedReason());
    KindChanged();
    connect(WireChart, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* event) { WireChartMouseMove(event->position().toPoint()); });
}

void TWireCalcTab::Init()
{
    FWireLength = 0.0;
    lblRacRdc->clear();
    lblRacFreq->clear();
}

void TWireCalcTab::acWireCalcExecute() { CalculateWire(true); }

TWindingKind TWireCalcTab::Kind() const { return TWindingKind(std::max(0, cbWindingKind->currentIndex())); }

TWindingSpec TWireCalcTab::Winding() const
{
    TWindingSpec w;
    w.kind = Kind();
    w.turns = neNTotal->Value();
    w.layers = neLayer->Value();
    w.width = CoreCoilHeight();
    w.d = FWireLength;
    w.litz = {neStrandD->Value(), neStrands->Value(), neBundleD->Value()};
    w.foil = {neFoilT->Value(), neFoilB->Value() > 0 ? neFoilB->Value() : w.width, neFoilIns->Value()};
    return w;
}

double TWireCalcTab::Resistivity() const { return CopperResistivityAt(neWindingT->Value()); }

void TWireCalcTab::KindChanged()
{
    const TWindingKind kind = Kind();
    auto* grid = static_cast<QGridLayout*>(neLayer->parentWidget()->layout());
    ShowRow(grid, neLayer, kind != TWindingKind::wkFoil);
    for (QWidget* field : {static_cast<QWidget*>(cbLitzCatalogue), static_cast<QWidget*>(neStrandD),
                           static_cast<QWidget*>(neStrands), static_cast<QWidget*>(neBundleD),
                           static_cast<QWidget*>(nePacking)})
        ShowRow(grid, field, kind == TWindingKind::wkLitz);
    for (QWidget* field : {static_cast<QWidget*>(cbFoilCatalogue), static_cast<QWidget*>(neFoilT),
                           static_cast<QWidget*>(neFoilB), static_cast<QWidget*>(neFoilIns)})
        ShowRow(grid, field, kind == TWindingKind::wkFoil);
    if (kind != TWindingKind::wkRound)
        FillWindingCatalogue();
}

void TWireCalcTab::FillWindingCatalogue()
{
    if (cbLitzCatalogue->count() > 0 || cbFoilCatalogue->count() > 0)
        return;
    const QLocale locale;
    // The first entry of each list stands for the values as typed.
    cbLitzCatalogue->addItem(QStringLiteral("as typed"));
    for (const TLitzData& litz : Dm()->LitzWires())
        cbLitzCatalogue->addItem(QStringLiteral("%1 × %2 mm (D %3 mm)")
                                     .arg(QString::number(litz.strands), ShortestDecimalText(litz.strandD, locale),
                                          ShortestDecimalText(litz.bundleD, locale)));
    cbFoilCatalogue->addItem(QStringLiteral("as typed"));
    for (double t : Dm()->FoilThicknesses())
        cbFoilCatalogue->addItem(ShortestDecimalText(t, locale) + QStringLiteral(" mm"));
}

void TWireCalcTab::LitzCatalogueChosen(int index)
{
    const std::vector<TLitzData>& litz = Dm()->LitzWires();
    if (index < 1 || size_t(index) > litz.size())
        return;
    const TLitzData& chosen = litz[size_t(index - 1)];
    neStrands->SetValue(chosen.strands);
    neStrandD->SetValue(chosen.strandD);
    neBundleD->SetValue(chosen.bundleD);
}

void TWireCalcTab::FoilCatalogueChosen(int index)
{
    const std::vector<double>& foils = Dm()->FoilThicknesses();
    if (index < 1 || size_t(index) > foils.size())
        return;
    neFoilT->SetValue(foils[size_t(index - 1)]);
}

void TWireCalcTab::CalculateWire(bool interactive)
{
    // Entering the tab chooses the wire and its Rdc but no Rac: only a calculation by the user brings Rac up to
    // date, and a refused one leaves both groups out of date.
    TResultRun wireRun(*FWireResults);
    std::optional<TResultRun> racRun;
    std::optional<TResultRun> lossRun;
    if (interactive) {
        racRun.emplace(*FRacResults);
        lossRun.emplace(*FLossResults);
    }
    // The wire pitch m·h/N needs at least one layer; turns and frequency are not negative, and the frequency,
    // a required field, is not left empty (a typed 0 skips the skin depth and Rac). Fields of the other winding
    // kinds are disabled and not checked.
    if (interactive &&
        !CheckInputRanges(Owner(), {{neLayer, TInputRange::irPositive, QStringLiteral("The number of layers")},
                                    {neNTotal, TInputRange::irNotNegative, QStringLiteral("The number of turns N")},
                                    {neStrandD, TInputRange::irPositive, QStringLiteral("The strand diameter d_s [mm]"), true},
                                    {neStrands, TInputRange::irPositive, QStringLiteral("The number of strands"), true},
                                    {neBundleD, TInputRange::irPositive, QStringLiteral("The bundle diameter D [mm]"), true},
                                    {neFoilT, TInputRange::irPositive, QStringLiteral("The foil thickness t [mm]"), true},
                                    {neFoilB, TInputRange::irNotNegative, QStringLiteral("The foil width b [mm]")},
                                    {neFoilIns, TInputRange::irNotNegative, QStringLiteral("The insulation t_ins [mm]")},
                                    {neWireFreq, TInputRange::irNotNegative, QStringLiteral("The frequency f [kHz]"), true},
                                    {neWindingT, TInputRange::irAboveAbsoluteZero, QStringLiteral("The winding temperature T_w [°C]"), true},
                                    {neIrms, TInputRange::irNotNegative, QStringLiteral("The RMS current I_rms [A]")}}))
        return;
    if (const QString refusal = WindingTemperatureRefusal(neWindingT->Value()); interactive && !refusal.isEmpty()) {
        ShowMessageDialog(Owner(), refusal, QStringLiteral("Warning"), MB_ICONWARNING);
        neWindingT->setFocus();
        return;
    }
    if (!SelectWindingWire(interactive))
        return;
    TBusyCursor busy;
    CalculateRdc();
    const bool rdc = FWireLength > 0 && CoreLn() != 0; // without lN the wire and its curve, but no Rdc
    if (rdc)
        wireRun.Done();
    PlotRacRdc();
    if (interactive) {
        CalculateRac();
        if (rdc && neWireFreq->Value() != 0) {
            racRun->Done();
            if (CalculateLoss(true))
                lossRun->Done();
        }
    }
}

bool TWireCalcTab::SelectWindingWire(bool interactive)
{
    FWireLength = 0.0;
    const double an = CoreAn();
    const double coilHeight = CoreCoilHeight();
    if (an == 0 || coilHeight == 0) {
        ShowInvalidCoreDataWarning();
        return false;
    }
    const double turns = neNTotal->Value();
    if (interactive && turns == 0) {
        ShowMessageDialog(Owner(), QStringLiteral("Please insert value in field N!"), QStringLiteral("Warning"),
                          MB_ICONWARNING);
        neNTotal->setFocus();
        return false;
    }
    if (Kind() == TWindingKind::wkLitz)
        return SelectLitz(interactive, an, coilHeight, turns);
    if (Kind() == TWindingKind::wkFoil)
        return SelectFoil(interactive, an, coilHeight);
    const double layers = neLayer->Value();

    QVector<TWindingWire> wires;
    QStringList awg;
    for (const TWireData& wire : Dm()->Wires()) {
        wires.append({wire.d, wire.fcu});
        awg.append(wire.awg);
    }
    const TWireChoice choice = ChooseWindingWire(wires, turns, layers, coilHeight, an);
    if (choice.index < 0) {
        // No catalogue wire is thin enough: the fields keep what they show. Entering the tab asks nothing.
        if (interactive && !wires.isEmpty()) {
            const QLocale locale;
            const TWindingWire& thinnest = wires.last();
            ShowMessageDialog(
                Owner(),
                QStringLiteral("No wire of the catalogue fits %1 turns in %2 layers: the coil height leaves "
                               "%3 mm per turn (m·h/N), less than the %4 mm pitch of the thinnest wire (AWG %5).")
                    .arg(ShortestDecimalText(turns, locale), ShortestDecimalText(layers, locale),
                         ShortestDecimalText(RoundHalfEven(layers * coilHeight / turns, 4), locale),
                         ShortestDecimalText(RoundHalfEven(WirePitch(thinnest), 4), locale), awg.last()),
                QStringLiteral("Warning"), MB_ICONWARNING);
        }
        return false;
    }
    neFw->SetValue(RoundHalfEven(choice.fw, 0));
    FWireLength = choice.d;
    edtWireD->setText(WireSizeText(choice.d, awg[choice.index], QLocale()));
    if (choice.fw > 100) {
        // Reported through the application's error handling. Entering the tab asks nothing: the fill factor
        // on show says enough, and the tab change itself must not fail.
        if (interactive)
            throw ECvnError(QStringLiteral("Window fill factor surpassed 100%!"));
        return false;
    }
    return true;
}

bool TWireCalcTab::SelectLitz(bool interactive, double an, double coilHeight, double turns)
{
    const TWindingSpec w = Winding();
    const QLocale locale;
    const auto refuse = [&](const QString& text) {
        if (interactive)
            ShowMessageDialog(Owner(), text, QStringLiteral("Warning"), MB_ICONWARNING);
        return false;
    };
    const double packing = LitzPacking(w.litz);
    if (!(w.litz.strandD > 0) || !(w.litz.strands > 0) || !(w.litz.bundleD > 0))
        return false;
    if (packing > MaxLitzPacking)
        return refuse(QStringLiteral("A bundle of %1 mm holds no %2 strands of %3 mm: they would fill %4 % of it, "
                                     "more than the 90.7 % of hexagonally packed round strands.")
                          .arg(ShortestDecimalText(w.litz.bundleD, locale), ShortestDecimalText(w.litz.strands, locale),
                               ShortestDecimalText(w.litz.strandD, locale),
                               ShortestDecimalText(RoundHalfEven(packing * 100, 1), locale)));
    if (!LitzFitsLayers(w))
        return refuse(QStringLiteral("The litz wire of %1 mm does not fit %2 turns in %3 layers: the coil height "
                                     "leaves %4 mm per turn (m·h/N).")
                          .arg(ShortestDecimalText(w.litz.bundleD, locale), ShortestDecimalText(turns, locale),
                               ShortestDecimalText(w.layers, locale),
                               ShortestDecimalText(RoundHalfEven(w.layers * coilHeight / turns, 4), locale)));
    const double fw = WindingFill(w, an);
    nePacking->SetValue(RoundHalfEven(packing * 100, 0));
    neFw->SetValue(RoundHalfEven(fw, 0));
    FWireLength = w.litz.bundleD;
    edtWireD->setText(QStringLiteral("%1 × %2 (D %3)")
                          .arg(ShortestDecimalText(w.litz.strands, locale), ShortestDecimalText(w.litz.strandD, locale),
                               ShortestDecimalText(w.litz.bundleD, locale)));
    if (fw > 100) {
        if (interactive)
            throw ECvnError(QStringLiteral("Window fill factor surpassed 100%!"));
        return false;
    }
    return true;
}

bool TWireCalcTab::SelectFoil(bool interactive, double an, double coilHeight)
{
    const TWindingSpec w = Winding();
    const QLocale locale;
    if (!(w.foil.thickness > 0))
        return false;
    if (w.foil.width > coilHeight) {
        if (interactive)
            ShowMessageDialog(Owner(),
                              QStringLiteral("The foil of %1 mm width does not fit the coil height of %2 mm.")
                                  .arg(ShortestDecimalText(w.foil.width, locale),
                                       ShortestDecimalText(coilHeight, locale)),
                              QStringLiteral("Warning"), MB_ICONWARNING);
        return false;
    }
    const double fw = WindingFill(w, an);
    neFw->SetValue(RoundHalfEven(fw, 0));
    FWireLength = w.foil.thickness;
    edtWireD->setText(QStringLiteral("%1 × %2")
                          .arg(ShortestDecimalText(w.foil.thickness, locale), ShortestDecimalText(w.foil.width, locale)));
    if (fw > 100) {
        if (interactive)
            throw ECvnError(QStringLiteral("Window fill factor surpassed 100%!"));
        return false;
    }
    return true;
}

void TWireCalcTab::CalculateRdc()
{
    if (!(FWireLength > 0))
        return;
    const double ln = CoreLn();
    if (ln == 0) {
        ShowInvalidCoreDataWarning();
        return;
    }
    FRdc = WindingDcResistance(Winding(), ln, Resistivity());
    neRdc->SetValue(RoundHalfEven(FRdc, 3));
}

void TWireCalcTab::PlotRacRdc()
{
    if (edtWireD->text().isEmpty() || !(FWireLength > 0))
        return;
    const TWindingSpec w = Winding();
    const QString layers = neLayer->text() + (neLayer->Value() == 1 ? QStringLiteral(" layer") : QStringLiteral(" layers"));
    QString title = layers;
    if (w.kind == TWindingKind::wkLitz)
        title = QStringLiteral("Litz ") + edtWireD->text() + QStringLiteral(", ") + layers;
    else if (w.kind == TWindingKind::wkFoil)
        title = QStringLiteral("Foil ") + edtWireD->text() + QStringLiteral(", ") + neNTotal->text() +
                QStringLiteral(" turns");
    WireChart->AddSeries(CSeriesKindLine, title, int(MaterialId()), RacRdcSweep(w, Resistivity()));
}

void TWireCalcTab::CalculateRac()
{
    const double f = neWireFreq->Value();
    if (f == 0)
        return;
    const double rho = Resistivity();
    neDP->SetValue(RoundHalfEven(SkinDepth(f, rho), 3));
    // From the unrounded DC resistance: a thick winding of few turns shows Rdc as 0.000 but has a resistance.
    FRac = WindingAcFactor(Winding(), f, rho) * FRdc;
    neRac->SetValue(RoundHalfEven(FRac, 2));
    // The factor itself, not the ratio of the rounded fields (none for an Rdc of 0).
    const std::optional<double> factor = AcResistanceFactor(FRac, FRdc);
    Form().Results()->Set(WireCalcPage, RacRdcResult, factor.value_or(std::numeric_limits<double>::quiet_NaN()));
}

bool TWireCalcTab::CalculateLoss(bool interactive)
{
    if (neIrms->text().isEmpty()) {
        // No current typed: no loss, rather than a loss of 0 W.
        nePCu->clear();
        neJ->clear();
        return true;
    }
    const double irms = neIrms->Value();
    const std::optional<TCopperLoss> loss = WindingCopperLoss(FRdc, FRac, irms, neIdc->Value());
    if (!loss) {
        if (interactive) {
            ShowMessageDialog(Owner(), QStringLiteral("The DC part I_dc cannot exceed the RMS current I_rms."),
                              QStringLiteral("Warning"), MB_ICONWARNING);
            neIdc->setFocus();
        }
        return false;
    }
    nePCu->SetValue(RoundHalfEven(loss->p, 3));
    neJ->SetValue(RoundHalfEven(CurrentDensity(irms, WindingCopperArea(Winding())), 2));
    return true;
}

void TWireCalcTab::WireChartMouseMove(const QPoint& position)
{
    if (WireChart->SeriesCount() < 1)
        return;
    const QPointF value = WireChart->MouseToAxisValues(position);
    const QLocale locale;
    const QString x = AxisReadout(WireChart->AxisTitle(TChartAxis::caBottom), value.x(), 2, locale);
    if (!x.isEmpty())
        lblRacRdc->setText(x);
    lblRacFreq->setText(QStringLiteral("Rac/Rdc=") + ReadoutNumber(value.y(), 2, locale) + QStringLiteral("[-]"));
}
