#pragma once
// TCoreSelection: what the core page computes with. It owns the three catalogue lists of the selection strip
// (the cores offered with the chosen one as current row, the calculation rows of the chosen core's name and
// variant, the materials offered) and remembers the user's own choices: core, its variant, material and
// DC-bias temperature.
//
// A tab may offer fewer cores or materials than the user chose from (ring cores only, materials with loss
// data, ...). While such a tab is active its list falls back to the first entry it offers; the user's choice
// is kept and comes back on the next tab that offers it, with the variant the user had set, so what the other
// tabs show and computed stays the core and material chosen. A choice made on the narrowed list becomes the
// user's choice.
//
// No widgets: the strip's drop-down lists show the models, and the page mirrors the variant check boxes.
#include "data/CatalogueLists.h"
#include "forms/CatalogueListModel.h"
#include <QObject>
#include <memory>

class TDm;

class TCoreSelection : public QObject
{
    Q_OBJECT
public:
    TCoreSelection(TDm& dm, QObject* parent);

    // fdqryCoreHeadList, fdqryCoreList and fdqryMaterialList, children of the selection.
    TCoreHeadListModel* HeadList() const { return FHeadList; }
    TCoreListModel* CalcList() const { return FCalcList; }
    TMaterialListModel* MaterialList() const { return FMaterialList; }

    // The head row (the core as listed, with its numbers), the calculation row and the material row; nullptr
    // when none.
    const TCoreData* HeadCore() const;
    const TCoreData* CalcCore() const { return FCalcList->Current(); }
    const TMaterialData* Material() const { return FMaterialList->Current(); }

    // The lists of a tab: rows again from the catalogue's rows, on the user's choice where the filter admits it
    // (else on the first row). The core list keeps the variant's calculation row in step when the head row
    // changes; thermalRows picks calculation rows as the transmissible-power tab lists them.
    void FilterCores(TCoreListKind kind, bool thermalRows);
    void FilterMaterials(TMaterialListKind kind);
    TCoreListKind CoreFilter() const { return FCoreKind; }
    TMaterialListKind MaterialFilter() const { return FMaterialKind; }

    // The user's choices. ChooseCore and ChooseMaterial return false (and change nothing) for a key the list
    // does not offer. A core choice sets the variant the catalogue pre-checks for its name.
    bool ChooseCore(qint64 coreId, bool thermalRows);
    bool ChooseMaterial(qint64 materialId);
    void ChooseVariant(bool lowProfile, bool withHole, bool thermalRows);
    void ChooseTemperature(int temperature) { FTemperature = temperature; }

    // The variant boxes the head core's name offers; the variant in force.
    TCoreVariantOptions VariantOptions() const;
    bool LowProfile() const { return FLowProfile; }
    bool WithHole() const { return FWithHole; }
    // DC-bias temperature [°C]; -1 when none is chosen.
    int Temperature() const { return FTemperature; }
    // The core the user chose last (0 before the lists were filled).
    qint64 ChosenCoreId() const { return FChosenCore; }
    qint64 ChosenMaterialId() const { return FChosenMaterial; }

    // The calculation row again from the head row and the variant in force.
    void ApplyVariant(bool thermalRows);
    // The catalogue's cores were read again (user cores changed): the lists follow, keeping the choice where the
    // core still exists (a renamed core keeps its key and is re-listed under its new name).
    void ReloadCores(bool thermalRows);

private:
    // The head row moved to another core: the variant of that core (the user's, when it is the chosen core)
    // and its calculation row.
    void HeadMoved(bool thermalRows);

    TDm& FDm;
    // The rows of the head row's name with their numbers (the head row, its variant rows, user cores of the
    // same name): read when the head row takes another name, so the list itself holds no numbers. The
    // calculation rows point into them.
    std::shared_ptr<const std::vector<TCoreData>> HeadNameRows() const;

    TCoreHeadListModel* FHeadList;
    TCoreListModel* FCalcList;
    TMaterialListModel* FMaterialList;
    TCoreListKind FCoreKind = TCoreListKind::clValid;
    TMaterialListKind FMaterialKind = TMaterialListKind::mlValid;
    qint64 FChosenCore = 0;
    qint64 FChosenMaterial = 0;
    bool FLowProfile = false;
    bool FWithHole = false;
    // The chosen core's variant as the user set it, restored when that core is listed again.
    bool FChosenLowProfile = false;
    bool FChosenWithHole = false;
    int FTemperature = -1;
    mutable std::shared_ptr<const std::vector<TCoreData>> FHeadNameRows;
    mutable QString FHeadName; // the name FHeadNameRows were read for
};
