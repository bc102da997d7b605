// Tab "Ptrans": transmissible power of a converter transformer on the chosen core and material. The admissible
// temperature rises of ferrite and copper, the core's thermal resistance and the operating frequency give the
// flux density sweep (limited by core loss and by saturation), the current density (limited by copper loss) and
// the power; an AC-resistance factor from the wire calculation reduces it.
#include "compute/ComputingUnit.h"
#include "compute/CvnError.h"
#include "controls/QelNumEdit.h"
#include "forms/FieldRows.h"
#include "design/PtransDesign.h"
#include "design/ReadoutDesign.h"
#include "design/WireDesign.h"
#include "core/tsPtrans.h"
#include "forms/LiveResults.h"
#include <cmath>
#include "core/fCoreForm.h"
#include "data/CvnQuery.h"
#include "forms/FormUtils.h"
#include "forms/InputChecks.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
TQelNumEdit* NewPtransEdit(QWidget* parent, const char* name, double value, bool readOnly, const QString& hint)
{
    return NewNumEdit(parent, name, value, readOnly, TNumEditLook().ClickFocusWhenReadOnly().Hint(hint));
}

QLabel* NewPtransLabel(const QString& text, QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// dTmax of the material row as a data-bound field shows it: the stored number's display text, empty for none.
void ShowMaximumTemperatureRise(QLineEdit* field, const TfrmCore* form)
{
    const TMaterialData* material = form->Material();
    field->setText(material && material->dt ? ShortestDecimalText(*material->dt, QLocale()) : QString());
}

// A thin dark rule between the blocks of the input group.
QFrame* NewSeparator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(p);
    return line;
}
} // namespace

void TPtransTab::Build()
{
    QWidget* page = Page();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);
    auto* outer = new QHBoxLayout;
    outer->setSpacing(12);
    pageLayout->addLayout(outer);
    pageLayout->addStretch(1);

    auto* gbInput = new QGroupBox(QStringLiteral("Input data"), page);
    gbInput->setObjectName(QStringLiteral("gbPtransInput"));
    auto* in = new QGridLayout(gbInput);
    in->setHorizontalSpacing(10);
    in->setVerticalSpacing(6);
    nePRth = NewPtransEdit(gbInput, "nePRth", 0, false, QString());
    nePFreq = NewPtransEdit(gbInput, "nePFreq", 25, false, QStringLiteral("Enter the frequency of the converter"));
    rgPConverterType = new TRadioGroup(QStringLiteral("Converter type"), gbInput);
    rgPConverterType->setObjectName(QStringLiteral("rgPConverterType"));
    rgPConverterType->setProperty("tag", 1); // an inner frame: keeps the normal font
    rgPConverterType->AddItem(QStringLiteral("Push - Pull"));
    rgPConverterType->AddItem(QStringLiteral("Single - ended"));
    rgPConverterType->AddItem(QStringLiteral("Flyback"));
    rgPConverterType->SetItemIndex(0);
    nePTfCu = NewPtransEdit(gbInput, "nePTfCu", 0.4, false, QStringLiteral("Enter the copper space factor"));
    neRacRdc = NewPtransEdit(gbInput, "neRacRdc", 1, false, QString());
    btnRacRdc = new QPushButton(QStringLiteral("Get Rac/Rdc from wire calculation"), gbInput);
    btnRacRdc->setObjectName(QStringLiteral("btnRacRdc"));
    btnRacRdc->setAutoDefault(false);
    dbedtTmax = new QLineEdit(gbInput);
    dbedtTmax->setObjectName(QStringLiteral("dbedtTmax"));
    dbedtTmax->setReadOnly(true);
    dbedtTmax->setAlignment(Qt::AlignCenter);
    dbedtTmax->setMinimumWidth(110);
    nePTCu = NewPtransEdit(gbInput, "nePTCu", 0, false,
                           QStringLiteral("Enter the temperature rise of the copper winding"));
    nePTFe = NewPtransEdit(gbInput, "nePTFe", 0, false, QStringLiteral("Enter the temperature rise of the ferrite"));

    int row = 0;
    in->addWidget(NewPtransLabel(QStringLiteral("Rth [K/W]"), gbInput, nePRth), row, 0);
    in->addWidget(nePRth, row++, 1);
    in->addWidget(NewPtransLabel(QStringLiteral("f [kHz]"), gbInput, nePFreq), row, 0);
    in->addWidget(nePFreq, row++, 1);
    in->addWidget(NewSeparator(gbInput, "pnlPtransRule1"), row++, 0, 1, 3);
    in->addWidget(rgPConverterType, row++, 0, 1, 2);
    in->addWidget(NewSeparator(gbInput, "pnlPtransRule2"), row++, 0, 1, 3);
    in->addWidget(NewPtransLabel(QStringLiteral("fCu"), gbInput, nePTfCu), row, 0);
    in->addWidget(nePTfCu, row++, 1);
    in->addWidget(NewSeparator(gbInput, "pnlPtransRule3"), row++, 0, 1, 3);
    in->addWidget(NewPtransLabel(QStringLiteral("Rac/Rdc"), gbInput, neRacRdc), row, 0);
    in->addWidget(neRacRdc, row, 1);
    in->addWidget(btnRacRdc, row++, 2);
    in->addWidget(NewSeparator(gbInput, "pnlPtransRule4"), row++, 0, 1, 3);
    in->addWidget(NewPtransLabel(QStringLiteral("dTmax [K]"), gbInput, dbedtTmax), row, 0);
    in->addWidget(dbedtTmax, row++, 1);
    in->addWidget(NewPtransLabel(QStringLiteral("dTCu [K]"), gbInput, nePTCu), row, 0);
    in->addWidget(nePTCu, row++, 1);
    in->addWidget(NewPtransLabel(QStringLiteral("dTFe [K]"), gbInput, nePTFe), row, 0);
    in->addWidget(nePTFe, row++, 1);
    outer->addWidget(gbInput);

    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    gbPtransResult = new QGroupBox(QStringLiteral("Result"), page);
    gbPtransResult->setObjectName(QStringLiteral("gbPtransResult"));
    auto* res = new QGridLayout(gbPtransResult);
    res->setHorizontalSpacing(10);
    res->setVerticalSpacing(6);
    nePdB = NewPtransEdit(gbPtransResult, "nePdB", 0, true, QStringLiteral("Gives the total flux density sweep"));
    nePS = NewPtransEdit(gbPtransResult, "nePS", 0, true, QStringLiteral("Gives the current density"));
    nePTrans = NewPtransEdit(gbPtransResult, "nePTrans", 0, true, QStringLiteral("Gives the transmissible power"));
    nePdB->SetSignificantDigits(PtransShownSignificantDigits);
    nePTrans->SetSignificantDigits(PtransShownSignificantDigits);
    res->addWidget(NewPtransLabel(QStringLiteral("dB [mT]"), gbPtransResult, nePdB), 0, 0);
    res->addWidget(nePdB, 0, 1);
    res->addWidget(NewPtransLabel(QStringLiteral("J [A/mm²]"), gbPtransResult, nePS), 1, 0);
    res->addWidget(nePS, 1, 1);
    res->addWidget(NewPtransLabel(QStringLiteral("Ptrans [W]"), gbPtransResult, nePTrans), 2, 0);
    res->addWidget(nePTrans, 2, 1);
    right->addWidget(gbPtransResult);

    acPtrans = NewAction("acPtrans", QStringLiteral("Calculate"), QString::fromLatin1(CalculateCategory));
    connect(acPtrans, &QAction::triggered, this, &TPtransTab::acPtransExecute);
    btnPtrans = NewActionButton(acPtrans, page, "btnPtrans");
    btnPtrans->setMinimumWidth(120);
    SetTabDefaultAction(page, acPtrans, btnPtrans);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPtrans);
    right->addLayout(buttons);
    // What the result rests on, in place of a picture.
    auto* lblPtransFormula = new QLabel(
        QStringLiteral("P<sub>trans</sub> = k · dB · f · A<sub>e</sub> · A<sub>n</sub> · f<sub>Cu</sub> · J<br>"
                       "k: Push - Pull 1, Single - ended 0.71, Flyback 0.62<br>"
                       "dB from the core loss at dT<sub>Fe</sub>, at most B<sub>s</sub> (25 °C)<br>"
                       "J from the copper loss at dT<sub>Cu</sub>"),
        page);
    lblPtransFormula->setObjectName(QStringLiteral("lblPtransFormula"));
    lblPtransFormula->setTextFormat(Qt::RichText);
    lblPtransFormula->setContentsMargins(4, 12, 4, 4);
    right->addWidget(lblPtransFormula);
    right->addStretch(1);
    outer->addLayout(right);
    outer->addStretch(1);

    for (TQelNumEdit* input : {nePRth, nePFreq, nePTCu, nePTfCu, nePTFe, neRacRdc})
        connect(input, &QLineEdit::textChanged, this, &TPtransTab::ClearPtransResults);
    // The results cleared by an input change are shown out of date as well until the next calculation.
    FPtransResults = NewResultGroup({nePdB, nePS, nePTrans},
                                    {nePRth, nePFreq, nePTCu, nePTfCu, nePTFe, neRacRdc, rgPConverterType});
    connect(rgPConverterType, &TRadioGroup::ItemChosen, this, &TPtransTab::ClearPtransResults);
    connect(btnRacRdc, &QPushButton::clicked, this, &TPtransTab::btnRacRdcClick);
    connect(Form().pgMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == TfrmCore::ctPtrans)
            tsPTransShow();
    });
}

void TPtransTab::Init()
{
    nePRth->SetValue(CoreRth());
    const double halfRise = MaterialHalfRise();
    nePTCu->SetValue(halfRise);
    nePTFe->SetValue(halfRise);
    ShowMaximumTemperatureRise(dbedtTmax, &Form());
    LockEdit(dbedtTmax);
    ClearPtransResults();
}

void TPtransTab::tsPTransShow() { LockEdit(dbedtTmax); }

void TPtransTab::ClearPtransResults()
{
    for (TQelNumEdit* result : {nePdB, nePS, nePTrans})
        result->SetValue(0);
}

bool TPtransTab::PtransInputsValid()
{
    if (!ValidateControls({nePRth, nePFreq, nePTfCu}))
        return false;
    // A negative temperature rise or Rac/Rdc would make the powers and roots of the formulas meaningless.
    return CheckInputRanges(Owner(), {{nePRth, TInputRange::irPositive, QStringLiteral("The thermal resistance Rth [K/W]")},
                                      {nePFreq, TInputRange::irPositive, QStringLiteral("The frequency f [kHz]")},
                                      {nePTfCu, TInputRange::irPositive, QStringLiteral("The copper space factor fCu")},
                                      {neRacRdc, TInputRange::irNotNegative, QStringLiteral("Rac/Rdc")},
                                      {nePTCu, TInputRange::irNotNegative,
                                       QStringLiteral("The temperature rise of the copper dTCu [K]")},
                                      {nePTFe, TInputRange::irNotNegative,
                                       QStringLiteral("The temperature rise of the ferrite dTFe [K]")}});
}

void TPtransTab::acPtransExecute() { CalculatePtrans(); }

void TPtransTab::btnRacRdcClick()
{
    // From the design's results, while the wire tab's Rac and Rdc are current: those of another core, material
    // or winding would put a wrong ratio into this calculation. The factor is the unrounded one (the wire tab's
    // fields round Rdc to 3 and Rac to 2 decimals).
    const std::optional<double> racRdc =
        Form().Results()->TakeOver(Owner(), WireCalcPage, RacRdcResult, QStringLiteral("Rac and Rdc of the wire calculation"));
    if (!racRdc)
        return; // refused, with the reason
    if (!std::isfinite(*racRdc)) { // an Rdc of 0: no ratio
        ShowInvalidCoreDataWarning();
        return;
    }
    neRacRdc->SetValue(RoundHalfEven(*racRdc, 2));
}

void TPtransTab::CalculatePtrans()
{
    TBusyCursor busy;
    TResultRun run(*FPtransResults);
    const int converter = rgPConverterType->ItemIndex();
    if (converter < 0)
        throw ECvnError(QStringLiteral("Invalid type of convertor!"));
    TPtransInputs in;
    in.k = ConverterCoefficient(converter);
    in.ae = CoreAe();
    in.le = CoreLe();
    in.an = CoreAn();
    in.ln = CoreLn();
    if (!PtransCoreDataValid(in)) {
        ShowInvalidCoreDataWarning();
        return;
    }
    in.pv = Value(Material() ? Material()->pv : std::nullopt);
    if (in.pv == 0)
        return; // no specified power loss: nothing to scale
    if (!PtransInputsValid())
        return;
    in.fref = Value(Material() ? Material()->f : std::nullopt);
    in.bref = Value(Material() ? Material()->b : std::nullopt);
    in.bs = MaterialBs(25);
    in.f = nePFreq->Value();
    in.rth = nePRth->Value();
    in.dtFe = nePTFe->Value();
    in.dtCu = nePTCu->Value();
    in.fcu = nePTfCu->Value();
    in.racRdc = neRacRdc->Value();
    const TPtransResult result = TransmissiblePower(in);
    nePdB->SetValue(PtransShownValue(result.dB));
    nePS->SetValue(RoundHalfEven(result.j, 1));
    nePTrans->SetValue(PtransShownValue(result.p));
    run.Done();
}

void TPtransTab::CoreHeadChanged() { nePRth->SetValue(CoreRth()); }

void TPtransTab::MaterialChanged()
{
    nePTCu->SetValue(MaterialHalfRise());
    nePTFe->SetValue(MaterialHalfRise());
    ShowMaximumTemperatureRise(dbedtTmax, &Form());
}
