#include "core/CoreSelection.h"
#include "data/uDataModule.h"
#include <algorithm>

TCoreSelection::TCoreSelection(TDm& dm, QObject* parent) : QObject(parent), FDm(dm)
{
    setObjectName(QStringLiteral("CoreSelection"));
    FHeadList = new TCoreHeadListModel(this);
    FHeadList->setObjectName(QStringLiteral("fdqryCoreHeadList"));
    FCalcList = new TCoreListModel(this);
    FCalcList->setObjectName(QStringLiteral("fdqryCoreList"));
    FMaterialList = new TMaterialListModel(this);
    FMaterialList->setObjectName(QStringLiteral("fdqryMaterialList"));
}

void TCoreSelection::FilterCores(TCoreListKind kind, bool thermalRows)
{
    const qint64 before = FHeadList->CurrentId();
    const TDm::TCoreListRows cores = FDm.CoreList();
    // The same filter over the same rows lists the same cores: the list is kept (its current row is the chosen
    // core, or the first one where the filter leaves the chosen core out, as after a refill).
    const bool kept = kind == FCoreKind && FHeadList->Holds(cores);
    FCoreKind = kind;
    if (!kept)
        FHeadList->SetRows(cores, FilterRows(*cores, kind, CoreAdmitted));
    if (FChosenCore == 0 && FHeadList->Current()) {
        // The first list shown: its first core is the start-up choice with the catalogue's variant.
        FChosenCore = FHeadList->CurrentId();
        const TCoreVariantOptions options = VariantOptions();
        FChosenLowProfile = options.lowProfileChecked;
        FChosenWithHole = options.withHoleChecked;
    } else {
        FHeadList->Locate(FChosenCore);
    }
    if (FHeadList->Current() && FHeadList->CurrentId() != before)
        HeadMoved(thermalRows);
    else if (!FHeadList->Current())
        ApplyVariant(thermalRows); // nothing listed: nothing to compute with
}

void TCoreSelection::FilterMaterials(TMaterialListKind kind)
{
    const TDm::TMaterialRows materials = FDm.Materials();
    const bool kept = kind == FMaterialKind && FMaterialList->Holds(materials); // as for the cores
    FMaterialKind = kind;
    if (!kept)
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
    if (FHeadList->Current())
        FChosenCore = FHeadList->CurrentId();
    FChosenLowProfile = lowProfile;
    FChosenWithHole = withHole;
    ApplyVariant(thermalRows);
}

const TCoreData* TCoreSelection::HeadCore() const
{
    const TCoreListEntry* listed = FHeadList->Current();
    if (!listed)
        return nullptr;
    for (const TCoreData& row : *HeadNameRows())
        if (row.id == listed->id)
            return &row;
    return nullptr; // gone from the catalogue since the list was read
}

TDm::TCoreRows TCoreSelection::HeadNameRows() const
{
    const TCoreListEntry* listed = FHeadList->Current();
    if (!listed) {
        static const TDm::TCoreRows none = std::make_shared<const std::vector<TCoreData>>();
        return none;
    }
    if (!FHeadNameRows || listed->name != FHeadName) {
        FHeadName = listed->name.toString();
        FHeadNameRows = FDm.CoresNamed(FHeadName);
    }
    return FHeadNameRows;
}

TCoreVariantOptions TCoreSelection::VariantOptions() const
{
    const TCoreListEntry* head = FHeadList->Current();
    return head ? CoreVariantOptions(*HeadNameRows(), head->name) : TCoreVariantOptions{};
}

void TCoreSelection::ApplyVariant(bool thermalRows)
{
    const TCoreListEntry* head = FHeadList->Current();
    const TDm::TCoreRows rows = HeadNameRows();
    FCalcList->SetRows(rows, head ? CoreVariantRows(*rows, head->name, FLowProfile, FWithHole, thermalRows, head->id)
                                  : std::vector<const TCoreData*>{});
}

void TCoreSelection::ReloadCores(bool thermalRows)
{
    const qint64 shownId = FHeadList->CurrentId();
    const QString shownName = FHeadList->Current() ? FHeadList->Current()->name.toString() : QString();
    FDm.ReloadCores();
    FHeadNameRows.reset(); // a user core of the shown name may have changed
    // A chosen core that no longer exists gives way to what the list shows next.
    const TDm::TCoreListRows cores = FDm.CoreList();
    const bool chosenExists = std::any_of(cores->begin(), cores->end(),
                                          [this](const TCoreListEntry& core) { return core.id == FChosenCore; });
    if (!chosenExists)
        FChosenCore = 0;
    FilterCores(FCoreKind, thermalRows);
    const TCoreListEntry* head = FHeadList->Current();
    if (head && head->id == shownId && head->name != shownName)
        HeadMoved(thermalRows); // renamed: the rows of the new name
    else if (head && head->id == shownId)
        ApplyVariant(thermalRows);
}

void TCoreSelection::HeadMoved(bool thermalRows)
{
    const TCoreVariantOptions options = VariantOptions();
    if (FHeadList->CurrentId() == FChosenCore) {
        FLowProfile = FChosenLowProfile && options.lowProfileOffered;
        FWithHole = FChosenWithHole && options.withHoleOffered;
    } else {
        FLowProfile = options.lowProfileChecked;
        FWithHole = options.withHoleChecked;
    }
    ApplyVariant(thermalRows);
}
