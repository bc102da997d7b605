#pragma once
// Writes the CSV files of a catalogue (one per table, named as the table) from the documented grades, core
// shapes and the wire formula. The same run gives the same files, byte for byte.
#include <map>
#include <string>
#include <vector>

class TCatalogueGenerator
{
public:
    // scale 1: the development catalogue; scale N: N copies of every grade and shape (the first the
    // original), for benchmarks. Returns false with error when a file cannot be written.
    static bool Generate(const std::string& folder, int scale, std::string* error,
                         std::map<std::string, size_t>* rowCounts = nullptr);

    // The power-loss grids: every frequency, flux density and temperature the program's lists offer (the
    // power-loss tab: f 25 … 3000 kHz, B 13 … 300 mT, T 25 … 150 °C; the non-sinusoidal tab adds 141 mT).
    static const std::vector<double>& PvFrequencies();
    static const std::vector<double>& PvFluxDensities();
    static const std::vector<double>& PvTemperatures();
    // A measured loss point exists where the grade is measured at that frequency, the loss lies within the
    // window of loss measurements and the flux density stays below 90 % of Bs(T).
    static constexpr double PvWindowLow = 0.4;     // kW/m³
    static constexpr double PvWindowHigh = 4500;   // kW/m³
    static constexpr double PvSaturationShare = 0.9;
    // The loss exponent of PV_D is taken between the grade's specification frequency and the next grid
    // frequency above it.
    static double NextPvFrequency(double f);

    static std::vector<double> InitialPermeabilityTemperatures(double tc);
    static std::vector<double> EtaTemperatures(double tc);
    static std::vector<double> ComplexFrequencies(double low, double high, const std::vector<double>& extra);
    // Field strengths of a loop's descending branch, from +1200 A/m down to −1200 A/m, dense around −Hc.
    static std::vector<double> LoopFields(double hc);
};
