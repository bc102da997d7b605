#pragma once
// The program's button pictures, drawn as simple vector glyphs so they stay sharp at every size.
#include <QIcon>

enum class TAppIcon {
    aiSpecification, aiHysteresis, aiCurve, aiLoss, aiPeak, aiComplex, aiTable, aiCore, aiTransformer, aiBias,
    aiHarmonic, aiWire, aiSquareWave, aiImpedance, aiPrint, aiClear, aiCopy, aiSettings, aiExport, aiUpdate,
    aiGlobe, aiHelp, aiBook, aiLicence, aiAbout, aiLogo
};

QIcon AppIcon(TAppIcon icon);
