// Tab "Ptrans": transmissible power of a converter transformer on the chosen core and material.
// The tab's page exists (created by the form); its controls, its start values and its calculation are still to
// come. The definitions below are the form's entry points into this tab: keep their names.
#include "core/fCoreForm.h"

// Builds the tab's controls on its page.
void TfrmCore::CreatePtransTab() {}

// Start values that need the catalogue; runs once the lists are open.
void TfrmCore::InitPtransTab() {}

// Runs on "Calculate" and on every core or material choice while the tab is active.
void TfrmCore::CalculatePtrans() {}
