#pragma once
// The base forms of the program. TOrvexForm remembers its owner, its command and its state and gives itself a
// minimum size; TExtendedOrvexForm adds a frozen (view-only) flag, tracking of unsaved changes in its input
// controls and the question on closing with unsaved changes.
//
// A form's controls exist only after the constructor of the most derived class has built them, so the steps
// that act on the controls run in FinishCreate(): call it at the end of the most derived constructor, or let
// TInjectedCvnForm::CreateAsSubform call it. It runs once.
#include <QEvent>
#include <QStringList>
#include <QWidget>

enum OrvexFormCommand { efcEdit, efcView, efcCreate, efcMultiple, efcUpdate, efcDelete, efcSearch, efcClose };

enum enmOrvexFormStatus {
    efsClosed,
    efsOpen,
    efsOK,
    efsCancel,
    efsError,
    efsCreate,
    efsEdit,
    efsDelete,
    efsView,
    efsSave,
    efsDoSelect,
    efsSearch,
    efsUpdate,
    efsSubForm
};

// The request a form posts to itself when the user wants unsaved changes saved before closing: the platform's
// user message base 1024 + 103.
constexpr QEvent::Type CvnSaveRequestEventType = static_cast<QEvent::Type>(1127);

class TExtendedOrvexForm;

class TSaveRequestEvent : public QEvent
{
public:
    explicit TSaveRequestEvent(TExtendedOrvexForm* form) : QEvent(CvnSaveRequestEventType), FForm(form) {}
    TExtendedOrvexForm* Form() const { return FForm; }

private:
    TExtendedOrvexForm* FForm;
};

class TOrvexForm : public QWidget
{
    Q_OBJECT
public:
    // owner: the form that owns this one (also its Qt parent); flags: Qt::Window for a form of its own.
    explicit TOrvexForm(QWidget* owner = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~TOrvexForm() override;

    // Steps that need the form's controls; runs Loaded() once.
    void FinishCreate();
    bool Created() const { return FCreated; }

    OrvexFormCommand OrvexCommand() const { return FCommand; }
    virtual void SetOrvexCommand(OrvexFormCommand command);
    virtual void OnCommand(OrvexFormCommand command);

    QWidget* Owner() const { return FOwner; }
    enmOrvexFormStatus OrvexFormStatus = efsClosed;

    static constexpr int DefaultMinimumWidth = 400;
    static constexpr int DefaultMinimumHeight = 450;

protected:
    // Overrides call the inherited Loaded() first.
    virtual void Loaded();

    QWidget* FOwner;
    OrvexFormCommand FCommand = efcEdit;

private:
    bool FCreated = false;
};

class TExtendedOrvexForm : public TOrvexForm
{
    Q_OBJECT
public:
    explicit TExtendedOrvexForm(QWidget* owner = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~TExtendedOrvexForm() override;

    bool FormHasFrozenFlag() const { return FFormHasFrozenFlag; }
    void SetFormHasFrozenFlag(bool frozen) { FFormHasFrozenFlag = frozen; }
    // A watched control changed since creation or the last command.
    bool NewOrvexChangedData() const { return FNewOrvexChangedData; }
    // Names of the controls whose changes are watched.
    QStringList HookedControlNames() const { return FHookedControls; }

    void SetOrvexCommand(OrvexFormCommand command) override;

    // The property "tag" with this value keeps a control out of change tracking.
    static constexpr int UnwatchedTag = 100;
    // Tag given to every named component when the form becomes view-only.
    static constexpr int FrozenTag = 200;

protected:
    void Loaded() override;
    // The form's own close query, asked before the question about unsaved changes; false keeps it open.
    virtual bool CloseQuery() { return true; }
    void closeEvent(QCloseEvent* event) override;
    // The form's own close query (CloseQuery), then, with unsaved changes and the form not frozen, the question
    // whether to stay open and save: Yes keeps the form open and posts it a save request, No lets it close.
    void CloseQueryHook(QObject* sender, bool& canClose);

    // Watches every single-line edit (numeric fields included), drop-down list, custom check box and date-time
    // edit of the form whose tag is not 100. Controls created later are watched once this runs again; a control
    // is never watched twice.
    void HookChangeEvents();
    void ChangeHook();

    bool FFormHasFrozenFlag = false;
    QString FWarningMessageBody1;
    QString FWarningMessageTitle1;
    bool FNewOrvexChangedData = false;
    QStringList FHookedControls;
};
