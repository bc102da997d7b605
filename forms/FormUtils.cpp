#include "forms/FormUtils.h"
#include "compute/ComputingUnit.h"
#include "compute/CvnError.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "data/CvnQuery.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

namespace {

// Controls that show their colour behind text or items.
bool IsInputField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

QPalette::ColorRole BackgroundRole(const QWidget* w) { return IsInputField(w) ? QPalette::Base : QPalette::Window; }

int ItemInteger(const QVariant& data)
{
    bool ok = false;
    const int value = data.toInt(&ok);
    return data.isValid() && ok ? value : -1;
}

// Runs through the query's rows and hands each text and its id (if any) to add; clear runs once the query is
// open, before the first row.
template <class TClear, class TAdd>
void ReadQueryItems(TCvnQuery* query, const QString& displaySpec, const QString& idField, TClear clear, TAdd add)
{
    QString fieldA = displaySpec.trimmed();
    QString fieldB;
    const int semicolon = displaySpec.indexOf(';');
    const bool twoFields = semicolon >= 0;
    if (twoFields) {
        fieldA = displaySpec.left(semicolon).trimmed();
        fieldB = displaySpec.mid(semicolon + 1).trimmed();
    }
    const bool wasOpen = query->Active();
    if (wasOpen)
        query->First();
    else
        query->Open();
    clear();
    const bool withId = !idField.isEmpty() && idField != QLatin1String(CvnConstants.NoIdSentinel);
    const QString joiner = QString::fromUtf8(CvnConstants.ListTextJoiner);
    while (!query->Eof()) {
        QString text = query->FieldByName(fieldA).AsString();
        if (twoFields)
            text += joiner + query->FieldByName(fieldB).AsString();
        if (withId) {
            const int id = query->FieldByName(idField).AsInteger();
            if (id != -1)
                add(text, std::optional<int>(id));
        } else {
            add(text, std::optional<int>());
        }
        query->Next();
    }
    if (!wasOpen)
        query->Close();
}

bool CaseInsensitiveLess(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

bool Fail(QWidget* control)
{
    SetValidationColor(control, InvalidColor());
    control->setFocus();
    return false;
}

} // namespace

QColor DisabledColor() { return QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase); }
QColor ValidColor() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }
QColor InvalidColor()
{
    return QColor(CvnConstants.InvalidColor.r, CvnConstants.InvalidColor.g, CvnConstants.InvalidColor.b);
}
QColor CheckBoxValidColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

void SetControlColor(QWidget* control, const QColor& colour)
{
    if (!control)
        return;
    const QPalette::ColorRole role = BackgroundRole(control);
    QPalette p = control->palette();
    p.setColor(role, colour); // every colour group, so that a disabled field shows it too
    control->setPalette(p);
    if (role == QPalette::Window)
        control->setAutoFillBackground(true);
}

QColor ControlColor(const QWidget* control)
{
    return control ? control->palette().color(QPalette::Active, BackgroundRole(control)) : QColor();
}

void DisableControl(QWidget* control)
{
    if (!control)
        return;
    control->setEnabled(false);
    if (IsInputField(control))
        SetControlColor(control, DisabledColor());
}

void EnableControl(QWidget* control)
{
    if (!control)
        return;
    control->setEnabled(true);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setReadOnly(false);
    if (IsInputField(control))
        SetControlColor(control, ValidColor());
}

void LockEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->setEnabled(false);
    SetControlColor(edit, DisabledColor());
}

void SetGroupEnabled(QGroupBox* group, bool enabled)
{
    if (!group)
        return;
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(child))
            continue;
        if (enabled)
            EnableControl(child);
        else
            DisableControl(child);
    }
}

void DisableAction(QAction* action)
{
    if (action)
        action->setEnabled(false);
}

void EnableAction(QAction* action)
{
    if (action)
        action->setEnabled(true);
}

void SetActionCategoryDisabled(const QList<QAction*>& actions, const QString& category, bool disabled)
{
    for (QAction* action : actions) {
        if (!action)
            continue;
        if (!category.isEmpty()
            && QString::compare(action->property("category").toString(), category, Qt::CaseInsensitive) != 0)
            continue;
        if (disabled)
            DisableAction(action);
        else
            EnableAction(action);
    }
}

void ApplyGroupBoxFonts(QWidget* form)
{
    if (!form)
        return;
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    // First every control takes its present font as its own, so that the bold captions set below do not
    // reach the controls inside the group boxes.
    QVector<QFont> fonts;
    fonts.reserve(controls.size());
    for (const QWidget* w : controls)
        fonts.append(w->font());
    for (int i = 0; i < controls.size(); ++i) {
        QFont own = fonts[i];
        own.setResolveMask(QFont::AllPropertiesResolved);
        controls[i]->setFont(own);
    }
    for (QWidget* w : controls) {
        auto* group = qobject_cast<QGroupBox*>(w);
        if (!group || group->property("tag").toInt() != 0)
            continue;
        QFont caption = group->font();
        caption.setPointSize(CvnConstants.GroupBoxFontSize);
        caption.setBold(true);
        group->setFont(caption);
    }
}

void FillStringsFromQuery(QStringList& strings, QVector<int>& ids, TCvnQuery* query, const QString& displaySpec,
                          const QString& idField)
{
    if (!query)
        return;
    ReadQueryItems(
        query, displaySpec, idField,
        [&] {
            strings.clear();
            ids.clear();
        },
        [&](const QString& text, std::optional<int> id) {
            strings.append(text);
            ids.append(id.value_or(-1));
        });
}

void FillComboFromQuery(QComboBox* combo, TCvnQuery* query, const QString& displaySpec, const QString& idField)
{
    if (!combo || !query)
        return;
    const QSignalBlocker blocker(combo);
    ReadQueryItems(
        query, displaySpec, idField, [&] { combo->clear(); },
        [&](const QString& text, std::optional<int> id) {
            combo->addItem(text, id ? QVariant(*id) : QVariant());
        });
    combo->setCurrentIndex(-1);
}

void FillListFromQuery(QListWidget* list, TCvnQuery* query, const QString& displaySpec, const QString& idField)
{
    if (!list || !query)
        return;
    const QSignalBlocker blocker(list);
    ReadQueryItems(
        query, displaySpec, idField, [&] { list->clear(); },
        [&](const QString& text, std::optional<int> id) {
            auto* item = new QListWidgetItem(text, list);
            if (id)
                item->setData(Qt::UserRole, *id);
        });
    list->setCurrentRow(-1);
}

void FillTemperatureRadioGroup(TRadioGroup* group)
{
    if (!group)
        return;
    group->Clear();
    for (const TTemperatureEntry& entry : CvnConstants.TemperatureTable)
        group->AddItem(QString::fromUtf8(entry.caption), entry.value);
    group->SetItemIndex(0);
}

int GetSelectedItemId(const QWidget* listControl)
{
    if (!listControl)
        return -1;
    if (auto* combo = qobject_cast<const QComboBox*>(listControl))
        return GetComboItemValue(combo);
    if (auto* group = qobject_cast<const TRadioGroup*>(listControl))
        return GetRadioGroupItemValue(group);
    if (auto* list = qobject_cast<const QListWidget*>(listControl))
        return list->currentItem() ? ItemInteger(list->currentItem()->data(Qt::UserRole)) : -1;
    if (auto* view = qobject_cast<const QAbstractItemView*>(listControl))
        return view->currentIndex().isValid() ? ItemInteger(view->currentIndex().data(Qt::UserRole)) : -1;
    return -1;
}

int GetComboItemValue(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return -1;
    return ItemInteger(combo->currentData(Qt::UserRole));
}

int GetRadioGroupItemValue(const TRadioGroup* group)
{
    if (!group || group->ItemIndex() < 0)
        return -1;
    return ItemInteger(group->ItemValue(group->ItemIndex()));
}

bool SelectItemByObject(QComboBox* combo, int value)
{
    if (!combo)
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i, Qt::UserRole);
        if (data.isValid() && ItemInteger(data) == value) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool SelectItemByObject(QListWidget* list, int value)
{
    if (!list)
        return false;
    for (int i = 0; i < list->count(); ++i) {
        const QVariant data = list->item(i)->data(Qt::UserRole);
        if (data.isValid() && ItemInteger(data) == value) {
            const QSignalBlocker blocker(list);
            list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

bool SelectComboText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void SortStrings(QStringList* strings)
{
    if (!strings || strings->size() <= 1)
        return;
    std::stable_sort(strings->begin(), strings->end(), CaseInsensitiveLess);
}

void SortStrings(QComboBox* combo)
{
    if (!combo || combo->count() <= 1)
        return;
    struct TItem {
        QString text;
        QVariant data;
        bool selected;
    };
    QVector<TItem> items;
    for (int i = 0; i < combo->count(); ++i)
        items.append({combo->itemText(i), combo->itemData(i, Qt::UserRole), i == combo->currentIndex()});
    std::stable_sort(items.begin(), items.end(),
                     [](const TItem& a, const TItem& b) { return CaseInsensitiveLess(a.text, b.text); });
    const QSignalBlocker blocker(combo);
    combo->clear();
    int selected = -1;
    for (int i = 0; i < items.size(); ++i) {
        combo->addItem(items[i].text, items[i].data);
        if (items[i].selected)
            selected = i;
    }
    combo->setCurrentIndex(selected);
}

bool CheckFieldFilled(QWidget* control)
{
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        text = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        text = combo->currentText();
    else
        return true;
    SetValidationColor(control, ValidColor());
    if (!text.isEmpty())
        return true;
    TMessageRequest request;
    request.owner = control;
    request.text = QStringLiteral("This field must be filled!");
    request.caption = QStringLiteral("Warning");
    request.flags = MB_OK | MB_ICONWARNING;
    request.kind = TMessageKind::mkFieldWarning;
    PresentMessage(request);
    return Fail(control);
}

bool ValidateControl(QWidget* control)
{
    if (!control || !control->isEnabled())
        return true;
    // One control may be of several kinds (a numeric field is also an edit field): it passes every check.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        SetValidationColor(control, ValidColor());
        if (edit->text().trimmed().isEmpty())
            return Fail(control);
    }
    if (auto* number = qobject_cast<TQelNumEdit*>(control)) {
        SetValidationColor(control, ValidColor());
        // Text that reads as no number is as unusable as 0.
        double value = 0;
        try {
            value = number->Value();
        } catch (const ECvnError&) {
            value = 0;
        }
        if (value == 0)
            return Fail(control);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        SetValidationColor(control, ValidColor());
        if (combo->currentIndex() < 0) {
            Fail(control);
            if (combo->isVisible())
                combo->showPopup();
            return false;
        }
    }
    if (auto* check = qobject_cast<TQelCheckBox*>(control)) {
        SetValidationColor(control, CheckBoxValidColor());
        if (check->State() == Qt::PartiallyChecked)
            return Fail(control);
    }
    if (auto* list = qobject_cast<QListView*>(control)) {
        SetValidationColor(control, ValidColor());
        if (!list->model() || list->model()->rowCount(list->rootIndex()) == 0)
            return Fail(control);
    }
    if (auto* group = qobject_cast<TRadioGroup*>(control)) {
        SetValidationColor(control, ValidColor());
        if (group->ItemIndex() < 0)
            return Fail(control);
    }
    if (auto* masked = qobject_cast<QLineEdit*>(control); masked && !masked->inputMask().isEmpty()) {
        SetValidationColor(control, ValidColor());
        if (masked->displayText().contains('_'))
            return Fail(control);
    }
    return true;
}

bool ValidateControls(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        if (!ValidateControl(control))
            return false;
    return true;
}

bool ValidateControls(std::initializer_list<QWidget*> controls) { return ValidateControls(QList<QWidget*>(controls)); }

void SetValidationColor(QWidget* control, const QColor& colour) { SetControlColor(control, colour); }

QCPAbstractPlottable* AddLineSeries(TCvnChart* chart, int kind, const QString& title, int tag)
{
    return chart ? chart->AddLineSeries(kind, title, tag) : nullptr;
}

void ClearSeries(TCvnChart* chart)
{
    if (chart)
        chart->ClearSeries();
}

namespace {
// Shown with area, or about to be: a tab built just now shows its fields once the event loop runs, and only a
// field hidden on purpose (an input of another mode) is passed over.
bool ShownWith(const QWidget* w, const QWidget* area)
{
    for (const QWidget* x = w; x && x != area; x = x->parentWidget())
        if (x->isHidden() && x->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    return true;
}

bool IsTypedInput(const QWidget* w, const QWidget* area)
{
    if (!ShownWith(w, area) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly() && !qobject_cast<const QComboBox*>(edit->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}
} // namespace

QWidget* FocusFirstInput(QWidget* area)
{
    if (!area)
        return nullptr;
    // The Tab order of the area: the focus chain from the area on, as long as it stays inside.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (!area->isAncestorOf(w))
            continue;
        if (IsTypedInput(w, area)) {
            w->setFocus(Qt::OtherFocusReason);
            return w;
        }
    }
    return nullptr;
}
