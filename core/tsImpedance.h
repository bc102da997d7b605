#pragma once
// Tab "Impedance Z" of the core page.
#include "core/CoreTab.h"
#include <QString>

class QAction;
class QPoint;
class QPushButton;
class TCvnChart;
class TQelNumEdit;

class TImpedanceTab : public TCoreTab
{
    Q_OBJECT
public:
    TImpedanceTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    void Init() override;
    int HelpTopic() const override { return 28; }
    TStripSetup Strip() const override
    {
        TStripSetup strip;
        strip.cores = TCoreListKind::clRing;
        strip.turns = true;
        strip.reapplyVariant = true;
        return strip;
    }
    void Recalculate() override { CalculateImpedance(true); }
    void TurnsChanged() override { CalculateImpedance(true); }
    TCvnChart* ActiveChart() const override { return chtZ; }

    TCvnChart* chtZ = nullptr;
    TQelNumEdit* edtZFreq = nullptr;
    TQelNumEdit* edtZ = nullptr;
    QAction* acImpedance = nullptr;
    QPushButton* btnImpedance = nullptr;
    // The impedance at the typed frequency.
    TResultFreshness* FZResults = nullptr;
    void CalculateImpedance(bool plot);
    void acImpedanceExecute();
    void chtZMouseMove(const QPoint& position);
};
