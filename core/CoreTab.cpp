#include "core/CoreTab.h"
#include <QTabWidget>

TCoreTab::TCoreTab(TfrmCore& form, QWidget* page) : QObject(&form), FForm(form), FPage(page) {}

bool TCoreTab::IsActive() const { return FForm.pgMain && FForm.pgMain->currentWidget() == FPage; }
