#include "core/CoreSelection.h"
#include "data/uDataModule.h"
#include <algorithm>

TCoreSelection::TCoreSelection(TDm& dm, QObject* parent) : QObject(parent), FDm(dm)
{
    setObjectName(QStringLiteral("CoreSelection"));
    FHeadList = new TCoreListModel(this);
    FHeadList->setObjectName(QStringLiteral("fdqryCoreHeadList"));
    FCalcList = new TCoreListModel(this);
    FCalcList->setObjectName(QStringLiteral("fdqryCoreList"));
    FMaterialList = new TMaterialListModel(this);
    FMaterialList->setObjectName(QStringLiteral("fdqryMaterialList"));
}

void TCoreSelection::FilterCores(TCoreListKind kind, bool thermalRows)
{
    const qint64 before = FHeadList->CurrentId();
    FCoreKind = kind;
    const TDm::TCoreRows cores = FDm.Cores();
    FHeadList->SetRows(cores, FilterRows(*cores, kind, CoreAdmitted));
    if (FChosenCore == 0 && HeadCore()) {
        // The first list shown: its first core is the start-up choice with the catalogue's variant.
        FChosenCore = HeadCore()->id;
        const TCoreVariantOptions options = VariantOptions();
        FChosenLowProfile = options.lowProfileChecked;
        FChosenWithHole = options.withHoleChecked;
    } else {
        FHeadList->Locate(FChosenCore);
    }
    if (HeadCore() && HeadCore()->id != before)
        HeadMoved(thermalRows);
    else if (!HeadCore())
        ApplyVariant(thermalRows); // nothing listed: nothing to compute with
}

void TCoreSelection::FilterMaterials(TMaterialListKind kind)
{
    FMaterialKind = kind;
    const TDm::TMaterialRows materials = FDm.Materials();
    FMaterialList->SetRows(materials, FilterRows(*materials, kind, MaterialAdmitted));
    if (FChosenMaterial == 0 && Material())
        FChosenMaterial = Material()->id;
    else
        FMaterialList->Locate(FChosenMaterial);
}

bool TCoreSelection::ChooseCore(qint64 coreId, bool thermalRows)
{
    if (!FHeadList->Locate(coreId))
        return false;
    FChosenCore = coreId;
    const TCoreVariantOptions options = VariantOptions();
    FChosenLowProfile = FLowProfile = options.lowProfileChecked;
    FChosenWithHole = FWithHole = options.withHoleChecked;
    ApplyVariant(thermalRows);
    return true;
}

bool TCoreSelection::ChooseMaterial(qint64 materialId)
{
    if (!FMaterialList->Locate(materialId))
        return false;
    FChosenMaterial = materialId;
    return true;
}

void TCoreSelection::ChooseVariant(bool lowProfile, bool withHole, bool thermalRows)
{
    FLowProfile = lowProfile;
    FWithHole = withHole;
    // A variant set on the core a narrowed list fell back to makes that core the user's choice.
    if (HeadCore())
        FChosenCore = HeadCore()->id;
    FChosenLowProfile = lowProfile;
    FChosenWithHole = withHole;
    ApplyVariant(thermalRows);
}

TCoreVariantOptions TCoreSelection::VariantOptions() const
{
    const TCoreData* head = HeadCore();
    return head ? CoreVariantOptions(*FDm.Cores(), head->name) : TCoreVariantOptions{};
}

void TCoreSelection::ApplyVariant(bool thermalRows)
{
    const TCoreData* head = HeadCore();
    const TDm::TCoreRows cores = FDm.Cores();
    FCalcList->SetRows(cores, head ? CoreVariantRows(*cores, head->name, FLowProfile, FWithHole, thermalRows, head->id)
                                   : std::vector<const TCoreData*>{});
}

void TCoreSelection::ReloadCores(bool thermalRows)
{
    const qint64 shownId = FHeadList->CurrentId();
    const QString shownName = HeadCore() ? HeadCore()->name : QString();
    FDm.ReloadCores();
    // A chosen core that no longer exists gives way to what the list shows next.
    const TDm::TCoreRows cores = FDm.Cores();
    const bool chosenExists =
        std::any_of(cores->begin(), cores->end(), [this](const TCoreData& core) { return core.id == FChosenCore; });
    if (!chosenExists)
        FChosenCore = 0;
    FilterCores(FCoreKind, thermalRows);
    if (HeadCore() && HeadCore()->id == shownId && HeadCore()->name != shownName)
        HeadMoved(thermalRows); // renamed: the rows of the new name
    else if (HeadCore() && HeadCore()->id == shownId)
        ApplyVariant(thermalRows);
}

void TCoreSelection::HeadMoved(bool thermalRows)
{
    const TCoreVariantOptions options = VariantOptions();
    if (HeadCore()->id == FChosenCore) {
        FLowProfile = FChosenLowProfile && options.lowProfileOffered;
        FWithHole = FChosenWithHole && options.withHoleOffered;
    } else {
        FLowProfile = options.lowProfileChecked;
        FWithHole = options.withHoleChecked;
    }
    ApplyVariant(thermalRows);
}
