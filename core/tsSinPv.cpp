// Tab "Non-sinusoidal core loss density": loss density of a converter wave form by the equivalent sine frequency.
// The tab's page exists (created by the form); its controls, its start values and its calculation are still to
// come. The definitions below are the form's entry points into this tab: keep their names.
#include "core/fCoreForm.h"

// Builds the tab's controls on its page.
void TfrmCore::CreateSinPvTab() {}

// Start values that need the catalogue; runs once the lists are open.
void TfrmCore::InitSinPvTab() {}

// Shows the extinction-cycle field for the converter that has one; runs each time the tab is entered.
void TfrmCore::cbSinConverterChange() {}
