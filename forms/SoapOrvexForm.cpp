#include "forms/SoapOrvexForm.h"
#include "controls/QelCheckBox.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

TOrvexForm::TOrvexForm(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags), FOwner(owner) {}

TOrvexForm::~TOrvexForm() = default;

void TOrvexForm::FinishCreate()
{
    if (FCreated)
        return;
    FCreated = true;
    Loaded();
}

void TOrvexForm::Loaded()
{
    if (minimumHeight() == 0)
        setMinimumHeight(DefaultMinimumHeight);
    if (minimumWidth() == 0)
        setMinimumWidth(DefaultMinimumWidth);
}

void TOrvexForm::SetOrvexCommand(OrvexFormCommand command)
{
    FCommand = command;
    OnCommand(command);
}

void TOrvexForm::OnCommand(OrvexFormCommand command)
{
    switch (command) {
    case efcEdit: OrvexFormStatus = efsEdit; break;
    case efcView: OrvexFormStatus = efsView; break;
    case efcCreate: OrvexFormStatus = efsCreate; break;
    case efcUpdate: OrvexFormStatus = efsUpdate; break;
    case efcClose: close(); break;
    default: break;
    }
}

TExtendedOrvexForm::TExtendedOrvexForm(QWidget* owner, Qt::WindowFlags flags)
    : TOrvexForm(owner, flags),
      FWarningMessageBody1(QStringLiteral("Data was changed! Do you want to save them?")),
      FWarningMessageTitle1(QStringLiteral("Warning"))
{
    // A form opened from a view-only form is view-only too.
    if (auto* ownerForm = qobject_cast<TExtendedOrvexForm*>(owner))
        FFormHasFrozenFlag = ownerForm->FormHasFrozenFlag();
}

TExtendedOrvexForm::~TExtendedOrvexForm() = default;

void TExtendedOrvexForm::Loaded()
{
    TOrvexForm::Loaded();
    HookChangeEvents();
}

void TExtendedOrvexForm::HookChangeEvents()
{
    FHookedControls.clear();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->property("tag").toInt() == UnwatchedTag)
            continue;
        // The edit field inside a drop-down list, spin box or date edit belongs to that control.
        bool inner = false;
        for (QObject* p = w->parent(); p && p != this && !inner; p = p->parent())
            inner = qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<TQelCheckBox*>(p);
        if (inner)
            continue;
        // Qt signals keep every control's own handlers connected, so the hook only has to note the change.
        bool hooked = true;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            connect(edit, &QLineEdit::textChanged, this, &TExtendedOrvexForm::ChangeHook, Qt::UniqueConnection);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            connect(combo, &QComboBox::currentIndexChanged, this, &TExtendedOrvexForm::ChangeHook, Qt::UniqueConnection);
        else if (auto* check = qobject_cast<TQelCheckBox*>(w))
            connect(check, &TQelCheckBox::OnCheckChange, this, &TExtendedOrvexForm::ChangeHook, Qt::UniqueConnection);
        else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(w))
            connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, &TExtendedOrvexForm::ChangeHook, Qt::UniqueConnection);
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            connect(spin, &QSpinBox::valueChanged, this, &TExtendedOrvexForm::ChangeHook, Qt::UniqueConnection);
        else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(w))
            connect(doubleSpin, &QDoubleSpinBox::valueChanged, this, &TExtendedOrvexForm::ChangeHook, Qt::UniqueConnection);
        else
            hooked = false;
        if (hooked)
            FHookedControls.append(w->objectName());
    }
}

void TExtendedOrvexForm::ChangeHook() { FNewOrvexChangedData = true; }

void TExtendedOrvexForm::SetOrvexCommand(OrvexFormCommand command)
{
    TOrvexForm::SetOrvexCommand(command);
    FNewOrvexChangedData = false;
    if (FFormHasFrozenFlag || command == efcView) {
        for (QAction* action : findChildren<QAction*>()) {
            const QString name = action->objectName().toLower();
            if (name.contains("save") || name.contains("enablecontrol") || name.contains("delete"))
                DisableAction(action);
        }
        for (QObject* component : findChildren<QObject*>())
            if (!component->objectName().isEmpty() && !component->objectName().startsWith("qt_"))
                component->setProperty("tag", FrozenTag);
    } else if (command == efcCreate) {
        for (QAction* action : findChildren<QAction*>())
            if (action->objectName().toLower().contains("enablecontrol"))
                DisableAction(action);
    }
}

void TExtendedOrvexForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    CloseQueryHook(this, canClose);
    event->setAccepted(canClose);
}

void TExtendedOrvexForm::CloseQueryHook(QObject* /*sender*/, bool& canClose)
{
    canClose = CloseQuery();
    if (FNewOrvexChangedData && !FFormHasFrozenFlag) {
        const int answer =
            ShowMessageDialog(this, FWarningMessageBody1, FWarningMessageTitle1, MB_YESNO | MB_ICONQUESTION);
        if (answer == mrYes) {
            // Stay open; a descendant that keeps data saves it when the request arrives.
            canClose = false;
            QCoreApplication::postEvent(this, new TSaveRequestEvent(this));
        } else if (answer == mrNo) {
            canClose = true;
        }
    }
}
