// Tab "Harm. distortion": a small-signal transformer on the chosen core and material. Its winding design is
// completed from one of two sets of inputs (turn ratio, L1 and winding resistances; or AL, turns and wires),
// then the third-harmonic attenuation k3c [dB] that the core's hysteresis causes in the given circuit is
// computed. The two input modes share their fields: each writes its results into the other's inputs.
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "forms/FieldRows.h"
#include "design/HarmonicDesign.h"
#include "design/WireDesign.h"
#include "core/tsHarmDist.h"
#include "core/fCoreForm.h"
#include "data/CatalogueReads.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/InputChecks.h"
#include "forms/MessageDialogs.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString WarningCaption = QStringLiteral("Warning");
constexpr int WarningFlags = 0x30;
const QString NotPositiveWarning = QStringLiteral("Value must be greater than zero!");

TQelNumEdit* NewHarmEdit(QWidget* parent, const char* name, double value, bool readOnly = false)
{
    return NewNumEdit(parent, name, value, readOnly, TNumEditLook().Decimals(-1).Width(90, 110));
}

QLabel* NewLabel(const QString& text, QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QComboBox* NewWireCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    combo->setMinimumWidth(110);
    combo->setMaximumWidth(130);
    return combo;
}

// The number in front of the first "(" of a wire field: the diameter [mm]; the whole text when there is none.
double WireFieldDiameter(const QComboBox* combo)
{
    const QString text = combo->currentText();
    const int bracket = text.indexOf(QLatin1Char('('));
    return ParseDecimal(bracket < 0 ? text : text.left(bracket));
}

// Fixed-point text with the locale's decimal separator.
QString FixedText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// Warns about a design the inputs do not allow, with the focus on the field at fault (fieldAt: the field of
// each "not above zero" verdict); false when the design went through.
bool RefuseDesign(TfrmCore* form, THarmDesignStatus status,
                  std::initializer_list<std::pair<THarmDesignStatus, QWidget*>> fieldAt)
{
    switch (status) {
    case THarmDesignStatus::hdsOk:
        return false;
    case THarmDesignStatus::hdsNoBobbin:
        ShowMessageDialog(form, NoBobbinText(), WarningCaption, WarningFlags);
        return true;
    case THarmDesignStatus::hdsFCuOutOfRange:
        ShowMessageDialog(
            form,
            QStringLiteral("fCu out of range (%1 - %2). Please check your design!")
                .arg(FixedText(CvnConstants.RatioLowerBound, 2), FixedText(CvnConstants.RatioUpperBound, 2)),
            WarningCaption, WarningFlags);
        return true;
    default:
        break;
    }
    for (const auto& [verdict, field] : fieldAt)
        if (verdict == status) {
            ShowMessageDialog(form, NotPositiveWarning, WarningCaption, WarningFlags);
            field->setFocus();
            break;
        }
    return true;
}
} // namespace

void THarmDistTab::Build()
{
    QWidget* page = Page();
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(10);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    outer->addLayout(columns);

    // Circuit conditions.
    gbCircuitConditions = new QGroupBox(QStringLiteral("Circuit conditions"), page);
    gbCircuitConditions->setObjectName(QStringLiteral("gbCircuitConditions"));
    auto* cc = new QGridLayout(gbCircuitConditions);
    cc->setHorizontalSpacing(10);
    neccFreq = NewHarmEdit(gbCircuitConditions, "neccFreq", 1);
    neccRs = NewHarmEdit(gbCircuitConditions, "neccRs", 1);
    neccVolt = NewHarmEdit(gbCircuitConditions, "neccVolt", 1);
    neccRl = NewHarmEdit(gbCircuitConditions, "neccRl", 1);
    cbccTemp = new QComboBox(gbCircuitConditions);
    cbccTemp->setObjectName(QStringLiteral("cbccTemp"));
    cbccTemp->setEditable(true);
    cbccTemp->setInsertPolicy(QComboBox::NoInsert);
    cbccTemp->setMinimumWidth(90);
    cbccTemp->setMaximumWidth(110);
    neccK3C = NewHarmEdit(gbCircuitConditions, "neccK3C", 1, true);
    int row = 0;
    for (auto [caption, field] : {std::pair<QString, QWidget*>{QStringLiteral("f [kHz]"), neccFreq},
                                  {QStringLiteral("R_S [Ω]"), neccRs},
                                  {QStringLiteral("U [Vrms]"), neccVolt},
                                  {QStringLiteral("R_L [Ω]"), neccRl},
                                  {QStringLiteral("T [°C]"), cbccTemp},
                                  {QStringLiteral("k3c [dB]"), neccK3C}}) {
        cc->addWidget(NewLabel(caption, gbCircuitConditions, field), row, 0);
        cc->addWidget(field, row, 1);
        ++row;
    }
    cc->setRowStretch(row, 1);
    columns->addWidget(gbCircuitConditions);

    // Transformer design: two input modes, one of them editable.
    auto* gbDesign = new QGroupBox(QStringLiteral("Transformer design"), page);
    gbDesign->setObjectName(QStringLiteral("gbTransformerDesign"));
    auto* design = new QHBoxLayout(gbDesign);
    design->setSpacing(10);

    gbInput1 = new QGroupBox(gbDesign);
    gbInput1->setObjectName(QStringLiteral("gbInput1"));
    gbInput1->setProperty("tag", 1); // an inner frame: keeps the normal font
    auto* g1 = new QGridLayout(gbInput1);
    g1->setHorizontalSpacing(6);
    cbInput1 = new TQelCheckBox(gbInput1);
    cbInput1->setObjectName(QStringLiteral("cbInput1"));
    cbInput1->SetCaption(QStringLiteral("Input N1:N2, L1, R1, R2"));
    cbInput1->setMinimumWidth(200);
    cbInput1->SetChecked(true);
    neInput1N1 = NewHarmEdit(gbInput1, "neInput1N1", 1);
    neInput1N2 = NewHarmEdit(gbInput1, "neInput1N2", 1);
    neInput1N1->setMinimumWidth(50);
    neInput1N2->setMinimumWidth(50);
    neInput1N1->setMaximumWidth(50);
    neInput1N2->setMaximumWidth(50);
    neInput1L1 = NewHarmEdit(gbInput1, "neInput1L1", 1);
    neInput1R1 = NewHarmEdit(gbInput1, "neInput1R1", 1);
    neInput1R2 = NewHarmEdit(gbInput1, "neInput1R2", 1);
    neInput1fCu = NewHarmEdit(gbInput1, "neInput1fCu", 0.5);
    g1->addWidget(cbInput1, 0, 0, 1, 4);
    g1->addWidget(NewLabel(QStringLiteral("Turn ratio N1:N2"), gbInput1, neInput1N1), 1, 0);
    g1->addWidget(neInput1N1, 1, 1);
    auto* ratioSeparator = new QLabel(QStringLiteral(" :"), gbInput1);
    g1->addWidget(ratioSeparator, 1, 2);
    g1->addWidget(neInput1N2, 1, 3);
    row = 2;
    for (auto [caption, field] : {std::pair<QString, QWidget*>{QStringLiteral("L1 (25°C) [mH]"), neInput1L1},
                                  {QStringLiteral("R1 [Ω]"), neInput1R1},
                                  {QStringLiteral("R2 [Ω]"), neInput1R2},
                                  {QStringLiteral("fCu"), neInput1fCu}}) {
        g1->addWidget(NewLabel(caption, gbInput1, field), row, 0);
        g1->addWidget(field, row, 1, 1, 3);
        ++row;
    }
    g1->setRowStretch(row, 1);
    design->addWidget(gbInput1);

    gbInput2 = new QGroupBox(gbDesign);
    gbInput2->setObjectName(QStringLiteral("gbInput2"));
    gbInput2->setProperty("tag", 1);
    auto* g2 = new QGridLayout(gbInput2);
    g2->setHorizontalSpacing(6);
    cbInput2 = new TQelCheckBox(gbInput2);
    cbInput2->setObjectName(QStringLiteral("cbInput2"));
    cbInput2->SetCaption(QStringLiteral("Input Al, N1, N2"));
    cbInput2->setMinimumWidth(200);
    neInput2Al = NewHarmEdit(gbInput2, "neInput2Al", 1);
    neInput2N1 = NewHarmEdit(gbInput2, "neInput2N1", 1);
    neInput2N2 = NewHarmEdit(gbInput2, "neInput2N2", 1);
    cbInput2D1 = NewWireCombo(gbInput2, "cbInput2D1");
    cbInput2D2 = NewWireCombo(gbInput2, "cbInput2D2");
    g2->addWidget(cbInput2, 0, 0, 1, 2);
    row = 1;
    for (auto [caption, field] : {std::pair<QString, QWidget*>{QStringLiteral("Al (25°C) [nH]"), neInput2Al},
                                  {QStringLiteral("N1"), neInput2N1},
                                  {QStringLiteral("N2"), neInput2N2},
                                  {QStringLiteral("d1 [mm] (AWG)"), cbInput2D1},
                                  {QStringLiteral("d2 [mm] (AWG)"), cbInput2D2}}) {
        g2->addWidget(NewLabel(caption, gbInput2, field), row, 0);
        g2->addWidget(field, row, 1);
        ++row;
    }
    g2->setRowStretch(row, 1);
    design->addWidget(gbInput2);
    columns->addWidget(gbDesign);
    columns->addStretch(1);

    acHarmDist = NewAction("acHarmDist", QStringLiteral("Calculate"), QString::fromLatin1(CalculateCategory));
    connect(acHarmDist, &QAction::triggered, this, &THarmDistTab::acHarmDistExecute);
    btnHarmDist = NewActionButton(acHarmDist, page, "btnHarmDist");
    btnHarmDist->setMinimumWidth(120);
    SetTabDefaultAction(page, acHarmDist, btnHarmDist);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHarmDist);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addStretch(1);

    FK3cResults = NewResultGroup({neccK3C}, {neccFreq, neccRs, neccVolt, neccRl, cbccTemp, neInput1N1, neInput1N2,
                                             neInput1L1, neInput1R1, neInput1R2, neInput1fCu, neInput2Al, neInput2N1,
                                             neInput2N2, cbInput2D1, cbInput2D2, cbInput1});
    connect(cbInput1, &TQelCheckBox::OnCheckChange, this, &THarmDistTab::cbInput1Click);
    connect(cbInput2, &TQelCheckBox::OnCheckChange, this, &THarmDistTab::cbInput2Click);
}

void THarmDistTab::Init()
{
    TDm& dm = *Dm();
    // Temperatures at which initial permeability is stored.
    FillComboFromQuery(cbccTemp, dm.fdqryHDTemp, QStringLiteral("INP_TEMP"),
                       QString::fromLatin1(CvnConstants.NoIdSentinel));
    // Wire lists: the bare copper diameter in front of the gauge, so that a chosen item reads as a diameter.
    for (QComboBox* combo : {cbInput2D1, cbInput2D2})
        combo->clear();
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    for (const TWireData& wire : dm.Wires()) {
        const QString text = locale.toString(wire.d, 'g', 15) + " (" + wire.awg + ")";
        for (QComboBox* combo : {cbInput2D1, cbInput2D2})
            combo->addItem(text, wire.awg.toInt());
    }
    for (QComboBox* combo : {cbInput2D1, cbInput2D2})
        combo->setCurrentIndex(-1);

    SetGroupEnabled(gbInput2, false);
    cbInput2->SetChecked(false);
    cbccTemp->setEditText(QString::number(CvnConstants.DefaultTemperature));
}

void THarmDistTab::acHarmDistExecute() { CalculateHarmonicDistortion(); }

void THarmDistTab::cbInput1Click()
{
    cbInput2->SetChecked(!cbInput1->Checked());
    SetGroupEnabled(gbInput1, cbInput1->Checked());
    SetGroupEnabled(gbInput2, cbInput2->Checked());
}

void THarmDistTab::cbInput2Click()
{
    cbInput1->SetChecked(!cbInput2->Checked());
    SetGroupEnabled(gbInput1, cbInput1->Checked());
    SetGroupEnabled(gbInput2, cbInput2->Checked());
}

void THarmDistTab::CalculateHarmonicDistortion()
{
    TBusyCursor busy;
    // The circuit and the winding quantities are never negative, and the temperature list takes a number of
    // degrees above absolute zero, not letters. The fields of the disabled input mode are not checked.
    const auto notNegative = TInputRange::irNotNegative;
    if (!CheckInputRanges(Owner(), {{neccFreq, notNegative, QStringLiteral("The frequency f [kHz]")},
                                    {neccRs, notNegative, QStringLiteral("The source resistance R_S [Ω]")},
                                    {neccVolt, notNegative, QStringLiteral("The voltage U [Vrms]")},
                                    {neccRl, notNegative, QStringLiteral("The load resistance R_L [Ω]")},
                                    {cbccTemp, TInputRange::irAboveAbsoluteZero, QStringLiteral("The temperature T [°C]")},
                                    {neInput1L1, notNegative, QStringLiteral("The inductance L1 [mH]")},
                                    {neInput2Al, notNegative, QStringLiteral("The AL value [nH]")}})) {
        FK3cResults->MarkOutOfDate(TResultFreshness::RefusedReason());
        return;
    }
    if (cbInput1->Checked())
        DesignFromWindingData();
    else
        DesignFromTurnsAndWires();
    // The attenuation follows from whatever the fields now hold, also after a warning of the design step.
    CalculateThirdHarmonic();
}

void THarmDistTab::DesignFromWindingData()
{
    THarmWindingInputs in;
    in.r1 = neInput1R1->Value();
    in.r2 = neInput1R2->Value();
    in.fCu = neInput1fCu->Value();
    in.l1 = neInput1L1->Value();
    in.n1 = neInput1N1->Value();
    in.n2 = neInput1N2->Value();
    in.an = CoreAn();
    in.ln = CoreLn();
    const THarmWindingDesign design = ComputeWindingDesign(in);
    if (RefuseDesign(&Form(), design.status,
                     {{THarmDesignStatus::hdsN2NotPositive, neInput1N2},
                      {THarmDesignStatus::hdsN1NotPositive, neInput1N1},
                      {THarmDesignStatus::hdsR1NotPositive, neInput1R1},
                      {THarmDesignStatus::hdsR2NotPositive, neInput1R2},
                      {THarmDesignStatus::hdsFCuNotPositive, neInput1fCu}}))
        return;
    neInput2N1->SetValue(design.n1);
    neInput2N2->SetValue(design.n2);
    neInput2Al->SetValue(RoundHalfEven(design.al, 0));
    cbInput2D1->setEditText(FixedText(design.d1, 2) + WireGaugeText(design.d1));
    cbInput2D2->setEditText(FixedText(design.d2, 2) + WireGaugeText(design.d2));
}

QString THarmDistTab::WireGaugeText(double d)
{
    if (d <= 0)
        return QString();
    return WireGaugeAbove(*Dm(), d);
}

bool THarmDistTab::ValidateWireInputs()
{
    if (CoreAn() == 0 || CoreLn() == 0) {
        ShowNoBobbinWarning();
        return false;
    }
    return CheckFieldFilled(cbInput2D1) && CheckFieldFilled(cbInput2D2);
}

void THarmDistTab::DesignFromTurnsAndWires()
{
    if (!ValidateWireInputs())
        return;
    THarmTurnsInputs in;
    in.n1 = neInput2N1->Value();
    in.n2 = neInput2N2->Value();
    in.al = neInput2Al->Value();
    in.d1 = WireFieldDiameter(cbInput2D1);
    in.d2 = WireFieldDiameter(cbInput2D2);
    in.an = CoreAn();
    in.ln = CoreLn();
    const THarmTurnsDesign design = ComputeTurnsDesign(in);
    if (RefuseDesign(&Form(), design.status,
                     {{THarmDesignStatus::hdsN1NotPositive, neInput2N1},
                      {THarmDesignStatus::hdsN2NotPositive, neInput2N2},
                      {THarmDesignStatus::hdsD1NotPositive, cbInput2D1},
                      {THarmDesignStatus::hdsD2NotPositive, cbInput2D2}}))
        return;
    neInput1N1->SetValue(RoundHalfEven(design.ratioN1, 2));
    neInput1N2->SetValue(RoundHalfEven(design.ratioN2, 2));
    neInput1R1->SetValue(HarmonicShownValue(design.r1, 1, 3));
    neInput1R2->SetValue(HarmonicShownValue(design.r2, 1, 3));
    neInput1fCu->SetValue(HarmonicShownValue(design.fCu, 2, 4));
    neInput1L1->SetValue(HarmonicShownValue(design.l1, 1, 4));
}

double THarmDistTab::GetHysteresisConstant(qint64 materialId, double temperature)
{
    return HysteresisConstantAt(*Dm(), materialId, temperature);
}

void THarmDistTab::CalculateThirdHarmonic()
{
    TResultRun run(*FK3cResults);
    TThirdHarmonicInputs in;
    const double temperature = ParseDecimal(cbccTemp->currentText());
    in.r1 = neInput1R1->Value();
    in.r2 = neInput1R2->Value();
    in.fCu = neInput1fCu->Value();
    in.l1 = neInput1L1->Value();
    in.n1 = neInput2N1->Value();
    in.n2 = neInput2N2->Value();
    in.rs = neccRs->Value();
    in.rl = neccRl->Value();
    in.f = neccFreq->Value();
    in.u = neccVolt->Value();
    in.ae = CoreAe();
    in.le = CoreLe();
    in.cdf = CoreCdf();
    if (in.ae == 0 || in.le == 0) {
        ShowInvalidCoreDataWarning();
        return;
    }
    if (in.cdf == 0) {
        ShowMessageDialog(Owner(), QStringLiteral("No core distortion factor defined for this core shape!"),
                          WarningCaption, WarningFlags);
        return;
    }
    const qint64 materialId = MaterialId();
    TDm& dm = *Dm();
    in.muT = dm.GetMuiT(materialId, temperature);
    in.mu25 = dm.GetMuiT(materialId, 25);
    in.etaB = GetHysteresisConstant(materialId, temperature);
    const TThirdHarmonicResult result = ComputeThirdHarmonic(in);
    if (result.valid) {
        neccK3C->SetValue(RoundHalfEven(result.k3c, 0));
        run.Done();
        return;
    }
    // No level and no message box (the design step may just have warned): the field, shown out of date, says
    // in its tool tip why there is no k3c.
    if (in.etaB == 0)
        run.Refused(QStringLiteral("No hysteresis material constant ηB is measured for this material at %1 °C.")
                        .arg(cbccTemp->currentText().trimmed()));
    else if (in.f == 0)
        run.Refused(QStringLiteral("A frequency of 0 has no third harmonic."));
    else
        run.Refused(QStringLiteral("The circuit's resistances and filling factor give no third-harmonic level."));
}
