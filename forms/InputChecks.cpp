#include "forms/InputChecks.h"
#include "compute/CvnError.h"
#include "controls/QelNumEdit.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

namespace {
QString Refusal(const TInputRule& rule)
{
    if (rule.required) {
        const auto* edit = qobject_cast<const QLineEdit*>(rule.field);
        const auto* list = qobject_cast<const QComboBox*>(rule.field);
        if ((edit && edit->text().trimmed().isEmpty()) || (list && list->currentText().trimmed().isEmpty()))
            return QStringLiteral("%1 is required: type a value.").arg(rule.quantity);
    }
    if (auto* number = qobject_cast<TQelNumEdit*>(rule.field)) {
        double value = std::nan("");
        try {
            value = number->Value();
        } catch (const ECvnError&) {
        }
        return InputRangeRefusal(value, rule.range, rule.quantity);
    }
    if (auto* combo = qobject_cast<QComboBox*>(rule.field))
        return InputTextRefusal(combo->currentText(), rule.range, rule.quantity);
    return QString();
}
} // namespace

bool CheckInputRanges(QWidget* owner, std::initializer_list<TInputRule> rules)
{
    for (const TInputRule& rule : rules) {
        if (!rule.field || !rule.field->isEnabled())
            continue;
        const QString refusal = Refusal(rule);
        if (refusal.isEmpty()) {
            // A field refused before and now in range loses its invalid colour.
            if (ControlColor(rule.field) == InvalidColor())
                SetValidationColor(rule.field, ValidColor());
            continue;
        }
        SetValidationColor(rule.field, InvalidColor());
        rule.field->setFocus();
        ShowMessageDialog(owner, refusal, QStringLiteral("Warning"), MB_ICONWARNING);
        return false;
    }
    return true;
}
