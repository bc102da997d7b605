#include "tools/generator/CatalogueGenerator.h"

#include "tools/generator/CoreCalculator.h"
#include "tools/generator/CoreCatalogue.h"
#include "tools/generator/CsvWriter.h"
#include "tools/generator/MaterialCatalogue.h"
#include "tools/generator/MaterialModel.h"
#include "tools/generator/WireTable.h"
#include "tools/generator/WindingTable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace {
constexpr double Mu0 = 4e-7 * std::numbers::pi;

struct TLossPoint {
    double F, B, T, Pv;
    std::string PvText;
};

std::string Num(double v, int significant = 6)
{
    return FormatNumber(v, significant);
}

class TTableSet
{
public:
    explicit TTableSet(const std::string& folder) : FFolder(folder) {}

    TCsvWriter& Open(const std::string& table, const std::vector<std::string>& columns)
    {
        const std::string path = (std::filesystem::path(FFolder) / (table + ".csv")).string();
        auto writer = std::make_unique<TCsvWriter>(path, columns);
        if (!writer->IsOpen())
            throw std::runtime_error("cannot write " + path);
        FNames.push_back(table);
        FWriters.push_back(std::move(writer));
        return *FWriters.back();
    }

    void Close(std::map<std::string, size_t>* counts)
    {
        for (size_t i = 0; i < FWriters.size(); ++i) {
            if (counts)
                (*counts)[FNames[i]] = FWriters[i]->RowCount();
            if (!FWriters[i]->Close())
                throw std::runtime_error("writing " + FNames[i] + ".csv failed");
        }
    }

private:
    std::string FFolder;
    std::vector<std::string> FNames;
    std::vector<std::unique_ptr<TCsvWriter>> FWriters;
};

// The stored loss points of a grade, in the order B, T, f.
std::vector<TLossPoint> LossPoints(const TMaterialModel& m)
{
    std::vector<TLossPoint> points;
    const TMaterialSpec& s = m.Grade();
    if (!s.HasLoss || !s.ExportLoss)
        return points;
    for (double b : TCatalogueGenerator::PvFluxDensities())
        for (double t : TCatalogueGenerator::PvTemperatures()) {
            if (b > TCatalogueGenerator::PvSaturationShare * m.Bs(t))
                continue;
            for (double f : TCatalogueGenerator::PvFrequencies()) {
                if (f < s.BandLow || f > s.BandHigh)
                    continue;
                const double pv = m.Pv(f, b, t);
                if (pv < TCatalogueGenerator::PvWindowLow || pv > TCatalogueGenerator::PvWindowHigh)
                    continue;
                const std::string text = Num(pv);
                points.push_back({f, b, t, std::stod(text), text});
            }
        }
    return points;
}

void WriteMaterials(TTableSet& tables, const std::vector<TMaterialSpec>& grades)
{
    TCsvWriter& material = tables.Open(
        "MATERIAL", {"MAT_ID", "MAT_NAME", "MAT_UI_VALUE", "MAT_BS_25", "MAT_BS_100", "MAT_HC_25", "MAT_HC_100",
                     "MAT_TC", "MAT_FMIN", "MAT_FMAX", "MAT_TANDMUEI", "MAT_ETAB", "MAT_ALFAF", "MAT_DICHTE_VALUE",
                     "MAT_DC_RESIST", "MAT_PV", "MAT_F", "MAT_B", "MAT_T", "MAT_DT", "MAT_UA", "MAT_FTYP",
                     "MAT_IS_POWERED", "MAT_VALID"});
    TCsvWriter& initial = tables.Open("INITIAL_PERMEABILITY", {"INP_ID", "INP_MAT_ID", "INP_TEMP", "INP_UI_VALUE", "INP_VALID"});
    TCsvWriter& loops = tables.Open("HYSTERESIS", {"HST_ID", "HST_MAT_ID", "HST_TEMP", "HST_H_VALUE", "HST_B_VALUE"});
    TCsvWriter& pvt = tables.Open("PV_T", {"PVT_MAT_ID", "PVT_F", "PVT_B", "PVT_T", "PVT_PV"});
    TCsvWriter& pvd = tables.Open("PV_D", {"PVD_MAT_ID", "PVD_B", "PVD_T", "PVD_PV"});
    TCsvWriter& expo = tables.Open("PV_EXPO", {"PVE_MAT_ID", "PVE_F", "PVE_T", "PVE_X", "PVE_C"});
    TCsvWriter& steinmetz =
        tables.Open("PV_STEINMETZ", {"PVS_MAT_ID", "PVS_T", "PVS_F", "PVS_B", "PVS_PV_SIN", "PVS_PV_A", "PVS_PV_B"});
    TCsvWriter& muaB = tables.Open("MUA_B", {"UAB_MAT_ID", "UAB_TEMP", "UAB_B_VALUE", "UAB_UA_VALUE"});
    TCsvWriter& muaH = tables.Open("MUA_H", {"UAH_MAT_ID", "UAH_TEMP", "UAH_H_VALUE", "UAH_UA_VALUE"});
    TCsvWriter& complex = tables.Open("MU_COMPLEX", {"MUC_MAT_ID", "MUC_FREQUENCY", "MUC_REAL_PART", "MUC_IMAGINARY_PART"});
    TCsvWriter& eta = tables.Open("ETAB_T", {"ETA_MAT_ID", "ETA_TEMPERATURE", "ETA_ETAB_VALUE"});

    long long inpId = 0, hstId = 0;
    for (const TMaterialSpec& grade : grades) {
        const TMaterialModel m(grade);
        const std::string id = FormatInt(grade.Id);
        const bool power = grade.HasLoss && grade.ExportLoss;
        const std::vector<TLossPoint> points = LossPoints(m);

        material.Row({id, grade.Name, Num(grade.MuI), Num(m.Bs(25), 3), Num(m.Bs(100), 3), Num(m.Hc(25), 3),
                      Num(m.Hc(100), 3), Num(grade.Tc), Num(grade.FMin), Num(grade.FMax),
                      Num(m.TanDeltaOverMui(grade.FMax) * 1e6, 3), grade.HasEtab ? Num(m.EtaB(25), 3) : "0",
                      Num(m.AlphaF(), 3), Num(grade.Density), Num(grade.Resistivity),
                      power ? Num(m.Pv(grade.SpecF, grade.SpecB, grade.SpecT), 3) : "0", power ? Num(grade.SpecF) : "0",
                      power ? Num(grade.SpecB) : "0", power ? Num(grade.SpecT) : "0", Num(grade.MaxTempRise),
                      grade.HasMua ? "1" : "0", Num(power ? grade.SpecF : grade.FMax),
                      grade.Kind == TGradeKind::gkPower ? "1" : "0", FormatInt(grade.Valid)});

        for (double t : TCatalogueGenerator::InitialPermeabilityTemperatures(grade.Tc))
            initial.Row({FormatInt(++inpId), id, Num(t), Num(m.MuInitial(t), 5), "1"});

        // Loops in drawing order: the descending branch from +Hmax to −Hmax, then the ascending branch back.
        for (double t : {25.0, 100.0}) {
            const std::vector<double> fields = TCatalogueGenerator::LoopFields(m.Hc(t));
            for (double h : fields)
                loops.Row({FormatInt(++hstId), id, Num(t), Num(h, 5), Num(m.LoopDescending(h, t), 5)});
            for (double h : fields)
                loops.Row({FormatInt(++hstId), id, Num(t), Num(-h, 5), Num(-m.LoopDescending(h, t), 5)});
        }

        for (const TLossPoint& p : points) {
            pvt.Row({id, Num(p.F), Num(p.B), Num(p.T), p.PvText});
            steinmetz.Row({id, Num(p.T), Num(p.F), Num(p.B), p.PvText, Num(m.PvAlpha(p.F, p.B, p.T), 4),
                           Num(m.PvBeta(p.F, p.B, p.T), 4)});
        }
        if (power) {
            const double f2 = TCatalogueGenerator::NextPvFrequency(grade.SpecF);
            for (double b : TCatalogueGenerator::PvFluxDensities())
                for (double t : TCatalogueGenerator::PvTemperatures()) {
                    const bool measured = std::any_of(points.begin(), points.end(),
                                                      [&](const TLossPoint& p) { return p.B == b && p.T == t; });
                    if (measured)
                        pvd.Row({id, Num(b), Num(t), Num(m.LossExponent(grade.SpecF, f2, b, t), 5)});
                }
            // ln Pv = C + X·ln B, least squares over the stored points of each frequency and temperature.
            for (double t : TCatalogueGenerator::PvTemperatures())
                for (double f : TCatalogueGenerator::PvFrequencies()) {
                    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
                    for (const TLossPoint& p : points)
                        if (p.F == f && p.T == t) {
                            const double x = std::log(p.B), y = std::log(p.Pv);
                            n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
                        }
                    if (n < 2)
                        continue;
                    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
                    expo.Row({id, Num(f), Num(t), Num(slope), Num((sy - slope * sx) / n)});
                }
        }

        if (grade.HasMua) {
            for (double t : {25.0, 100.0}) {
                const double top = TCatalogueGenerator::PvSaturationShare * m.Bs(t);
                double lastH = -1;
                for (double b = 0; b <= top; b += 10) {
                    const double mua = m.Mua(b, t);
                    const double h = b * 1e-3 / (Mu0 * mua);
                    if (!(h > lastH))
                        throw std::logic_error(grade.Name + ": the field strength of µa(B) does not rise with B");
                    lastH = h;
                    muaB.Row({id, Num(t), Num(b), Num(mua, 5)});
                    muaH.Row({id, Num(t), Num(h, 5), Num(mua, 5)});
                }
            }
        }

        for (double f : TCatalogueGenerator::ComplexFrequencies(grade.ComplexFLow, grade.ComplexFHigh,
                                                                {grade.FMin, grade.FMax, grade.TanDeltaRefF})) {
            const auto mu = m.MuComplex(f);
            complex.Row({id, Num(f), Num(mu.real(), 5), Num(mu.imag(), 5)});
        }

        if (grade.HasEtab)
            for (double t : TCatalogueGenerator::EtaTemperatures(grade.Tc))
                eta.Row({id, Num(t), Num(m.EtaB(t), 4)});
    }
}

void WriteWires(TTableSet& tables)
{
    TCsvWriter& wire = tables.Open("WIRE", {"WIR_AWG", "WIR_SIZE", "WIR_N_PRO_MM2", "WIR_FCU", "WIR_VALID"});
    for (const TWireRow& w : TWireTable::Rows())
        wire.Row({FormatInt(w.Awg), Num(w.Diameter, 4), Num(w.TurnsPerMm2, 4), Num(w.CopperFactor, 3), "1"});
}

void WriteLitzAndFoils(TTableSet& tables)
{
    TCsvWriter& litz = tables.Open("LITZ", {"LIT_STRANDS", "LIT_STRAND_D", "LIT_BUNDLE_D", "LIT_VALID"});
    for (const TLitzRow& l : TWindingTable::LitzRows())
        litz.Row({FormatInt(l.Strands), Num(l.StrandDiameter, 3), Num(l.BundleDiameter, 3), "1"});
    TCsvWriter& foil = tables.Open("FOIL", {"FOI_THICKNESS", "FOI_VALID"});
    for (double t : TWindingTable::FoilThicknesses())
        foil.Row({Num(t, 3), "1"});
}

void WriteCores(TTableSet& tables, const std::vector<TCoreShape>& cores)
{
    TCsvWriter& core = tables.Open(
        "CORE", {"COR_ID", "COR_NAME", "COR_AE", "COR_LE", "COR_VE", "COR_AMIN", "COR_AN", "COR_LN", "COR_HWICKEL",
                 "COR_K1", "COR_K2", "COR_CDF", "COR_RTH", "COR_RTHANZEIGE", "COR_LP", "COR_LOCH", "COR_A1",
                 "COR_A2", "COR_A3", "COR_A4", "COR_A5", "COR_AR", "COR_L1", "COR_L2", "COR_L3", "COR_L4",
                 "COR_L5", "COR_BNR", "COR_VALID", "COR_LUP", "COR_LUS", "COR_SMIN", "COR_SMAX"});
    for (const TCoreShape& s : cores) {
        if (s.Name.size() > 20)
            throw std::logic_error("core name longer than 20 characters: " + s.Name);
        const TEffectiveParameters p = TCoreCalculator::Effective(s);
        const TWindingWindow w = TCoreCalculator::Window(s);
        const TGapFactors k = TCoreCalculator::GapFactors(s, p);
        const bool window = w.An > 0;
        // Variant rows stay out of the list of cores with a usable Rth, which is filtered on that flag alone.
        const bool rthListed = window && s.Valid == 1;
        auto three = [](double v) { return Num(TCoreCalculator::ThreeFigures(v), 3); };
        // The fitted gaps rounded inwards to 0.01 mm, so that every gap inside the stored range is a fitted one.
        const double sMin = std::ceil(k.FittedFrom * 100 - 1e-9) / 100, sMax = std::floor(k.FittedTo * 100 + 1e-9) / 100;
        core.Row({FormatInt(s.Id), s.Name, three(p.Ae), three(p.Le), three(p.Le * p.Ae), three(p.Amin),
                  window ? three(w.An) : "", window ? three(w.Ln) : "", window ? three(w.Width) : "",
                  // K-factors to four figures: their rounding stays well inside the fit's 2 % of the model.
                  k.K1 > 0 ? Num(k.K1, 4) : "", k.K1 > 0 ? Num(k.K2, 4) : "",
                  window ? three(TCoreCalculator::DistortionFactor(p, w)) : "",
                  Num(TCoreCalculator::ThermalResistance(p.Ve), 3), rthListed ? "1" : "0", s.LowProfile ? "1" : "0",
                  s.Hole ? "1" : "0", "", "", "", "", "", "", "", "", "", "", "", "", FormatInt(s.Valid), "", "",
                  k.K1 > 0 ? Num(sMin, 3) : "", k.K1 > 0 ? Num(sMax, 3) : ""});
    }
}
} // namespace

const std::vector<double>& TCatalogueGenerator::PvFrequencies()
{
    static const std::vector<double> list = {25, 50, 100, 200, 300, 500, 700, 1000, 2000, 3000};
    return list;
}

const std::vector<double>& TCatalogueGenerator::PvFluxDensities()
{
    static const std::vector<double> list = {13, 25, 50, 100, 141, 200, 300};
    return list;
}

const std::vector<double>& TCatalogueGenerator::PvTemperatures()
{
    static const std::vector<double> list = {25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    return list;
}

double TCatalogueGenerator::NextPvFrequency(double f)
{
    for (double g : PvFrequencies())
        if (g > f)
            return g;
    return 2 * f;
}

std::vector<double> TCatalogueGenerator::InitialPermeabilityTemperatures(double tc)
{
    // −40 °C to 15 K past the Curie point in steps of 5 K.
    std::vector<double> list;
    const double end = std::ceil((tc + 15) / 5) * 5;
    for (double t = -40; t <= end; t += 5)
        list.push_back(t);
    return list;
}

std::vector<double> TCatalogueGenerator::EtaTemperatures(double tc)
{
    // −40 … 150 °C in steps of 5 K, but not within 10 K of the Curie point, where the loss model ends.
    std::vector<double> list;
    for (double t = -40; t <= 150 && t <= tc - 10; t += 5)
        list.push_back(t);
    return list;
}

std::vector<double> TCatalogueGenerator::ComplexFrequencies(double low, double high, const std::vector<double>& extra)
{
    // Ten points a decade on the rounded 10^(k/10) series, plus the grade's frequency range and reference.
    std::vector<double> list;
    for (int k = int(std::floor(std::log10(low) * 10 + 1e-9)); k <= int(std::ceil(std::log10(high) * 10 - 1e-9)); ++k)
        list.push_back(std::stod(FormatNumber(std::pow(10.0, k / 10.0), 3)));
    const double first = list.front(), last = list.back();
    for (double f : extra)
        if (f >= first && f <= last)
            list.push_back(f);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

std::vector<double> TCatalogueGenerator::LoopFields(double hc)
{
    // H = −Hc + Hc·sinh(u), u evenly spaced: steps of a tenth of Hc round the coercive field, a few hundred
    // A/m towards ±1200 A/m.
    const double hMax = TMaterialModel::LoopFieldMax;
    const double uTop = std::asinh((hMax + hc) / hc), uBottom = std::asinh((-hMax + hc) / hc);
    const int n = 60;
    std::vector<double> list;
    for (int i = 0; i <= n; ++i) {
        const double u = uTop + (uBottom - uTop) * i / n;
        double h = -hc + hc * std::sinh(u);
        if (i == 0)
            h = hMax;
        if (i == n)
            h = -hMax;
        list.push_back(std::stod(FormatNumber(h, 5)));
    }
    return list;
}

bool TCatalogueGenerator::Generate(const std::string& folder, int scale, std::string* error,
                                   std::map<std::string, size_t>* rowCounts)
{
    try {
        if (scale < 1)
            throw std::invalid_argument("the scale must be 1 or more");
        std::filesystem::create_directories(folder);
        std::vector<TMaterialSpec> grades = TMaterialCatalogue::DevelopmentGrades();
        std::vector<TCoreShape> cores = TCoreCatalogue::DevelopmentCores();
        const size_t baseGrades = grades.size(), baseCores = cores.size();
        for (int copy = 1; copy < scale; ++copy) {
            for (size_t i = 0; i < baseGrades; ++i)
                grades.push_back(TMaterialCatalogue::Variant(grades[i], copy));
            for (size_t i = 0; i < baseCores; ++i)
                cores.push_back(TCoreCatalogue::Variant(cores[i], copy));
        }
        TTableSet tables(folder);
        WriteMaterials(tables, grades);
        WriteWires(tables);
        WriteLitzAndFoils(tables);
        WriteCores(tables, cores);
        tables.Close(rowCounts);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}
