#pragma once
// Winding wire of a bobbin: the thickest catalogue wire whose N turns fit m layers of the coil height, the window
// fill factor, the DC resistance, and the AC resistance by Dowell's layered-winding factor. Plain functions of
// their inputs: no widgets, no database.
#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

// One catalogue wire.
struct TWindingWire {
    double size = 0; // diameter [mm]
    double fcu = 0;  // copper filling factor of a winding of this wire [-]
};

struct TWireChoice {
    int index = -1;  // position of the chosen wire in the list; -1 when none fits
    double d = 0;    // its diameter [mm]
    double fw = 0;   // window fill factor [%]
};

// The length [mm] along the coil that one turn of the wire takes: d/√fCu.
double WirePitch(const TWindingWire& wire);

// m layers over the coil height h [mm] leave s = m·h/N [mm] along the coil for each of the N turns; a wire needs
// the pitch d/√fCu. The first wire of the list (thick to thin) whose pitch is strictly below s is chosen, and its
// fill factor of the winding cross-section an [mm²] is fw = N·π·d²/(4·fCu·an)·100 %. With N = 0 every pitch fits
// (s is infinite) and the first wire is chosen with fw = 0.
TWireChoice ChooseWindingWire(const QVector<TWindingWire>& wires, double turns, double layers, double coilHeight,
                              double an);

// DC resistance [Ω] of N turns of mean length ln [mm] of copper wire of diameter d [mm] (resistivity of the
// constants record).
double WireDcResistance(double turns, double ln, double d);

// Rac/Rdc over frequency: 15 points at 0.1, 0.2, 0.4, … 1638.4 kHz (x in kHz, y = Dowell's factor).
QVector<QPointF> RacRdcSweep(double d, double layers);

// AC resistance [Ω] at f [kHz] from the DC resistance [Ω]: Dowell's factor times rdc.
double WireAcResistance(double rdc, double d, double f, double layers);

// Rac/Rdc of a winding from its AC and DC resistances [Ω]; none without a DC resistance (Rdc = 0).
std::optional<double> AcResistanceFactor(double rac, double rdc);

// What the pages and the calculator say when a calculation needs the coil former of a core that has none.
QString NoBobbinText();
