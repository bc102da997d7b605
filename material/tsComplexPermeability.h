#pragma once
// Tab "µ' - µ'' vs. f": one of seven quantities derived from the measured complex permeability over
// frequency, its value at a typed frequency and a data point reader. The quantity is the "Parameter" choice
// of the selection strip.
#include "material/MaterialTab.h"

class QLabel;
class QPoint;
class QPushButton;
class TQelNumEdit;

class TComplexPermeabilityTab : public TMaterialTab
{
    Q_OBJECT
public:
    explicit TComplexPermeabilityTab(TfrmMaterialProp* form);

    void Build() override;
    // All valid materials; the chart starts empty with the new list and its next curve sets the left axis.
    void FillMaterialList() override;
    void Entered() override;
    void MaterialChanged() override { DrawComplexPermeability(true); }
    TCvnChart* ActiveChart() const override { return CmplChart; }
    bool UsesParameter() const override { return true; }

    QWidget* tsCmplPerm = nullptr;
    TCvnChart* CmplChart = nullptr;
    TQelNumEdit* neuiFreq = nullptr;
    TQelNumEdit* neuiRes = nullptr;
    QLabel* lbluiRes = nullptr;
    QPushButton* btnCalcCmplx = nullptr;

    // Draws the chosen quantity's curve (draw) or interpolates it at the typed frequency.
    void DrawComplexPermeability(bool draw);
    void rgParamClick();
    TResultFreshness* FValueResults = nullptr; // the chosen quantity at the typed frequency
    void btnCalcCmplxClick();
    void CmplChartMouseMove(const QPoint& position);

private:
    // The chart was cleared with a new list: the next curve sets the left axis range afresh.
    bool FCmplAxisFresh = true;
};
