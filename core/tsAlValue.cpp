// Tab "Al value": inductance factor AL, air gap s, effective permeability µe and inductance L of the chosen
// core and material, in three groups (ideal gap, L from AL and N, gap with fringe flux by K-factors).
#include "compute/ComputingUnit.h"
#include "compute/CvnError.h"
#include "controls/BusyCursor.h"
#include "controls/QelNumEdit.h"
#include "forms/FieldRows.h"
#include "forms/InputChecks.h"
#include "core/tsAlValue.h"
#include "core/fCoreForm.h"
#include "data/CvnQuery.h"
#include "design/InputRange.h"
#include "design/AlValueDesign.h"
#include "design/ReadoutDesign.h"
#include <QLocale>
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString WarningCaption = QStringLiteral("Warning");
constexpr int WarningFlags = 0x30;

// Captions of a group's input and output labels for the selected input item.
struct TInputCaptions {
    // Both arrays are indexed by the radio group's item index, and output[item] names the quantity
    // that input[item] does not. With item 1 of AirGapCaptions the input label reads "s [mm]" and
    // the output label "Al [nH]".
    QString input[2];
    QString output[2];
};
// Shared by the ideal-gap group and the fringe-flux group, which both convert between AL and s, so
// a change of wording here shows in both.
const TInputCaptions AirGapCaptions{{QStringLiteral("Al [nH]"), QStringLiteral("s [mm]")},
                                    {QStringLiteral("s [mm]"), QStringLiteral("Al [nH]")}};
const TInputCaptions InductanceCaptions{{QStringLiteral("Al [nH]"), QStringLiteral("L [mH]")},
                                        {QStringLiteral("L [mH]"), QStringLiteral("Al [nH]")}};

TQelNumEdit* NewAlEdit(QWidget* parent, const char* name, double value, bool readOnly)
{
    return NewNumEdit(parent, name, value, readOnly, TNumEditLook().Width(120));
}

QLabel* NewLabel(const QString& text, QWidget* parent, const char* name, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// The order of the two items matters beyond this function: item 0 must be the AL choice and item 1
// the other quantity, because the captions, the input checks and the item passed to the design
// functions all rely on it.
TRadioGroup* NewInputGroup(QWidget* parent, const char* name, const QString& first, const QString& second)
{
    auto* group = new TRadioGroup(QStringLiteral("Input"), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setProperty("tag", 1); // an inner frame: keeps the normal font
    group->SetColumns(2);
    group->AddItem(first);
    group->AddItem(second);
    group->SetItemIndex(0);
    // The dynamic property remembers which item the labels and fields currently stand for. It
    // starts equal to the selected item 0, so TakeInputChange sees a change only when item 1 is
    // picked.
    group->setProperty("shownItem", 0);
    return group;
}

// The item whose captions and values the group shows changes only when the user picks the other item; a
// click on the item already selected changes nothing.
bool TakeInputChange(TRadioGroup* group)
{
    // A negative index means no item is selected; it must not reach the handlers, which use the
    // index to pick a caption from a two-element array.
    const int item = group->ItemIndex();
    if (item < 0 || item == group->property("shownItem").toInt())
        return false;
    // Recorded before the caller swaps the fields, so a group reports each change once. A caller
    // that gets true has to swap the values and labels itself.
    group->setProperty("shownItem", item);
    return true;
}

// The typed value moves to the output field and the last result becomes the input.
void SwapValues(TQelNumEdit* input, TQelNumEdit* output)
{
    // Both fields are read before either is written, otherwise the first SetValue would destroy
    // the value the second one needs.
    const double typed = input->Value();
    const double result = output->Value();
    input->SetValue(result);
    output->SetValue(typed);
}

// The note's colour while the core or material lies outside what the K-factors cover: the look's window colour
// tinted a quarter of the way to red, so the note stands out and its text stays readable in light and dark looks
// (a solid red box hid the text).
QColor WarningNoteColor(const QPalette& look)
{
    // Each channel is 0.75 of the window colour plus 0.25 of the red. A white window (255, 255,
    // 255) gives about (243, 199, 199), and a dark one of (40, 40, 40) about (82, 38, 38), so the
    // result stays near the look's own brightness.
    const QColor window = look.color(QPalette::Window);
    const QColor red(0xd0, 0x20, 0x20);
    const double share = 0.25;
    return QColor::fromRgbF(float(window.redF() * (1 - share) + red.redF() * share),
                            float(window.greenF() * (1 - share) + red.greenF() * share),
                            float(window.blueF() * (1 - share) + red.blueF() * share));
}

// The text area of a QPlainTextEdit is painted with the Base role, so that role is changed even
// when the colour passed in is the window colour. The other roles, including the text colour, are
// kept by editing a copy of the note's palette.
void SetNoteColor(QPlainTextEdit* note, const QColor& color)
{
    QPalette p = note->palette();
    p.setColor(QPalette::Base, color);
    note->setPalette(p);
}
} // namespace

void TAlValueTab::Build()
{
    QWidget* page = Page();
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(10);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(10);
    outer->addLayout(groups);

    // Ideal gapped core.
    auto* gbAirGap = new QGroupBox(QStringLiteral("Al - Air gap without fringe flux"), page);
    gbAirGap->setObjectName(QStringLiteral("gbAlAirGap"));
    auto* g1 = new QGridLayout(gbAirGap);
    rgAlInput1 = NewInputGroup(gbAirGap, "rgAlInput1", QStringLiteral("Al"), QStringLiteral("s"));
    // Starts at 1, not 0, because an AL of 0 is refused in this group and the refusal would block
    // the other two calculations as well.
    neAl1 = NewAlEdit(gbAirGap, "neAl1", 1, false);
    nesAl1 = NewAlEdit(gbAirGap, "nesAl1", 0, true);
    nemueAl = NewAlEdit(gbAirGap, "nemueAl", 0, true);
    lblAlInput1 = NewLabel(AirGapCaptions.input[0], gbAirGap, "lblAlInput1", neAl1);
    lblsAl1 = NewLabel(AirGapCaptions.output[0], gbAirGap, "lblsAl1", nesAl1);
    g1->addWidget(rgAlInput1, 0, 0, 1, 2);
    g1->addWidget(lblAlInput1, 1, 0);
    g1->addWidget(neAl1, 1, 1);
    g1->addWidget(lblsAl1, 2, 0);
    g1->addWidget(nesAl1, 2, 1);
    g1->addWidget(NewLabel(QStringLiteral("µe [-]"), gbAirGap, "lblmueAl", nemueAl), 3, 0);
    g1->addWidget(nemueAl, 3, 1);
    // The empty last row takes all spare height and keeps the fields together at the top of the
    // box; the other two groups do the same.
    g1->setRowStretch(4, 1);
    groups->addWidget(gbAirGap);

    // Inductance of N turns.
    auto* gbInductance = new QGroupBox(QStringLiteral("L - Al"), page);
    gbInductance->setObjectName(QStringLiteral("gbAlInductance"));
    auto* g3 = new QGridLayout(gbInductance);
    // The number in rgAlInput3 does not follow the position on the page: this is the middle group,
    // while rgAlInput2 belongs to the fringe-flux group on the right.
    rgAlInput3 = NewInputGroup(gbInductance, "rgAlInput3", QStringLiteral("Al, N"), QStringLiteral("L, N"));
    // AL and N may both start at 0: with no turns a 0 passes the input check, so an untouched
    // group does not stop the others.
    neAlL = NewAlEdit(gbInductance, "neAlL", 0, false);
    neLN = NewAlEdit(gbInductance, "neLN", 0, false);
    neLL = NewAlEdit(gbInductance, "neLL", 0, true);
    nemueL = NewAlEdit(gbInductance, "nemueL", 0, true);
    lblAlL = NewLabel(InductanceCaptions.input[0], gbInductance, "lblAlL", neAlL);
    lblLL = NewLabel(InductanceCaptions.output[0], gbInductance, "lblLL", neLL);
    g3->addWidget(rgAlInput3, 0, 0, 1, 2);
    g3->addWidget(lblAlL, 1, 0);
    g3->addWidget(neAlL, 1, 1);
    g3->addWidget(NewLabel(QStringLiteral("N [-]"), gbInductance, "lblLN", neLN), 2, 0);
    g3->addWidget(neLN, 2, 1);
    g3->addWidget(lblLL, 3, 0);
    g3->addWidget(neLL, 3, 1);
    g3->addWidget(NewLabel(QStringLiteral("µe [-]"), gbInductance, "lblmueL", nemueL), 4, 0);
    g3->addWidget(nemueL, 4, 1);
    g3->setRowStretch(5, 1);
    groups->addWidget(gbInductance);

    // E cores with K-factors.
    auto* gbFringe = new QGroupBox(QStringLiteral("Al - Air gap with fringe flux (E-cores)"), page);
    gbFringe->setObjectName(QStringLiteral("gbAlFringeFlux"));
    auto* g2 = new QGridLayout(gbFringe);
    rgAlInput2 = NewInputGroup(gbFringe, "rgAlInput2", QStringLiteral("Al"), QStringLiteral("s"));
    neAlFringeFlux = NewAlEdit(gbFringe, "neAlFringeFlux", 0, false);
    nesFringeFlux = NewAlEdit(gbFringe, "nesFringeFlux", 0, true);
    neMueFringeFlux = NewAlEdit(gbFringe, "neMueFringeFlux", 0, true);
    lblAlNoAl = NewLabel(AirGapCaptions.input[0], gbFringe, "lblAlNoAl", neAlFringeFlux);
    lblAlNoS = NewLabel(AirGapCaptions.output[0], gbFringe, "lblAlNoS", nesFringeFlux);
    mmoNote = new QPlainTextEdit(gbFringe);
    mmoNote->setObjectName(QStringLiteral("mmoNote"));
    mmoNote->setReadOnly(true);
    // The note is for reading only, so it is kept out of the tab order and Enter stays with the
    // input fields.
    mmoNote->setFocusPolicy(Qt::NoFocus);
    // Puts the text in place with a default range until a selection change or a calculation
    // supplies the gaps of the chosen core.
    ShowKFactorGaps(TKFactorGapRange{});
    // Room for six lines, one more than the five the note has, plus 12 pixels for frame and
    // margins. A line spacing of 15 pixels gives a height of 102.
    mmoNote->setFixedHeight(mmoNote->fontMetrics().lineSpacing() * 6 + 12);
    SetNoteColor(mmoNote, mmoNote->palette().color(QPalette::Window));
    g2->addWidget(rgAlInput2, 0, 0, 1, 2);
    g2->addWidget(lblAlNoAl, 1, 0);
    g2->addWidget(neAlFringeFlux, 1, 1);
    g2->addWidget(lblAlNoS, 2, 0);
    g2->addWidget(nesFringeFlux, 2, 1);
    g2->addWidget(NewLabel(QStringLiteral("µe [-]"), gbFringe, "lblMueFringeFlux", neMueFringeFlux), 3, 0);
    g2->addWidget(neMueFringeFlux, 3, 1);
    g2->addWidget(mmoNote, 4, 0, 1, 2);
    g2->setRowStretch(5, 1);
    groups->addWidget(gbFringe);
    for (QGroupBox* g : {gbAirGap, gbInductance, gbFringe})
        g->setFixedWidth(300);
    groups->addStretch(1);

    // The button and the Enter key both run this one action, so either way the inputs pass the
    // checks in acCalculateAlExecute before anything is calculated.
    acCalculateAl = NewAction("acCalculateAl", QStringLiteral("Calculate"), QString::fromLatin1(CalculateCategory));
    connect(acCalculateAl, &QAction::triggered, this, &TAlValueTab::acCalculateAlExecute);
    btnCalculateAl = NewActionButton(acCalculateAl, page, "btnCalculateAl");
    btnCalculateAl->setMinimumWidth(120);
    SetTabDefaultAction(page, acCalculateAl, btnCalculateAl);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCalculateAl);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // The first list holds the fields a calculation writes, the second the inputs they depend on,
    // including the radio group. A new input field has to be added to its group's second list as
    // well. The fields must exist by now.
    FAirGapResults = NewResultGroup({nesAl1, nemueAl}, {neAl1, rgAlInput1});
    FInductanceResults = NewResultGroup({neLL, nemueL}, {neAlL, neLN, rgAlInput3});
    FFringeFluxResults = NewResultGroup({nesFringeFlux, neMueFringeFlux}, {neAlFringeFlux, rgAlInput2});
    // Nothing is calculated yet: the result fields are empty, not zeros that a refused first calculation would
    // show as results out of date.
    for (TQelNumEdit* field : {nesAl1, nemueAl, neLL, nemueL, nesFringeFlux, neMueFringeFlux})
        field->clear();
    for (TResultFreshness* group : {FAirGapResults, FInductanceResults, FFringeFluxResults})
        group->MarkOutOfDate(TResultFreshness::NotCalculatedReason());
    // Connected last, once every field and label the handlers touch exists and the start items are
    // set.
    connect(rgAlInput1, &TRadioGroup::ItemChosen, this, &TAlValueTab::rgAlInput1Click);
    connect(rgAlInput2, &TRadioGroup::ItemChosen, this, &TAlValueTab::rgAlInput2Click);
    connect(rgAlInput3, &TRadioGroup::ItemChosen, this, &TAlValueTab::rgAlInput3Click);
}

// All inputs of the three groups are checked together before any group is calculated, so one
// refused entry stops all three. After that the groups are independent: a calculation that returns
// early, for example because of invalid core data, does not keep the next ones from running.
void TAlValueTab::acCalculateAlExecute()
{
    TBusyCursor busy;
    // No gap, AL, inductance or number of turns is negative; a refused input changes no output. N = 0 keeps its
    // meaning: the L group is skipped. A typed AL (and, with turns, a typed L) of 0 is refused as well: no core
    // has AL = 0, and the formulas would show a gap of 0 and µe = µi for it. A gap of 0 is the ungapped core.
    const auto alOrGap = [](const TRadioGroup* group) {
        // Fits only the groups whose item 1 is the air gap; the inductance group, whose item 1 is
        // L, gets its own text below.
        return group->ItemIndex() == 1 ? QStringLiteral("The air gap s [mm]") : QStringLiteral("The AL value [nH]");
    };
    // The range follows the selected item: 0 is accepted for s but refused for AL.
    const TInputRange alGapRange = rgAlInput1->ItemIndex() == 1 ? TInputRange::irNotNegative : TInputRange::irPositive;
    double turns = 0; // a text that is no number is refused below
    try {
        turns = neLN->Value();
    } catch (const ECvnError&) {
    }
    // With N = 10 an AL or L of 0 is refused; with N = 0 the same 0 passes, since the value is not
    // used. If N cannot be read, turns stays 0 and the complaint is about N alone.
    const TInputRange inductanceRange = turns > 0 ? TInputRange::irPositive : TInputRange::irNotNegative;
    // The fringe-flux field accepts 0 for either item, unlike the first group. It starts at 0, and
    // a user who does not need this group must still be able to calculate the others.
    if (!CheckInputRanges(Owner(), {{neAl1, alGapRange, alOrGap(rgAlInput1)},
                                    {neAlL, inductanceRange,
                                     rgAlInput3->ItemIndex() == 1 ? QStringLiteral("The inductance L [mH]")
                                                                  : QStringLiteral("The AL value [nH]")},
                                    {neLN, TInputRange::irNotNegative, QStringLiteral("The number of turns N")},
                                    {neAlFringeFlux, TInputRange::irNotNegative, alOrGap(rgAlInput2)}})) {
        // Every group is marked, not just the one with the refused entry, because none of them has
        // been calculated from the present inputs.
        for (TResultFreshness* group : ResultGroups())
            group->MarkOutOfDate(TResultFreshness::RefusedReason());
        return;
    }
    CalculateAirGap();
    CalculateInductance();
    CalculateFringeFluxAirGap();
}

// Collects the inputs and leaves the formulas to AlAirGapDesign; the returned status decides what
// is shown. run.Done() is reached only after both result fields are written, so each early return
// leaves the run not done.
void TAlValueTab::CalculateAirGap()
{
    TResultRun run(*FAirGapResults);
    TAlAirGapInput in;
    // The item says what in.value means: 0 for an AL in nH, 1 for a gap in mm. result.output is
    // then the other quantity, matching the label beside nesAl1.
    in.item = rgAlInput1->ItemIndex();
    in.value = neAl1->Value();
    in.ae = CoreAe();
    in.le = CoreLe();
    in.mui = MaterialMui();
    const TAlValueResult result = AlAirGapDesign(in);
    if (result.status == TAlValueStatus::InvalidCore) {
        ShowInvalidCoreDataWarning();
        return;
    }
    if (result.status != TAlValueStatus::Done)
        return;
    // The number of decimals comes with the result because the field shows mm or nH depending on
    // the item; µe has the same number in all three groups.
    nesAl1->SetValue(RoundHalfEven(result.output, result.outputDecimals));
    nemueAl->SetValue(RoundHalfEven(result.mue, MueShownDecimals));
    run.Done();
}

// Follows the same steps as CalculateAirGap but needs no material: only the core's Ae and le go
// in, together with the value and N.
void TAlValueTab::CalculateInductance()
{
    TResultRun run(*FInductanceResults);
    TAlInductanceInput in;
    in.item = rgAlInput3->ItemIndex();
    in.value = neAlL->Value();
    // N links the two quantities by L = AL·N²: an AL of 1000 nH with 10 turns is 100000 nH, shown
    // as 0.1 mH.
    in.n = neLN->Value();
    in.ae = CoreAe();
    in.le = CoreLe();
    const TAlValueResult result = AlInductanceDesign(in);
    if (result.status == TAlValueStatus::InvalidCore) {
        ShowInvalidCoreDataWarning();
        return;
    }
    // Any other status that is not Done, such as a skipped group, ends without a message and
    // leaves the fields as they were.
    if (result.status != TAlValueStatus::Done)
        return;
    neLL->SetValue(RoundHalfEven(result.output, result.outputDecimals));
    nemueL->SetValue(RoundHalfEven(result.mue, MueShownDecimals));
    run.Done();
}

// Unlike the other two, this calculation also keeps the note up to date, and it can refuse for
// reasons of its own: no K-factors, the wrong material or a gap outside the fitted range.
void TAlValueTab::CalculateFringeFluxAirGap()
{
    TResultRun run(*FFringeFluxResults);
    TAlFringeFluxInput in;
    in.item = rgAlInput2->ItemIndex();
    in.value = neAlFringeFlux->Value();
    in.k1 = CoreK1();
    in.k2 = CoreK2();
    in.materialName = MaterialName();
    in.ae = CoreAe();
    in.le = CoreLe();
    in.gaps = CoreKFactorGaps();
    // Done before the calculation, so that the note names this core's range even when the result
    // is refused.
    ShowKFactorGaps(in.gaps);
    // NoInput returns at once, without a message and before the note's colour is touched, so the
    // note keeps the colour of the previous calculation.
    const TAlValueResult result = AlFringeFluxDesign(in);
    if (result.status == TAlValueStatus::NoInput)
        return;
    // The note turns red while the core or material lies outside what the K-factors cover.
    FFringeFluxNoteWarning = !KFactorsApply(result.status);
    // Both colours are taken from the form's palette at each calculation, so they follow the look
    // in use at that moment.
    SetNoteColor(mmoNote, FFringeFluxNoteWarning ? WarningNoteColor(Form().palette())
                                                 : Form().palette().color(QPalette::Window));
    // The refusals return before any result field is written. Done and InvalidCore pass through
    // the default branch to the code below.
    switch (result.status) {
    case TAlValueStatus::NoKFactors:
        ShowMessageDialog(Owner(), QStringLiteral("No k-factors available for this core!"), WarningCaption, WarningFlags);
        return;
    case TAlValueStatus::NotKFactorMaterial:
        ShowMessageDialog(Owner(), QStringLiteral("K-factor calculation is only valid for materials QA1 and QA2!"),
                          WarningCaption, WarningFlags);
        return;
    case TAlValueStatus::GapOutOfRange:
        ShowMessageDialog(Owner(), KFactorGapRefusal(CoreName(), MaterialName(), in.gaps.lo, in.gaps.hi),
                          WarningCaption, WarningFlags);
        // Returns the user to the value to correct; the other two refusals depend on the core or
        // material, which this field cannot change.
        neAlFringeFlux->setFocus();
        return;
    default:
        break;
    }
    // Written before the test for InvalidCore, so with that status the converted AL or gap is
    // still shown along with the warning. Only µe is left out, and the run does not count as done.
    nesFringeFlux->SetValue(RoundHalfEven(result.output, result.outputDecimals));
    if (result.status == TAlValueStatus::InvalidCore)
        ShowInvalidCoreDataWarning();
    if (result.status != TAlValueStatus::Done)
        return;
    neMueFringeFlux->SetValue(RoundHalfEven(result.mue, MueShownDecimals));
    run.Done();
}

// The note names the fitted gaps of the core now chosen.
void TAlValueTab::SelectionMoved() { ShowKFactorGaps(CoreKFactorGaps()); }

// Sets only the text, never the colour. The C locale writes a decimal point whatever the system's
// language: limits of 0.1 and 2 read "0.1 mm < s < 2 mm".
void TAlValueTab::ShowKFactorGaps(const TKFactorGapRange& gaps)
{
    mmoNote->setPlainText(QStringLiteral("Note: \nAssociated K-factors for \nE-cores in QA1, QA2 only.\n"
                                         "Valid air gaps:\n%1 mm < s < %2 mm")
                              .arg(ShortestDecimalText(gaps.lo, QLocale::c()), ShortestDecimalText(gaps.hi, QLocale::c())));
}

// Reports the outcome of the last calculation that had an input. A new core or material changes
// the note's text through SelectionMoved, but this value only when the group is calculated again.
bool TAlValueTab::FringeFluxNoteWarning() const { return FFringeFluxNoteWarning; }

// Turns the group round without calculating: an input AL of 100 with a result s of 0.5 becomes an
// input s of 0.5 with AL 100 as output. µe is left alone, as it belongs to the same pair of
// values.
void TAlValueTab::rgAlInput1Click()
{
    if (!TakeInputChange(rgAlInput1))
        return;
    SwapValues(neAl1, nesAl1);
    const int item = rgAlInput1->ItemIndex();
    lblAlInput1->setText(AirGapCaptions.input[item]);
    lblsAl1->setText(AirGapCaptions.output[item]);
}

void TAlValueTab::rgAlInput2Click()
{
    if (!TakeInputChange(rgAlInput2))
        return;
    // Values and captions have to change together; otherwise a gap in mm would stand under the AL
    // label.
    SwapValues(neAlFringeFlux, nesFringeFlux);
    const int item = rgAlInput2->ItemIndex();
    lblAlNoAl->setText(AirGapCaptions.input[item]);
    lblAlNoS->setText(AirGapCaptions.output[item]);
}

void TAlValueTab::rgAlInput3Click()
{
    if (!TakeInputChange(rgAlInput3))
        return;
    // Only AL and L change places. N is an input for either item, so its field and label stay as
    // they are.
    SwapValues(neAlL, neLL);
    const int item = rgAlInput3->ItemIndex();
    lblAlL->setText(InductanceCaptions.input[item]);
    lblLL->setText(InductanceCaptions.output[item]);
}
