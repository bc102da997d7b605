// Tab "Wire calculation": winding wire, fill factor, DC and AC resistance (Dowell).
// The tab's page exists (created by the form); its controls, its start values and its calculation are still to
// come. The definitions below are the form's entry points into this tab: keep their names.
#include "core/fCoreForm.h"

// Builds the tab's controls on its page.
void TfrmCore::CreateWireCalcTab() {}

// Start values that need the catalogue; runs once the lists are open.
void TfrmCore::InitWireCalcTab() {}

// Runs on "Calculate" (interactive) and each time the tab is entered (not interactive).
void TfrmCore::CalculateWire(bool /*interactive*/) {}
