#include "design/WireDesign.h"
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"
#include <cmath>
#include <numbers>

double WirePitch(const TWindingWire& wire) { return wire.size / std::sqrt(wire.fcu); }

TWireChoice ChooseWindingWire(const QVector<TWindingWire>& wires, double turns, double layers, double coilHeight,
                              double an)
{
    TWireChoice choice;
    const double s = layers * coilHeight / turns; // [mm] per turn along the coil
    for (int i = 0; i < wires.size(); ++i) {
        if (s > WirePitch(wires[i])) {
            choice.index = i;
            choice.d = wires[i].size;
            choice.fw = turns * std::numbers::pi * choice.d * choice.d / (wires[i].fcu * an * 4.0) * 100.0;
            break;
        }
    }
    return choice;
}

double WireDcResistance(double turns, double ln, double d)
{
    const double dMetre = d * 1e-3;
    return CvnConstants.CopperResistivity * (ln * 1e-3) * turns / (dMetre * dMetre * std::numbers::pi / 4.0);
}

QVector<QPointF> RacRdcSweep(double d, double layers)
{
    QVector<QPointF> points;
    points.reserve(CvnConstants.SweepCount);
    double f = 0.05; // [kHz]; doubled before each point
    for (int i = 0; i < CvnConstants.SweepCount; ++i) {
        f = 2.0 * f;
        points.append(QPointF(f, DowellResistanceFactor(d, f, layers)));
    }
    return points;
}

double WireAcResistance(double rdc, double d, double f, double layers)
{
    return DowellResistanceFactor(d, f, layers) * rdc;
}

std::optional<double> AcResistanceFactor(double rac, double rdc)
{
    if (rdc == 0)
        return std::nullopt;
    return rac / rdc;
}

QString NoBobbinText()
{
    return QStringLiteral("No bobbin parameters is defined for this core shape!");
}
