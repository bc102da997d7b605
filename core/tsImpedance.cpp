// Tab "Impedance Z": impedance of a ring core winding over frequency.
// The tab's page exists (created by the form); its controls, its start values and its calculation are still to
// come. The definitions below are the form's entry points into this tab: keep their names.
#include "core/fCoreForm.h"

// Builds the tab's controls on its page.
void TfrmCore::CreateImpedanceTab() {}

// Start values that need the catalogue; runs once the lists are open.
void TfrmCore::InitImpedanceTab() {}

// Runs on "Calculate" (read-out), on a change of the number of turns and on every core or material choice while the tab is active (plot).
void TfrmCore::CalculateImpedance(bool /*plot*/) {}
