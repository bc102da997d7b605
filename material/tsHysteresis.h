#pragma once
// Tab "Hysteresis": the static B(H) loop of the selected material at 25 °C or 100 °C, drawn in the order of
// the measured points, with zoom and a data point reader.
#include "material/MaterialTab.h"

class QPoint;
class QPushButton;
class TQelNumEdit;

class THysteresisTab : public TMaterialTab
{
    Q_OBJECT
public:
    explicit THysteresisTab(TfrmMaterialProp* form);

    void Build() override;
    void Entered() override;
    void MaterialChanged() override { DrawHysteresis(); }
    TCvnChart* ActiveChart() const override { return HysteresisChart; }
    bool UsesTemperature() const override { return true; }

    QWidget* tsHysteresis = nullptr;
    TCvnChart* HysteresisChart = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QPushButton* btnZoomOut = nullptr;
    TQelNumEdit* neHystB = nullptr;
    TQelNumEdit* neHystH = nullptr;

    void DrawHysteresis();
    // Symmetric axes around all loops on the chart.
    void FitHysteresisAxes();
    void btnZoomInClick();
    void btnZoomOutClick();
    void HysteresisChartMouseMove(const QPoint& position);
};
