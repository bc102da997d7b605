#include "core/CoreTab.h"
#include <QTabWidget>

TCoreTab::TCoreTab(TfrmCore& form, QWidget* page) : QObject(&form), FForm(form), FPage(page) {}

bool TCoreTab::IsActive() const { return FForm.pgMain && FForm.pgMain->currentWidget() == FPage; }

TResultFreshness* TCoreTab::NewResultGroup(std::initializer_list<QWidget*> results,
                                           std::initializer_list<QObject*> inputs)
{
    auto* group = new TResultFreshness(this);
    group->AddResults(results);
    group->WatchInputs(inputs);
    // The parts of the selection the tab reads: the calculation row's core, the material.
    group->SetSelectionKey([this] {
        const TStripSetup strip = Strip();
        const TCoreData* core = FForm.CalcCore();
        const QString coreKey = strip.coreSelector && core ? QString::number(core->id) : QString();
        const QString materialKey = strip.materialSelector ? QString::number(FForm.Material() ? FForm.MaterialId() : -1)
                                                           : QString();
        return coreKey + QLatin1Char('|') + materialKey;
    });
    FResultGroups.append(group);
    return group;
}

void TCoreTab::SelectionChanged()
{
    for (TResultFreshness* group : FResultGroups)
        group->SelectionMoved();
    SelectionMoved();
}
