#include "forms/DesignBinding.h"
#include <QTabWidget>
#include "compute/CvnError.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "forms/EnterKey.h"
#include "forms/RadioGroup.h"
#include "forms/ResultFreshness.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QWidget>
#include <cmath>

namespace {

bool Named(const QWidget* w) { return w && !w->objectName().isEmpty(); }

// A line edit inside a spin box or an editable list is part of that control, not an input of its own.
bool PartOfAnotherInput(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// A radio button inside a radio group is kept by the group.
bool InRadioGroup(const QWidget* w) { return w->parentWidget() && qobject_cast<const TRadioGroup*>(w->parentWidget()); }

// The number a result field shows: TQelNumEdit by its point-decimal text, other fields in the system locale's
// notation; none for a text that is no number.
std::optional<double> ShownNumber(const QWidget* field, const QString& text)
{
    if (auto* num = qobject_cast<const TQelNumEdit*>(field)) {
        try {
            bool ok = false;
            const double v = QLocale::c().toDouble(num->AsDBString(), &ok);
            if (ok)
                return v;
        } catch (const ECvnError&) {
        }
        return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale::system().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString ShownText(const QWidget* field)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* label = qobject_cast<const QLabel*>(field))
        return label->text();
    return {};
}

void AddResult(std::map<QString, TDesignResult>& results, const QWidget* field)
{
    if (!Named(field) || TResultFreshness::IsFieldOutOfDate(field))
        return;
    const QString text = ShownText(field);
    if (text.trimmed().isEmpty())
        return; // never calculated, or emptied
    if (const std::optional<double> v = ShownNumber(field, text))
        results[field->objectName()] = *v;
    else
        results[field->objectName()] = text;
}

} // namespace

bool IsDesignInput(const QWidget* w)
{
    if (!Named(w))
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly() && !PartOfAnotherInput(w);
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const TRadioGroup*>(w) ||
        qobject_cast<const TQelCheckBox*>(w) || qobject_cast<const QSpinBox*>(w))
        return true;
    if (qobject_cast<const QCheckBox*>(w))
        return true;
    if (qobject_cast<const QRadioButton*>(w))
        return !InRadioGroup(w);
    return false;
}

QString InputValue(const QWidget* w)
{
    if (auto* num = qobject_cast<const TQelNumEdit*>(w)) {
        if (num->text().trimmed().isEmpty())
            return {}; // a field the user has not filled stays empty
        try {
            return num->AsDBString();
        } catch (const ECvnError&) {
            return num->text(); // a text that reads as no number is kept as typed
        }
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    if (auto* group = qobject_cast<const TRadioGroup*>(w)) // its item's text: the items may change with the material
        return group->ItemIndex() >= 0 ? group->ItemText(group->ItemIndex()) : QString();
    if (auto* box = qobject_cast<const TQelCheckBox*>(w))
        return box->Checked() ? QStringLiteral("true") : QStringLiteral("false");
    if (auto* spin = qobject_cast<const QSpinBox*>(w))
        return QString::number(spin->value());
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

bool SetInputValue(QWidget* w, const QString& value)
{
    if (InputValue(w) == value)
        return true;
    if (auto* num = qobject_cast<TQelNumEdit*>(w)) {
        bool ok = false;
        QLocale::c().toDouble(value, &ok);
        if (value.isEmpty())
            num->clear();
        else if (ok)
            num->SetAsDBString(value);
        else
            return false;
        emit num->editingFinished(); // the tab's handlers of a finished edit follow
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(value);
        emit edit->editingFinished();
        return true;
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        const int index = list->findText(value);
        if (index >= 0) {
            list->setCurrentIndex(index);
            emit list->activated(index);
        } else if (list->isEditable())
            list->setEditText(value);
        else
            return false;
        return true;
    }
    bool ok = false;
    if (auto* group = qobject_cast<TRadioGroup*>(w)) {
        const int index = value.isEmpty() ? -1 : int(group->Items().indexOf(value));
        if (index < 0 && !value.isEmpty())
            return false;
        // As a click, so that the tab follows (fields enabled for the item); a disabled item is set directly.
        if (index >= 0 && group->Button(index)->isEnabled())
            group->Button(index)->click();
        else
            group->SetItemIndex(index);
        return true;
    }
    if (value != QLatin1String("true") && value != QLatin1String("false") && !qobject_cast<QSpinBox*>(w))
        return false;
    const bool on = value == QLatin1String("true");
    if (auto* box = qobject_cast<TQelCheckBox*>(w)) {
        box->SetChecked(on);
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        const int v = value.toInt(&ok);
        if (!ok || v < spin->minimum() || v > spin->maximum())
            return false;
        spin->setValue(v);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A radio button of an exclusive set is turned off by checking another of its set.
        if (!on && button->autoExclusive())
            return true;
        if (button->isChecked() != on)
            button->click();
        return button->isChecked() == on;
    }
    return false;
}

std::map<QString, QString> CaptureInputs(QWidget* page, const QList<TResultFreshness*>& groups)
{
    std::map<QString, QString> inputs;
    if (!page)
        return inputs;
    QSet<const QWidget*> results;
    for (const TResultFreshness* group : groups)
        if (group)
            for (const QWidget* field : group->Results())
                results.insert(field);
    for (QWidget* w : page->findChildren<QWidget*>())
        if (IsDesignInput(w) && !results.contains(w))
            inputs[w->objectName()] = InputValue(w);
    return inputs;
}

std::map<QString, TDesignResult> CaptureResults(QWidget* page, const QList<TResultFreshness*>& groups)
{
    std::map<QString, TDesignResult> results;
    if (!page)
        return results;
    // Only what a calculation gave: the start values of result fields and the catalogue's data the tabs
    // show are no results (and the latter is stale on a tab not on view).
    for (const TResultFreshness* group : groups)
        if (group && group->Calculated() && !group->IsOutOfDate())
            for (const QWidget* field : group->Results())
                AddResult(results, field);
    return results;
}

TDesignTab CaptureTab(QWidget* page, const QList<TResultFreshness*>& groups)
{
    return {CaptureInputs(page, groups), CaptureResults(page, groups)};
}

QStringList ApplyInputs(QWidget* page, const std::map<QString, QString>& inputs)
{
    QStringList refused;
    if (!page)
        return refused;
    // Choices first (lists, radio groups, check boxes): they enable the fields they make relevant and may put
    // start values into them; the typed values then go over those.
    std::map<QString, QWidget*> fields;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (IsDesignInput(w))
            fields.emplace(w->objectName(), w);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [name, value] : inputs) {
            const auto it = fields.find(name);
            if (it == fields.end()) {
                if (pass == 0)
                    refused << name;
                continue;
            }
            const bool typed = qobject_cast<QLineEdit*>(it->second) != nullptr;
            if (typed == (pass == 1) && !SetInputValue(it->second, value))
                refused << name;
        }
    return refused;
}

void RecalculatePage(QWidget* page)
{
    if (!page)
        return;
    // The page's calculation: its default buttons (both pages' tabs mark their Calculate button so), else what
    // Enter on the page runs. Calculations bound to single fields (the DC-bias plot of a typed AL) are not run:
    // the page's calculation writes their inputs and results itself.
    bool clicked = false;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(page)) {
            button->click();
            clicked = true;
        }
    if (!clicked)
        RunEnterAction(page);
}

QList<TResultChange> ChangedResults(const TDesignDocument& saved, const TDesignDocument& now)
{
    QList<TResultChange> changes;
    for (const auto& [tabName, tab] : saved.tabs) {
        const auto nowTab = now.tabs.find(tabName);
        for (const auto& [field, before] : tab.results) {
            const TDesignResult* after = nullptr;
            if (nowTab != now.tabs.end())
                if (const auto it = nowTab->second.results.find(field); it != nowTab->second.results.end())
                    after = &it->second;
            bool same = false;
            if (after) {
                const double* b = std::get_if<double>(&before);
                const double* a = std::get_if<double>(after);
                if (b && a)
                    same = *a == *b || std::abs(*a - *b) <= 1e-9 * std::max(std::abs(*a), std::abs(*b));
                else
                    same = DesignResultText(before) == DesignResultText(*after);
            }
            if (!same)
                changes.append({tabName, field, DesignResultText(before), after ? DesignResultText(*after) : QString()});
        }
    }
    return changes;
}

void RestoreDesignTabs(const TTabsRestore& page, const std::map<QString, TDesignTab>& tabs, QStringList& missing)
{
    const auto restore = [&](int index) {
        QWidget* tabPage = page.tabs->widget(index);
        const auto it = tabs.find(tabPage->objectName());
        const bool saved = index == page.saved;
        if (it == tabs.end() && !saved)
            return;
        const bool calculated = it != tabs.end() && !it->second.results.empty();
        if (saved || (page.complete && (page.enterEveryTab || calculated)))
            page.show(index);
        if (it == tabs.end())
            return;
        for (const QString& name : ApplyInputs(tabPage, it->second.inputs))
            missing << QStringLiteral("the input %1 of \"%2\"").arg(name, page.tabs->tabText(index));
        if (calculated && page.complete)
            RecalculatePage(tabPage);
    };
    for (int i = 0; i < page.tabs->count(); ++i)
        if (i != page.saved)
            restore(i);
    if (page.saved >= 0)
        restore(page.saved);
}
