#pragma once
// The catalogue's rows as the design calculations see them: a core, a material, a wire. Values that may be
// missing in the catalogue are optional; a calculation reads them as 0 (Value) and tests the 0 where it needs
// the value, a display shows a missing value as an empty field. Units as stored: lengths mm, areas mm²,
// volumes mm³, flux densities mT, field strengths A/m, temperatures °C, frequencies kHz, Pv kW/m³, density
// kg/m³, thermal resistance K/W.
#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

// A catalogue value that may be missing, read like std::optional<double> but held in the eight bytes of a
// double: a missing value is a quiet NaN. No catalogue value is NaN (SQLite stores a NaN as NULL), and a NaN
// put in is no number, so it reads as missing too. Half the size of std::optional<double>, which matters
// where all of a large catalogue's cores are held with their numbers (twelve of these per core): the design
// advisor, the command line.
class TCatalogueValue
{
public:
    constexpr TCatalogueValue() noexcept = default;
    constexpr TCatalogueValue(std::nullopt_t) noexcept {}
    constexpr TCatalogueValue(double value) noexcept : FValue(value) {}
    constexpr TCatalogueValue(const std::optional<double>& value) noexcept : FValue(value ? *value : Missing) {}

    constexpr bool has_value() const noexcept { return FValue == FValue; } // false only for NaN
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // The value; only meaningful when has_value().
    constexpr double operator*() const noexcept { return FValue; }
    double value() const { return has_value() ? FValue : throw std::bad_optional_access(); }
    constexpr double value_or(double fallback) const noexcept { return has_value() ? FValue : fallback; }
    constexpr void reset() noexcept { FValue = Missing; }
    constexpr operator std::optional<double>() const noexcept
    {
        return has_value() ? std::optional<double>(FValue) : std::nullopt;
    }

    friend constexpr bool operator==(TCatalogueValue a, TCatalogueValue b) noexcept
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.FValue == b.FValue);
    }
    friend constexpr bool operator==(TCatalogueValue a, std::nullopt_t) noexcept { return !a.has_value(); }

private:
    static constexpr double Missing = std::numeric_limits<double>::quiet_NaN();
    double FValue = Missing;
};

// A catalogue value as a number: 0 when it is missing.
inline double Value(const TCatalogueValue& v) { return v.value_or(0.0); }

// A core as the selection lists offer it: key, name and what the list filters test. The page's drop-down
// list holds one of these per core; the numbers are read for the rows of the name the user chooses. The name
// is a view into one text the list keeps for all its names, valid as long as the list.
struct TCoreListEntry {
    qint64 id = 0;
    QStringView name;
    bool showsRth = false;     // COR_RTHANZEIGE = 1: Rth is usable
    int valid = 0;             // COR_VALID: 1 catalogue core, 5 user core, 0 variant row only
};

// A core row with its numbers.
struct TCoreData {
    qint64 id = 0;
    QString name;
    TCatalogueValue ae;        // effective cross-section Ae [mm²]
    TCatalogueValue amin;      // smallest cross-section Amin [mm²]
    TCatalogueValue an;        // winding cross-section An [mm²]
    TCatalogueValue ar;        // AL value of the ungapped core [nH]
    TCatalogueValue cdf;       // core distortion factor [mm^-4.5]
    TCatalogueValue coilHeight;// COR_HWICKEL: winding width of the coil former [mm]
    TCatalogueValue k1;        // fringe-flux factors K1, K2 of the air gap
    TCatalogueValue k2;
    TCatalogueValue kGapMin;   // COR_SMIN, COR_SMAX: the air gaps the K-factors are fitted over [mm]; missing in
    TCatalogueValue kGapMax;   // older catalogues (KFactorGapRange then takes 0.1 to 3.5 mm)
    TCatalogueValue le;        // effective magnetic path length le [mm]
    TCatalogueValue ln;        // mean length of a turn lN [mm]
    TCatalogueValue rth;       // thermal resistance Rth [K/W]
    TCatalogueValue ve;        // effective volume Ve [mm³]
    int withHole = 0;          // COR_LOCH: 1 with a centre hole, 0 without, -1 not stated
    int lowProfile = 0;        // COR_LP: 1 low profile, 0 standard height, -1 not stated
    bool showsRth = false;     // COR_RTHANZEIGE = 1: Rth is usable
    int valid = 0;             // COR_VALID: 1 catalogue core, 5 user core, 0 variant row only
};

struct TMaterialData {
    qint64 id = 0;
    QString name;
    TCatalogueValue mui;        // initial permeability µi
    TCatalogueValue density;    // [kg/m³]
    TCatalogueValue bs25;       // saturation flux density at 25 °C [mT]
    TCatalogueValue bs100;      // … at 100 °C [mT]
    TCatalogueValue dt;         // admissible temperature rise [K]
    TCatalogueValue pv;         // specified power loss density [kW/m³] …
    TCatalogueValue f;          // … at this frequency [kHz] …
    TCatalogueValue b;          // … this flux density [mT] …
    TCatalogueValue t;          // … and this temperature [°C]
    int mua = 0;                // MAT_UA: 1 (or more) when µa(B) and µa(H) curves are stored
    int valid = 0;              // MAT_VALID
};

// A litz wire of the catalogue: strands of copper diameter strandD [mm] in a bundle of outer diameter
// bundleD [mm].
struct TLitzData {
    int strands = 0;
    double strandD = 0;
    double bundleD = 0;
};

struct TWireData {
    QString awg;               // American wire gauge, as listed
    double d = 0;              // copper diameter [mm]
    double turnsPerMm2 = 0;    // turns per mm² of winding cross-section
    double fcu = 0;            // copper space factor of a winding of this wire [-]
};
