#include "forms/DesignInputWatch.h"
#include "controls/QelCheckBox.h"
#include "forms/DesignBinding.h"
#include "forms/RadioGroup.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

TDesignInputWatch::TDesignInputWatch(QObject* parent) : QObject(parent) {}

void TDesignInputWatch::Watch(QWidget* scope)
{
    if (!scope)
        return;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (!IsDesignInput(w) || FLast.contains(w))
            continue;
        FLast.insert(w, InputValue(w));
        connect(w, &QObject::destroyed, this, [this, w] {
            FLast.remove(w);
            FTyping.remove(w);
        });
        // A change is followed a moment later, after the user's commit that may have caused it has been taken.
        const auto follow = [this, w] { QMetaObject::invokeMethod(this, [this, w] { Follow(w); }, Qt::QueuedConnection); };
        const auto commit = [this, w] { Commit(w); };
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            connect(edit, &QLineEdit::textEdited, this, [this, w] { FTyping[w] = true; });
            connect(edit, &QLineEdit::textChanged, this, follow);
            connect(edit, &QLineEdit::editingFinished, this, commit);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            connect(list, &QComboBox::currentIndexChanged, this, follow);
            connect(list, &QComboBox::activated, this, commit);
            if (list->isEditable() && list->lineEdit()) {
                connect(list->lineEdit(), &QLineEdit::textEdited, this, [this, w] { FTyping[w] = true; });
                connect(list->lineEdit(), &QLineEdit::editingFinished, this, commit);
            }
        } else if (auto* group = qobject_cast<TRadioGroup*>(w)) {
            connect(group, &TRadioGroup::ItemIndexChanged, this, follow);
            connect(group, &TRadioGroup::ItemChosen, this, commit);
        } else if (auto* box = qobject_cast<TQelCheckBox*>(w)) {
            connect(box, &TQelCheckBox::OnCheckChange, this, follow);
            connect(box, &TQelCheckBox::clicked, this, commit);
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            connect(spin, &QSpinBox::valueChanged, this, follow);
            connect(spin, &QSpinBox::editingFinished, this, commit);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            connect(button, &QAbstractButton::toggled, this, follow);
            connect(button, &QAbstractButton::clicked, this, commit);
        }
    }
}

void TDesignInputWatch::Follow(QWidget* field)
{
    if (FLast.contains(field) && !FTyping.value(field))
        FLast[field] = InputValue(field);
}

void TDesignInputWatch::Commit(QWidget* field)
{
    FTyping.remove(field);
    if (FQuiet > 0 || !FLast.contains(field))
        return;
    const QString before = FLast.value(field), after = InputValue(field);
    if (before == after)
        return;
    FLast[field] = after;
    emit Committed(field, before, after);
}

void TDesignInputWatch::Apply(QWidget* field, const QString& value)
{
    if (!field)
        return;
    ++FQuiet;
    SetInputValue(field, value);
    --FQuiet;
    FTyping.remove(field);
    if (FLast.contains(field))
        FLast[field] = InputValue(field);
}

void TDesignInputWatch::CommitTyping()
{
    const QList<QWidget*> typing = FTyping.keys();
    for (QWidget* field : typing)
        Commit(field);
}

void TDesignInputWatch::Resync()
{
    FTyping.clear();
    for (auto it = FLast.begin(); it != FLast.end(); ++it)
        it.value() = InputValue(it.key());
}

TInputEditCommand::TInputEditCommand(TDesignInputWatch& watch, QWidget* field, QString before, QString after)
    : FWatch(watch), FField(field), FBefore(std::move(before)), FAfter(std::move(after))
{
    setText(field->objectName());
}

void TInputEditCommand::undo()
{
    FWatch.Apply(FField, FBefore);
    FDone = false;
}

void TInputEditCommand::redo()
{
    if (FDone)
        return;
    FWatch.Apply(FField, FAfter);
    FDone = true;
}
