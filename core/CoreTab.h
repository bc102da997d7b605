#pragma once
// One calculation tab of the core page. The page (TfrmCore) owns the selection strip and a list of tabs; each
// tab builds its controls on its page, says which cores and materials the strip offers while it is active, and
// reacts to the selection. A tab gathers its inputs, calls its design function (design/), writes the rounded
// results and draws; it holds no formula and no SQL.
//
// Adding a tab: a class derived from TCoreTab in core/ts<Tab>.{h,cpp} and one line in TfrmCore::CreatePages.
#include "core/fCoreForm.h"
#include "data/CatalogueLists.h"
#include "forms/ResultFreshness.h"
#include <QObject>
#include <optional>

class QAction;
class QPushButton;
class TCvnChart;

// Results one tab takes over from another through the design's results (TfrmCore::Results()): the tab page
// that gives them and their names.
inline constexpr const char* WireCalcPage = "tsWireCalc";
inline constexpr const char* RacRdcResult = "RacRdc"; // Rac/Rdc of the winding, unrounded [-]

// What the selection strip shows and offers while a tab is active. A list without a filter keeps the one the
// previous tab left.
struct TStripSetup {
    bool coreSelector = true;
    bool materialSelector = true;
    std::optional<TCoreListKind> cores = TCoreListKind::clValid;
    std::optional<TMaterialListKind> materials = TMaterialListKind::mlValid;
    bool temperature = false;    // the DC-bias temperature choice
    bool turns = false;          // the impedance's number of turns with its note
    bool reapplyVariant = false; // the calculation row is read again on entry, also for an unchanged core
};

class TCoreTab : public QObject
{
    Q_OBJECT
public:
    TCoreTab(TfrmCore& form, QWidget* page);

    QWidget* Page() const { return FPage; }

    // Puts the tab's controls, actions and charts on its page (once).
    virtual void Build() = 0;
    // Start values that need the open catalogue lists; after Build, once the lists are open.
    virtual void Init() {}
    virtual TStripSetup Strip() const { return {}; }
    // Entering the tab: before the strip's lists are filtered for it, and once the selection is settled.
    virtual void Entering() {}
    virtual void Entered() {}
    // The chosen core or material changed while the tab is active.
    virtual void Recalculate() {}
    // The selection changed, whichever tab is active.
    virtual void CoreHeadChanged() {}
    virtual void MaterialChanged() {}
    virtual void TemperatureChanged() {}
    virtual void TurnsChanged() {}
    // The chart the main window's chart commands act on; nullptr for none.
    virtual TCvnChart* ActiveChart() const { return nullptr; }
    // Help topic of the tab.
    virtual int HelpTopic() const = 0;
    // The calculation row or the material moved: results computed with another core or material (of the parts
    // of the selection the tab reads, Strip) are out of date until the tab calculates again, and current again
    // when the selection they were computed with comes back.
    void SelectionChanged();
    // The tab's groups of results, in the order they were made.
    const QList<TResultFreshness*>& ResultGroups() const { return FResultGroups; }

    static constexpr const char* CalculateCategory = TfrmCore::CalculateCategory;
    static constexpr const char* CoreDataCategory = TfrmCore::CoreDataCategory;

protected:
    TfrmCore& Form() const { return FForm; }
    // The owner of the tab's messages and dialogs: the page's form.
    QWidget* Owner() const { return &FForm; }
    bool IsActive() const;

    // The selection, as the form reads it.
    const TCoreData* HeadCore() const { return FForm.HeadCore(); }
    const TMaterialData* Material() const { return FForm.Material(); }
    double CoreAe() const { return FForm.CoreAe(); }
    double CoreLe() const { return FForm.CoreLe(); }
    double CoreVe() const { return FForm.CoreVe(); }
    double CoreAmin() const { return FForm.CoreAmin(); }
    double CoreAn() const { return FForm.CoreAn(); }
    double CoreLn() const { return FForm.CoreLn(); }
    double CoreCoilHeight() const { return FForm.CoreCoilHeight(); }
    double CoreK1() const { return FForm.CoreK1(); }
    double CoreK2() const { return FForm.CoreK2(); }
    double CoreCdf() const { return FForm.CoreCdf(); }
    QString CoreName() const { return FForm.CoreName(); }
    double CoreRth() const { return FForm.CoreRth(); }
    qint64 MaterialId() const { return FForm.MaterialId(); }
    QString MaterialName() const { return FForm.MaterialName(); }
    double MaterialMui() const { return FForm.MaterialMui(); }
    double MaterialBs(int temperature) const { return FForm.MaterialBs(temperature); }
    double MaterialHalfRise() const { return FForm.MaterialHalfRise(); }
    int SelectedTemperature() const { return FForm.SelectedTemperature(); }

    // The warnings every calculation shares.
    void ShowInvalidCoreDataWarning() { FForm.ShowInvalidCoreDataWarning(); }
    void ShowNoDataWarning() { FForm.ShowNoDataWarning(); }
    void ShowNoBobbinWarning() { FForm.ShowNoBobbinWarning(); }

    // Building helpers of the form: an action of the form, a button that runs it, the page's default action.
    QAction* NewAction(const char* name, const QString& text, const QString& category, const QString& hint = QString())
    {
        return FForm.NewAction(name, text, category, hint);
    }
    QPushButton* NewActionButton(QAction* action, QWidget* parent, const char* name)
    {
        return FForm.NewActionButton(action, parent, name);
    }
    void SetTabDefaultAction(QWidget* page, QAction* action, QPushButton* button = nullptr)
    {
        FForm.SetTabDefaultAction(page, action, button);
    }

    // A group of results and the inputs they come from (see forms/ResultFreshness.h); the tab owns it.
    TResultFreshness* NewResultGroup(std::initializer_list<QWidget*> results, std::initializer_list<QObject*> inputs);

private:
    TfrmCore& FForm;
    QWidget* FPage;
    QList<TResultFreshness*> FResultGroups;
};
