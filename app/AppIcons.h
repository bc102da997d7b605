#pragma once
// The program's button pictures, drawn as simple vector glyphs so they stay sharp at every size.
#include <QIcon>

enum class TAppIcon {
    aiSpecification, aiHysteresis, aiCurve, aiGappedCurve, aiLoss, aiPeak, aiComplex, aiTable, aiCore, aiTransformer, aiBias,
    aiHarmonic, aiWire, aiSquareWave, aiImpedance, aiAdvisor, aiPrint, aiClear, aiCopy, aiSettings, aiExport, aiUpdate,
    aiGlobe, aiHelp, aiBook, aiLicence, aiAbout, aiLogo
};

// Line colour of a picture: the look's (steel blue, or the light text colour of a dark look), or always steel
// blue for pictures on a surface that stays white under every look.
enum class TGlyphInk { FollowLook, SteelBlue };

QIcon AppIcon(TAppIcon icon, TGlyphInk ink = TGlyphInk::FollowLook);
