#pragma once
// How the material page shows a catalogue value as text.
#include <QString>

// A stored number ("2300.0", "4.5e-06") in its shortest fixed-point form with the locale's decimal separator
// and without grouping ("2300", "0.0000045"); a zero reads "0". Text that is no number is shown as it is;
// an empty or missing value stays empty.
QString MaterialDisplayText(const QString& stored);
