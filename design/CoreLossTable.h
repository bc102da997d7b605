#pragma once
// A material's measured specific power loss Pv(f, B, T) held in memory for calculations that need it at many
// operating points (the choke advisor's temperature fixed point). Units: f kHz, B mT, T °C, Pv kW/m³.
//
// Between measured points the loss follows the local power law of the material: along B and along f the
// blend is linear in (ln B, ln Pv) and (ln f, ln Pv); between two measured temperatures it is linear in T.
// Below the lowest and above the highest measured flux density of a curve the end segment's power law is
// continued (the Steinmetz exponent of ferrites holds well below the lowest grid point, where a choke's ripple
// usually lies). Frequencies outside the measured range are not extrapolated. Below the lowest and above the
// highest measured temperature the loss of the end temperature is used.
#include <optional>
#include <vector>

struct TLossPoint {
    double f = 0;  // [kHz]
    double b = 0;  // [mT]
    double t = 0;  // [°C]
    double pv = 0; // [kW/m³]
};

class TCoreLossTable
{
public:
    TCoreLossTable() = default;
    // The measured rows in any order; rows without a positive f, B or Pv are left out.
    explicit TCoreLossTable(const std::vector<TLossPoint>& rows);

    bool Empty() const { return FTemperatures.empty(); }
    // Pv at (f, B, T); none when f lies outside the frequencies measured at the temperatures that bracket T, or
    // when a curve needed has fewer than two points.
    std::optional<double> Pv(double f, double b, double t) const;

    // Pv at one (f, B) over temperature, for many temperatures at little cost: the loss at a measured
    // temperature is worked out when first needed and kept (the last few of them, without allocating), and
    // At(T) blends between them as Pv(f, B, T) does. Valid while the table lives.
    class TOverTemperature
    {
    public:
        // None where Pv(f, B, T) has none.
        std::optional<double> At(double t) const;

    private:
        friend class TCoreLossTable;
        std::optional<double> AtMeasured(size_t index) const;
        const TCoreLossTable* FTable = nullptr;
        double FLnF = 0;
        double FLnB = 0;
        bool FUsable = false;
        // Losses at measured temperatures worked out so far: index into the table's temperatures and Pv (−1
        // none); replaced in turn once full.
        static constexpr size_t Kept = 4;
        mutable size_t FKeptIndex[Kept] = {};
        mutable double FKeptPv[Kept] = {};
        mutable size_t FKeptCount = 0;
    };
    TOverTemperature OverTemperature(double f, double b) const;

private:
    struct TCurveAtF {
        double lnF = 0;
        std::vector<double> lnB, lnPv; // ascending B
    };
    struct TTemperature {
        double t = 0;
        std::vector<TCurveAtF> curves; // ascending f, each with at least two flux densities
    };
    static std::optional<double> LnPvAt(const TTemperature& temperature, double lnF, double lnB);
    std::vector<TTemperature> FTemperatures; // ascending T
};
