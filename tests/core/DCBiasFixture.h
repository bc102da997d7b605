#pragma once
// The core page on a catalogue made for the transmissible-power, DC-bias and wire tabs, whose numbers the tests
// check against hand calculations.
#include "CoreFixture.h"

namespace DesignCore {
constexpr qint64 E30 = 1;  // "E 30/15/7": Ae 100, le 50, An 40, ln 60, coil height 12, Rth 20 (shown)
constexpr qint64 W10 = 2;  // "W 10": Ae 50, le 40, An 50, ln 40, coil height 10
constexpr qint64 N5 = 3;   // "N 5": Ae 30, le 30, no winding data
constexpr qint64 T20 = 4;  // "T 20": Ae 60, le 45, An 30, coil height 8, Rth 25 (shown), no ln
constexpr qint64 Z0 = 5;   // "Z noAe": Ae missing
} // namespace DesignCore

namespace DesignMaterial {
constexpr qint64 BA1 = 1; // µi 2000, Bs 400 / 300 mT, dT 40 K, Pv 100 kW/m³ at 100 kHz, 100 mT; µa(B) at 25 and 100 °C
constexpr qint64 BA2 = 2; // µi 3000, dT 30 K, no specified power loss
constexpr qint64 BA3 = 3; // µi 2200, Bs 380 mT, dT 30 K, Pv 200 kW/m³ at 100 kHz, 100 mT; no µa data
constexpr qint64 BN0 = 4; // µi 2500, dT 20 K; µa(B) measured from 10 mT on only
} // namespace DesignMaterial

QMap<QString, QString> DesignTabTables();

class TDesignTabFixture : public TCoreFormFixture
{
protected:
    QMap<QString, QString> Tables() const override { return DesignTabTables(); }
    // Selects the tab as the main window does, then the core and the material as the user does.
    void Select(int tab, qint64 core, qint64 material);
    // Types a number into a numeric field as the user does (select all, then the keys).
    static void TypeValue(QWidget* field, const QString& text);
};
