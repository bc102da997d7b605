#include "forms/DesignInputWatch.h"
#include "controls/QelCheckBox.h"
#include "forms/DesignBinding.h"
#include "forms/RadioGroup.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TDesignInputWatch::TDesignInputWatch(QObject* parent) : QObject(parent)
{
    // The user's presses, keys and wheel turns reach the inputs (and their popups and buttons) through here.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void TDesignInputWatch::Watch(QWidget* scope)
{
    if (!scope)
        return;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (!IsDesignInput(w) || FState.contains(w))
            continue;
        FState.insert(w, {});
        connect(w, &QObject::destroyed, this, [this, w] { FState.remove(w); });
        const auto done = [this, w] { Done(w); };
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            connect(edit, &QLineEdit::editingFinished, this, done);
        else if (auto* list = qobject_cast<QComboBox*>(w)) {
            connect(list, &QComboBox::activated, this, done);
            if (list->isEditable() && list->lineEdit())
                connect(list->lineEdit(), &QLineEdit::editingFinished, this, done);
        } else if (auto* group = qobject_cast<TRadioGroup*>(w))
            connect(group, &TRadioGroup::ItemChosen, this, done);
        else if (auto* box = qobject_cast<TQelCheckBox*>(w))
            connect(box, &TQelCheckBox::OnCheckChange, this, done);
        else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            connect(spin, &QSpinBox::editingFinished, this, done);
            connect(spin, &QSpinBox::valueChanged, this, done); // its arrows
        } else if (auto* button = qobject_cast<QAbstractButton*>(w))
            connect(button, &QAbstractButton::clicked, this, done);
    }
}

bool TDesignInputWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) &&
        watched->isWidgetType() && !FState.isEmpty()) {
        // The input the user acts on: the widget itself or the watched input it belongs to (a list's popup, a
        // radio group's button, a spin box's text).
        for (QObject* o = watched; o; o = o->parent())
            if (const auto it = FState.find(static_cast<QWidget*>(o)); it != FState.end()) {
                if (!it->armed) {
                    it->armed = true;
                    it->before = InputValue(it.key());
                }
                break;
            }
    }
    return QObject::eventFilter(watched, event);
}

void TDesignInputWatch::Done(QWidget* field)
{
    const auto it = FState.find(field);
    if (it == FState.end() || !it->armed)
        return; // not the user's doing: the program wrote the input, or focus passed through it
    const QString before = it->before, after = InputValue(field);
    if (qobject_cast<QLineEdit*>(field) && field->hasFocus() && before == after)
        return; // a key that changed nothing (Tab comes later); the field stays armed
    it->armed = false;
    if (FQuiet == 0 && before != after)
        emit Committed(field, before, after);
}

void TDesignInputWatch::Apply(QWidget* field, const QString& value)
{
    if (!field)
        return;
    ++FQuiet;
    SetInputValue(field, value);
    --FQuiet;
    if (const auto it = FState.find(field); it != FState.end())
        it->armed = false;
}

void TDesignInputWatch::CommitTyping()
{
    QList<QWidget*> armed;
    for (auto it = FState.begin(); it != FState.end(); ++it)
        if (it->armed && qobject_cast<QLineEdit*>(it.key()))
            armed << it.key();
    for (QWidget* field : armed) {
        TState& state = FState[field];
        state.armed = false;
        const QString after = InputValue(field);
        if (FQuiet == 0 && state.before != after)
            emit Committed(field, state.before, after);
    }
}

void TDesignInputWatch::Resync()
{
    for (auto it = FState.begin(); it != FState.end(); ++it)
        it->armed = false;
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
