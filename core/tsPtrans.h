#pragma once
// Tab "Ptrans" of the core page.
#include "core/CoreTab.h"
#include <QString>

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TQelNumEdit;
class TRadioGroup;

class TPtransTab : public TCoreTab
{
    Q_OBJECT
public:
    TPtransTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    void Init() override;
    int HelpTopic() const override { return 13; }
    TStripSetup Strip() const override
    {
        TStripSetup strip;
        strip.cores = TCoreListKind::clWithThermalResistance;
        strip.materials = TMaterialListKind::mlWithTemperatureRise;
        return strip;
    }
    void Recalculate() override { CalculatePtrans(); }
    // The chosen core's Rth and half the material's admissible temperature rise are the start values; dTmax
    // shows the material row's MAT_DT as a data-bound field does.
    void CoreHeadChanged() override;
    void MaterialChanged() override;

    TQelNumEdit* nePRth = nullptr;
    TQelNumEdit* nePFreq = nullptr;
    TRadioGroup* rgPConverterType = nullptr;
    TQelNumEdit* nePTfCu = nullptr;
    TQelNumEdit* neRacRdc = nullptr;
    QPushButton* btnRacRdc = nullptr;
    QLineEdit* dbedtTmax = nullptr;
    TQelNumEdit* nePTCu = nullptr;
    TQelNumEdit* nePTFe = nullptr;
    QGroupBox* gbPtransResult = nullptr;
    TQelNumEdit* nePdB = nullptr;
    TQelNumEdit* nePS = nullptr;
    TQelNumEdit* nePTrans = nullptr;
    QAction* acPtrans = nullptr;
    QPushButton* btnPtrans = nullptr;
    TResultFreshness* FPtransResults = nullptr;
    void CalculatePtrans();
    void acPtransExecute();
    // The three results become 0 (any input changed).
    void ClearPtransResults();
    void btnRacRdcClick();
    bool PtransInputsValid();
    void tsPTransShow();
};
