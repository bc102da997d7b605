#pragma once
// Tab "Harm. distortion" of the core page.
#include "core/CoreTab.h"
#include <QString>

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class TQelCheckBox;
class TQelNumEdit;

class THarmDistTab : public TCoreTab
{
    Q_OBJECT
public:
    THarmDistTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    void Init() override;
    int HelpTopic() const override { return 15; }
    void Recalculate() override { CalculateHarmonicDistortion(); }

    QGroupBox* gbCircuitConditions = nullptr;
    TQelNumEdit* neccFreq = nullptr;
    TQelNumEdit* neccRs = nullptr;
    TQelNumEdit* neccVolt = nullptr;
    TQelNumEdit* neccRl = nullptr;
    QComboBox* cbccTemp = nullptr;
    TQelNumEdit* neccK3C = nullptr;
    QGroupBox* gbInput1 = nullptr;
    TQelCheckBox* cbInput1 = nullptr;
    TQelNumEdit* neInput1N1 = nullptr;
    TQelNumEdit* neInput1N2 = nullptr;
    TQelNumEdit* neInput1L1 = nullptr;
    TQelNumEdit* neInput1R1 = nullptr;
    TQelNumEdit* neInput1R2 = nullptr;
    TQelNumEdit* neInput1fCu = nullptr;
    QGroupBox* gbInput2 = nullptr;
    TQelCheckBox* cbInput2 = nullptr;
    TQelNumEdit* neInput2Al = nullptr;
    TQelNumEdit* neInput2N1 = nullptr;
    TQelNumEdit* neInput2N2 = nullptr;
    QComboBox* cbInput2D1 = nullptr;
    QComboBox* cbInput2D2 = nullptr;
    QAction* acHarmDist = nullptr;
    QPushButton* btnHarmDist = nullptr;
    // The attenuation k3c, out of date once a circuit or winding input or the selection changes.
    TResultFreshness* FK3cResults = nullptr;
    void CalculateHarmonicDistortion();
    void acHarmDistExecute();
    void cbInput1Click();
    void cbInput2Click();
    // Mode 1: turns, AL and wires from the winding data, written into the mode-2 fields.
    void DesignFromWindingData();
    // Mode 2: resistances, filling factor, L1 and turn ratio from turns and wires, written into the mode-1 fields.
    void DesignFromTurnsAndWires();
    bool ValidateWireInputs();
    // " (AWG)" of the next thicker catalogue wire than d [mm]; empty when there is none or d ≤ 0.
    QString WireGaugeText(double d);
    void CalculateThirdHarmonic();
    // Hysteresis material constant ηB [10⁻⁶/mT] of the material at T [°C], interpolated between the stored
    // temperatures; 0 outside them.
    double GetHysteresisConstant(qint64 materialId, double temperature);
};
