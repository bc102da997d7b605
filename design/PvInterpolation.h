#pragma once
// Specific power loss between the entries of the power-loss tab's two parameter lists.
//
// The loss of a ferrite follows a power law in frequency and flux density over a modest range
// (Pv ≈ k · f^α · B^β), so a straight line in log-log coordinates is the natural interpolant: the blend below
// is bilinear in (ln f, ln B) on ln Pv. For a pure power law it is exact; between measured grid points it
// follows the local exponents of the material.
#include <QStringList>
#include <QVector>
#include <functional>

// The power-loss tab's first list over T: the frequencies [kHz] at which losses are measured over temperature.
QStringList PvFrequencyEntriesOverT();
// The flux densities of the second list over T are those measured at this temperature [°C].
constexpr int PvListReferenceTemperature = 30;

// The grid cell that encloses (f, B): f1 ≤ f ≤ f2 and b1 ≤ B ≤ b2, each pair the nearest entries on either
// side (equal when the value is itself an entry).
struct TPvBracket {
    double f1 = 0;
    double f2 = 0;
    double b1 = 0;
    double b2 = 0;
};

// Finds the enclosing entries. The lists are read as shown (their order need not be ascending and they may
// hold duplicates); false when a list is empty, when a value lies before the list's first or beyond its last
// entry, or when no entry lies on one side of it.
bool FindPvBracket(const QVector<double>& frequencies, const QVector<double>& fluxDensities, double f, double b,
                   TPvBracket& bracket);

// Blends the four corner losses pIJ = Pv(fI, bJ) bilinearly in log-log space. A corner whose weight is zero
// (the value lies on a grid line) is not needed; a needed corner that is not positive (no measured value)
// makes the result 0, as does a non-positive f or B.
double BlendPvCorners(const TPvBracket& bracket, double f, double b, double p11, double p12, double p21,
                      double p22);

// The loss at (f, B) from the two lists: brackets (f, B) and evaluates the four corners through corner(fI, bJ)
// in the order (f1, b1), (f1, b2), (f2, b1), (f2, b2). 0 when no value can be found; corner is not called
// then.
double InterpolatePv(double f, double b, const QVector<double>& frequencies, const QVector<double>& fluxDensities,
                     const std::function<double(double f, double b)>& corner);
