#include "forms/ResultFreshness.h"
#include "controls/QelCheckBox.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {
// Per field: how many groups show it out of date, and the tool tip it had before.
constexpr const char* OutOfDateCount = "cvnOutOfDateCount";
constexpr const char* TipBefore = "cvnTipBeforeOutOfDate";
constexpr const char* PlaceholderBefore = "cvnPlaceholderBeforeOutOfDate";
constexpr const char* ReasonProperty = "cvnOutOfDateReason";

// The role a field's text is drawn in: line edits and drop-down lists draw Text, labels WindowText.
QPalette::ColorRole TextRole(const QWidget* field)
{
    return qobject_cast<const QLabel*>(field) ? QPalette::WindowText : QPalette::Text;
}
} // namespace

namespace {
// The groups alive, and one listener on the application that re-greys their out-of-date fields when the look
// changes: a switch of the look sets a new application palette, which a field's own colours do not follow.
QList<TResultFreshness*>& Groups()
{
    static QList<TResultFreshness*> groups;
    return groups;
}

class TLookListener : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            for (TResultFreshness* group : Groups())
                group->LookChanged();
        return QObject::eventFilter(watched, event);
    }
};

void ListenToTheLook()
{
    static TLookListener* listener = nullptr;
    if (!listener && qApp) {
        listener = new TLookListener;
        listener->moveToThread(qApp->thread());
        listener->setParent(qApp);
        qApp->installEventFilter(listener);
    }
}
} // namespace

TResultFreshness::TResultFreshness(QObject* parent) : QObject(parent)
{
    ListenToTheLook();
    Groups().append(this);
}

TResultFreshness::~TResultFreshness() { Groups().removeOne(this); }

void TResultFreshness::LookChanged()
{
    if (!FOutOfDate)
        return;
    for (const QPointer<QWidget>& field : FResults)
        if (field)
            Grey(field, true);
}

QString TResultFreshness::InputChangedReason()
{
    return tr("an input was changed after this result was calculated");
}

QString TResultFreshness::RefusedReason() { return tr("the last calculation gave no new value for it"); }

QString TResultFreshness::SelectionChangedReason()
{
    return tr("another core or material was chosen after this result was calculated");
}

QString TResultFreshness::NotCalculatedReason() { return tr("nothing has been calculated yet"); }

QString TResultFreshness::MeaningChangedReason()
{
    return tr("the choice of the quantity this field shows was changed");
}

QString TResultFreshness::OutOfDateTip(const QString& reason)
{
    return tr("Out of date: %1. Calculate again to bring it up to date.").arg(reason);
}

QColor TResultFreshness::OutOfDateColour(const QPalette& look, QPalette::ColorRole textRole)
{
    // Half-way between the text and the window colour: plainly greyed under a light and a dark look alike (the
    // dark looks' disabled text is nearly as light as their text), and still readable.
    const QColor text = look.color(QPalette::Active, textRole);
    const QColor window = look.color(QPalette::Active, QPalette::Window);
    return QColor((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                  (text.blue() + window.blue()) / 2);
}

bool TResultFreshness::IsFieldOutOfDate(const QWidget* field)
{
    return field && field->property(OutOfDateCount).toInt() > 0;
}

QString TResultFreshness::FieldReason(const QWidget* field)
{
    return IsFieldOutOfDate(field) ? field->property(ReasonProperty).toString() : QString();
}

bool TResultFreshness::HandOverCurrent(QWidget* owner, const QList<const QWidget*>& fields,
                                       const QString& source)
{
    for (const QWidget* field : fields) {
        if (!IsFieldOutOfDate(field))
            continue;
        ShowMessageDialog(owner,
                          tr("The %1 are out of date (%2) and are not taken over. Calculate them again first.")
                              .arg(source, FieldReason(field)),
                          tr("Warning"), MB_ICONWARNING);
        return false;
    }
    return true;
}

void TResultFreshness::AddResults(std::initializer_list<QWidget*> fields)
{
    for (QWidget* field : fields) {
        if (!field)
            continue;
        FResults.append(field);
        // A value written into a field shown out of date (a refused calculation's partial result) is struck too.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            connect(edit, &QLineEdit::textChanged, this, [edit] { Strike(edit); });
        if (FOutOfDate)
            Grey(field, true);
    }
}

template <class TSlot> void TResultFreshness::ConnectInputs(std::initializer_list<QObject*> inputs, TSlot slot)
{
    for (QObject* input : inputs) {
        if (auto* group = qobject_cast<TRadioGroup*>(input))
            connect(group, &TRadioGroup::ItemIndexChanged, this, slot);
        else if (auto* edit = qobject_cast<QLineEdit*>(input))
            connect(edit, &QLineEdit::textChanged, this, slot);
        else if (auto* combo = qobject_cast<QComboBox*>(input)) {
            connect(combo, &QComboBox::currentIndexChanged, this, slot);
            if (combo->isEditable())
                connect(combo, &QComboBox::editTextChanged, this, slot);
        } else if (auto* check = qobject_cast<TQelCheckBox*>(input))
            connect(check, &TQelCheckBox::OnCheckChange, this, slot);
        else if (auto* button = qobject_cast<QAbstractButton*>(input))
            connect(button, &QAbstractButton::toggled, this, slot);
    }
}

void TResultFreshness::WatchInputs(std::initializer_list<QObject*> inputs)
{
    ConnectInputs(inputs, &TResultFreshness::InputChanged);
}

void TResultFreshness::WatchMeaning(std::initializer_list<QObject*> inputs)
{
    ConnectInputs(inputs, &TResultFreshness::MeaningChanged);
}

void TResultFreshness::MeaningChanged()
{
    if (FRunning != 0)
        return;
    // A value under a caption it no longer belongs to is worse than none: the fields are emptied.
    EmptyResults(MeaningChangedReason());
}

void TResultFreshness::EmptyResults(const QString& reason)
{
    ClearResults();
    if (FOutOfDate && FReason == NotCalculatedReason())
        return;
    if (FOutOfDate) // another reason gives way to this one: the fields are empty now
        FReason.clear();
    MarkOutOfDate(reason);
}

void TResultFreshness::ClearResults()
{
    for (const QPointer<QWidget>& field : FResults) {
        if (auto* edit = qobject_cast<QLineEdit*>(field.data()))
            edit->clear();
        else if (auto* label = qobject_cast<QLabel*>(field.data()))
            label->clear();
    }
}

void TResultFreshness::InputChanged()
{
    if (FRunning == 0)
        MarkOutOfDate(InputChangedReason());
}

void TResultFreshness::MarkOutOfDate(const QString& reason)
{
    // Values never calculated stay so, whatever else changes before the first calculation; fields emptied by a
    // change of their quantity likewise keep that reason until they are calculated again.
    if (FOutOfDate && (FReason == NotCalculatedReason() || FReason == MeaningChangedReason()))
        return;
    // A field's start value (a 0) was never calculated: it is no result, so nothing stands there but the
    // placeholder "not calculated".
    if (reason == NotCalculatedReason())
        ClearResults();
    FReason = reason;
    const QString tip = OutOfDateTip(reason);
    for (const QPointer<QWidget>& field : FResults) {
        if (!field)
            continue;
        if (!FOutOfDate) {
            const int count = field->property(OutOfDateCount).toInt();
            if (count == 0) {
                field->setProperty(TipBefore, field->toolTip());
                if (auto* edit = qobject_cast<QLineEdit*>(field.data()))
                    field->setProperty(PlaceholderBefore, edit->placeholderText());
            }
            field->setProperty(OutOfDateCount, count + 1);
            Grey(field, true);
        }
        field->setProperty(ReasonProperty, reason);
        field->setToolTip(tip);
        // An emptied field says what it is, in the greyed placeholder colour.
        if (auto* edit = qobject_cast<QLineEdit*>(field.data()))
            edit->setPlaceholderText(reason == NotCalculatedReason() ? tr("not calculated") : tr("out of date"));
    }
    FOutOfDate = true;
}

void TResultFreshness::SelectionMoved()
{
    // Start values were computed with nothing: only results of a calculation belong to a selection.
    if (!FSelectionKey || FComputedWith.isNull())
        return;
    const QString key = FSelectionKey();
    if (key != FComputedWith)
        MarkOutOfDate(SelectionChangedReason());
    else if (FOutOfDate && FReason == SelectionChangedReason())
        MarkCurrent();
}

void TResultFreshness::MarkCurrent()
{
    FCalculated = true;
    if (FSelectionKey)
        FComputedWith = FSelectionKey();
    if (!FOutOfDate)
        return;
    FOutOfDate = false;
    FReason.clear();
    for (const QPointer<QWidget>& field : FResults) {
        if (!field)
            continue;
        const int count = field->property(OutOfDateCount).toInt() - 1;
        field->setProperty(OutOfDateCount, std::max(count, 0));
        if (count > 0)
            continue; // another group still shows it out of date
        field->setToolTip(field->property(TipBefore).toString());
        if (auto* edit = qobject_cast<QLineEdit*>(field.data()))
            edit->setPlaceholderText(field->property(PlaceholderBefore).toString());
        field->setProperty(ReasonProperty, QVariant());
        Grey(field, false);
    }
}

void TResultFreshness::Strike(QWidget* field)
{
    // Struck through as well: a grey alone is easy to miss next to a current value, and some looks' greys are
    // close to their text colour. An emptied field is not struck: its placeholder says "out of date" plainly.
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    const auto* label = qobject_cast<const QLabel*>(field);
    const bool empty = (edit && edit->text().isEmpty()) || (label && label->text().isEmpty());
    const bool on = IsFieldOutOfDate(field) && !empty;
    QFont font = field->font();
    if (font.strikeOut() != on) {
        font.setStrikeOut(on);
        field->setFont(font);
    }
}

void TResultFreshness::Grey(QWidget* field, bool on)
{
    // The colours come from the look in force (the application's palette for the field's class), so that a
    // field greyed under one look and shown under another wears the right colours.
    const QPalette look = QApplication::palette(field);
    const QPalette::ColorRole role = TextRole(field);
    QPalette p = field->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, role, on ? OutOfDateColour(look, role) : look.color(g, role));
    field->setPalette(p);
    Strike(field);
}

TResultRun::TResultRun(TResultFreshness& freshness) : FFreshness(freshness) { ++FFreshness.FRunning; }

TResultRun::~TResultRun()
{
    --FFreshness.FRunning;
    if (FDone)
        FFreshness.MarkCurrent();
    else
        FFreshness.MarkOutOfDate(FReason.isEmpty() ? TResultFreshness::RefusedReason() : FReason);
}
