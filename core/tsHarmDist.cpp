// Tab "Harm. distortion": third-harmonic attenuation of a small-signal transformer.
// The tab's page exists (created by the form); its controls, its start values and its calculation are still to
// come. The definitions below are the form's entry points into this tab: keep their names.
#include "core/fCoreForm.h"

// Builds the tab's controls on its page.
void TfrmCore::CreateHarmDistTab() {}

// Start values that need the catalogue; runs once the lists are open.
void TfrmCore::InitHarmDistTab() {}

// Runs on "Calculate" and on every core or material choice while the tab is active.
void TfrmCore::CalculateHarmonicDistortion() {}
