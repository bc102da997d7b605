#pragma once
// Tab "µi vs. T": the initial permeability over temperature, µi at a typed temperature and a data point
// reader.
#include "material/MaterialTab.h"

class QPoint;
class QPushButton;
class TQelNumEdit;

class TInitialPermeabilityTab : public TMaterialTab
{
    Q_OBJECT
public:
    explicit TInitialPermeabilityTab(TfrmMaterialProp* form);

    void Build() override;
    void Entered() override;
    void MaterialChanged() override { DrawInitialPermeability(); }
    TCvnChart* ActiveChart() const override { return UiTChart; }

    QWidget* tsuiT = nullptr;
    TCvnChart* UiTChart = nullptr;
    TQelNumEdit* neuiT = nullptr;
    TQelNumEdit* neuiui = nullptr;
    QPushButton* btnuiCalc = nullptr;

    void DrawInitialPermeability();
    TResultFreshness* FMuiResults = nullptr; // µi at the typed temperature
    void btnuiCalcClick();
    void UiTChartMouseMove(const QPoint& position);
};
