#pragma once
// Tab "Wire calculation" of the core page.
#include "core/CoreTab.h"
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class TCvnChart;
class TQelNumEdit;

class TWireCalcTab : public TCoreTab
{
    Q_OBJECT
public:
    TWireCalcTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    void Init() override;
    int HelpTopic() const override { return 16; }
    TStripSetup Strip() const override
    {
        TStripSetup strip;
        strip.materialSelector = false;
        strip.materials.reset();
        return strip;
    }
    void Entering() override { CalculateWire(false); }
    TCvnChart* ActiveChart() const override { return WireChart; }

    // Diameter [mm] of the wire chosen by the last wire selection; 0 before any.
    double FWireLength = 0.0;
    double FRdc = 0.0; // DC resistance [Ω] of the last calculation, unrounded

    TQelNumEdit* neLayer = nullptr;
    TQelNumEdit* neNTotal = nullptr;
    TQelNumEdit* neFw = nullptr;
    QLineEdit* edtWireD = nullptr;
    TQelNumEdit* neRdc = nullptr;
    TQelNumEdit* neWireFreq = nullptr;
    TQelNumEdit* neDP = nullptr;
    TQelNumEdit* neRac = nullptr;
    QAction* acWireCalc = nullptr;
    QPushButton* btnWireCalc = nullptr;
    TCvnChart* WireChart = nullptr;
    QLabel* lblRacRdc = nullptr;
    QLabel* lblRacFreq = nullptr;
    // The chosen wire with its fill factor and Rdc; the skin depth and Rac at the frequency.
    TResultFreshness* FWireResults = nullptr;
    TResultFreshness* FRacResults = nullptr;
    void CalculateWire(bool interactive);
    void acWireCalcExecute();
    // Chooses the wire for the turns and layers; true when one was chosen. When its turns overfill the window,
    // an interactive choice raises ECvnError "Window fill factor surpassed 100%!"; on tab entry it returns false.
    bool SelectWindingWire(bool interactive);
    void CalculateRdc();
    void PlotRacRdc();
    void CalculateRac();
    void WireChartMouseMove(const QPoint& position);
};
