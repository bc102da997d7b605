// Tab "DC-BIAS": a gapped inductor carrying a DC current, on the Langevin model of the material.
// The tab's page exists (created by the form); its controls, its start values and its calculation are still to
// come. The definitions below are the form's entry points into this tab: keep their names.
#include "core/fCoreForm.h"

// Builds the tab's controls on its page.
void TfrmCore::CreateDCBiasTab() {}

// Start values that need the catalogue; runs once the lists are open.
void TfrmCore::InitDCBiasTab() {}

// Runs on "Calculate", on a temperature change and on every core or material choice while the tab is active.
void TfrmCore::CalculateDCBias(bool /*copyToPlotData*/) {}
