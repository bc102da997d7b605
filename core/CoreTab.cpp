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
    FResultGroups.append(group);
    return group;
}

void TCoreTab::SelectionChanged(bool coreChanged, bool materialChanged)
{
    const TStripSetup strip = Strip();
    if (!(coreChanged && strip.coreSelector) && !(materialChanged && strip.materialSelector))
        return;
    for (TResultFreshness* group : FResultGroups)
        group->MarkOutOfDate(TResultFreshness::SelectionChangedReason());
}
