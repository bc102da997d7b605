#pragma once
// Tab "Al value" of the core page.
#include "core/CoreTab.h"
#include <QString>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TQelNumEdit;
class TRadioGroup;

class TAlValueTab : public TCoreTab
{
    Q_OBJECT
public:
    TAlValueTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    int HelpTopic() const override { return 11; }
    void SelectionMoved() override;

    TRadioGroup* rgAlInput1 = nullptr;
    QLabel* lblAlInput1 = nullptr;
    TQelNumEdit* neAl1 = nullptr;
    QLabel* lblsAl1 = nullptr;
    TQelNumEdit* nesAl1 = nullptr;
    TQelNumEdit* nemueAl = nullptr;
    TRadioGroup* rgAlInput3 = nullptr;
    QLabel* lblAlL = nullptr;
    TQelNumEdit* neAlL = nullptr;
    TQelNumEdit* neLN = nullptr;
    QLabel* lblLL = nullptr;
    TQelNumEdit* neLL = nullptr;
    TQelNumEdit* nemueL = nullptr;
    TRadioGroup* rgAlInput2 = nullptr;
    QLabel* lblAlNoAl = nullptr;
    TQelNumEdit* neAlFringeFlux = nullptr;
    QLabel* lblAlNoS = nullptr;
    TQelNumEdit* nesFringeFlux = nullptr;
    TQelNumEdit* neMueFringeFlux = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
    QAction* acCalculateAl = nullptr;
    QPushButton* btnCalculateAl = nullptr;
    // The results of each group, out of date once its inputs or the selection change.
    TResultFreshness* FAirGapResults = nullptr;
    TResultFreshness* FInductanceResults = nullptr;
    TResultFreshness* FFringeFluxResults = nullptr;
    void acCalculateAlExecute();
    void CalculateAirGap();
    void CalculateInductance();
    void CalculateFringeFluxAirGap();
    void rgAlInput1Click();
    void rgAlInput2Click();
    void rgAlInput3Click();
    // Whether the fringe-flux note is painted as a warning (red).
    bool FringeFluxNoteWarning() const;

private:
    // The note's last line: the gaps the chosen core's K-factors are fitted over.
    void ShowKFactorGaps(const TKFactorGapRange& gaps);
    bool FFringeFluxNoteWarning = false;
};
