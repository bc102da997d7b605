#pragma once
// A design put onto the core page: the selection (core with its variant, a user core recognised by name or, on
// the user's yes, written anew from the design's data; the material; the temperature) and the core tabs. The
// main window opens designs on both pages with these (app/DesignPages.h); the core page on its own uses them
// directly.
#include "design/DesignDocument.h"
#include <QStringList>

class TfrmCore;

struct TCoreSelectionOpened {
    QStringList missing; // the core or material that could not be chosen, named
    bool complete = true; // core and material as saved: the page may be calculated
};

// Chooses the design's selection in the lists of its saved core tab (the tab narrows the cores listed), without
// entering the tab: entering may calculate (the wire tab chooses its wire), and the core shown before, with no
// winding window, would give a false warning. Call inside a TfrmCore::TRecalculationHold.
TCoreSelectionOpened ChooseDesignSelection(TfrmCore& core, const TDesignSelection& selection);

// Opens the design on the core page alone: the selection, the strip's number of turns, each core tab's inputs
// and the calculation of the tabs with results, the saved tab left on view. Returns what could not be restored.
QStringList OpenDesignOnCorePage(TfrmCore& core, const TDesignDocument& design);
