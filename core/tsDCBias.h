#pragma once
// Tab "DC-BIAS" of the core page.
#include "core/CoreTab.h"
#include "design/DCBiasDesign.h"
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class TCvnChart;
class TQelNumEdit;
class TRadioGroup;

class TDCBiasTab : public TCoreTab
{
    Q_OBJECT
public:
    TDCBiasTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    void Init() override;
    int HelpTopic() const override { return 14; }
    TStripSetup Strip() const override
    {
        TStripSetup strip;
        strip.materials = TMaterialListKind::mlWithAmplitudePermeability;
        strip.temperature = true;
        return strip;
    }
    void Recalculate() override { CalculateDCBias(true); }
    void TemperatureChanged() override
    {
        if (IsActive())
            CalculateDCBias(true);
    }
    TCvnChart* ActiveChart() const override { return BiasChart; }

    TQelNumEdit* neBiasL = nullptr;
    TQelNumEdit* neBiasIdc = nullptr;
    TQelNumEdit* neBiasDmurev = nullptr;
    TQelNumEdit* neBiasS = nullptr;
    TQelNumEdit* neBiasAl = nullptr;
    TQelNumEdit* neBiasN = nullptr;
    TQelNumEdit* neBiasMue = nullptr;
    QLineEdit* edtBiasD = nullptr;
    // What the design gives at Idc, with three significant digits: the reversible inductance, the flux density
    // against Bs at the temperature, the current density in the wire, the gap with fringe flux (K-factors), the
    // note saying which gap s is, and the warnings of the checks.
    TQelNumEdit* neBiasLIdc = nullptr;
    TQelNumEdit* neBiasBIdc = nullptr;
    TQelNumEdit* neBiasBs = nullptr;
    TQelNumEdit* neBiasJ = nullptr;
    TQelNumEdit* neBiasSFringe = nullptr;
    // The ripple of the inductor current (ΔI peak to peak, duty cycle D, frequency f; ΔI empty: none) and what
    // it gives: ΔB, the peak flux density B(Idc) + ΔB/2, the core loss density by the iGSE and the core loss, and
    // the note with the model or the refusal.
    TQelNumEdit* neBiasRipple = nullptr;
    TQelNumEdit* neBiasDuty = nullptr;
    TQelNumEdit* neBiasFreq = nullptr;
    TQelNumEdit* neBiasDeltaB = nullptr;
    TQelNumEdit* neBiasBPeak = nullptr;
    TQelNumEdit* neBiasPv = nullptr;
    TQelNumEdit* neBiasPcore = nullptr;
    QLabel* lblBiasRippleNote = nullptr;
    QLabel* lblBiasGapNote = nullptr;
    QLabel* lblBiasWarnings = nullptr;
    TQelNumEdit* neBiasPlotAl = nullptr;
    TQelNumEdit* neBiasPlotN = nullptr;
    TQelNumEdit* neBiasPlotL = nullptr;
    TRadioGroup* rgBiasXAxis = nullptr;
    TRadioGroup* rgBiasYAxis = nullptr;
    QAction* acDCBias = nullptr;
    QAction* acPlotDCBias = nullptr;
    QAction* acBiasSpice = nullptr; // the choke of the tab's inputs as a SPICE model
    QAction* acBiasMas = nullptr;   // the same as a MAS document
    QPushButton* btnDCBias = nullptr;
    QPushButton* btnPlotDCBias = nullptr;
    TCvnChart* BiasChart = nullptr;
    QLabel* lblBiasReaderX = nullptr;
    QLabel* lblBiasReaderY = nullptr;
    // The design's outputs (s, AL, N, µe, wire) and the plot data's inductance.
    TResultFreshness* FDesignResults = nullptr;
    TResultFreshness* FPlotResults = nullptr;
    void CalculateDCBias(bool copyToPlotData);
    // The choke advisor's design of the chosen core and material for the tab's L, Idc, dµrev, ΔI, D and f,
    // with the advisor's default Tamb and ΔTmax (the tab has neither; the message says so), written as
    // corvana-calc spice and mas export write it.
    void acBiasSpiceExecute();
    void acBiasMasExecute();
    void acDCBiasExecute();
    void acPlotDCBiasExecute();
    void PlotDCBias();
    // Writes the design into the output fields (and the plot fields when asked).
    void ShowDCBiasDesign(const TDCBiasDesign& design, bool copyToPlotData);
    // The thickest catalogue wire whose turns (plot field N) fit the winding cross-section; its diameter [mm], 0
    // when none fits.
    double FindDCBiasWire();
    // Fills the fields of what the design gives at Idc.
    void ShowDCBiasChecks(const TDCBiasDesign& design, const TDCBiasInputs& inputs, double wireDiameter,
                          int temperature);
    double FBiasWireDiameter = 0; // of the wire ShowDCBiasDesign found [mm]
    void rgBiasXAxisClick();
    void rgBiasYAxisClick();
    void BiasChartMouseMove(const QPoint& position);
};
