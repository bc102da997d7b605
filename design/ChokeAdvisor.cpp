#include "design/ChokeAdvisor.h"
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"
#include "compute/NumberText.h"
#include "compute/VectorState.h"
#include "design/AlValueDesign.h"
#include "design/DCBiasDesign.h"
#include "design/WireDesign.h"
#include <gsl/gsl_errno.h>
#include <gsl/gsl_roots.h>
#include <numbers>
#ifdef __linux__
#include <sched.h>
#endif
#include <QVector>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

namespace {

constexpr double Mu0 = CvnConstants.Mu0;

// Above this temperature with no Curie temperature in the catalogue a balance counts as a runaway.
constexpr double UnknownUpperTemperature = 300.0;

// Bs at T through the catalogue's values at 25 °C and 100 °C (straight line, continued beyond them).
double BsAt(const TMaterialData& m, double t)
{
    const double b25 = Value(m.bs25), b100 = Value(m.bs100);
    if (b25 == 0 || b100 == 0)
        return b25 != 0 ? b25 : b100;
    return b25 + (b100 - b25) * (t - 25.0) / 75.0;
}

// The measured µa temperature nearest the hottest permitted one (the later of two equally near).
std::optional<std::pair<double, double>> DesignMua0(const TChokeMaterial& m, double hottest)
{
    std::optional<std::pair<double, double>> best;
    for (const auto& point : m.mua0)
        if (point.second > 0 && (!best || std::fabs(point.first - hottest) <= std::fabs(best->first - hottest)))
            best = point;
    return best;
}

struct TMaterialSolver {
    double designTemperature = 0;
    double bs = 0;
    double mua0 = 0;
    std::unique_ptr<TBiasOperatingPointSolver> solver; // none: no µa at B = 0
};

TMaterialSolver MakeSolver(const TChokeMaterial& m, const TChokeRequirements& req)
{
    TMaterialSolver s;
    const auto mua0 = DesignMua0(m, req.tAmbient + req.dTMax);
    if (!mua0)
        return s;
    s.designTemperature = mua0->first;
    s.mua0 = mua0->second;
    s.bs = BsAt(m.data, s.designTemperature);
    s.solver = std::make_unique<TBiasOperatingPointSolver>(s.bs, mua0->second, Value(m.data.mui), req.dmurev);
    return s;
}

// The temperature balance of a winding on a core: h(T) = Tamb + Rth·P(T) − T, positive at Tamb. Its lowest root
// is approached from below by fixed-point steps T → T + h(T) (the way the choke warms up), each followed by a
// secant step through the last two points; once a step lands where h ≤ 0, regula falsi (Illinois) closes in on
// the root between. No root below `upper`: thermal runaway. known is false when the loss data fail at a
// temperature on the way.
struct TBalance {
    std::optional<double> t;
    bool known = true;
};

template <typename TExcess> TBalance LowestBalance(double from, double upper, const TExcess& excess)
{
    constexpr double Tolerance = 1e-9; // [K]
    const auto closeIn = [&](double a, double ha, double b, double hb) -> TBalance {
        // h(a) > 0 ≥ h(b).
        int side = 0;
        for (int i = 0; i < 100 && b - a > Tolerance; ++i) {
            const double c = (a * hb - b * ha) / (hb - ha);
            const std::optional<double> hc = excess(c);
            if (!hc)
                return {std::nullopt, false};
            if (*hc > 0) {
                a = c;
                ha = *hc;
                if (side == 1)
                    hb /= 2;
                side = 1;
            } else {
                b = c;
                hb = *hc;
                if (*hc == 0)
                    break;
                if (side == -1)
                    ha /= 2;
                side = -1;
            }
        }
        return {b, true};
    };
    std::optional<double> h = excess(from);
    if (!h)
        return {std::nullopt, false};
    double a = from, ha = *h;
    for (int i = 0; i < 1000; ++i) {
        if (ha <= Tolerance)
            return {a, true};
        const double b = std::min(a + ha, upper);
        const std::optional<double> hb = excess(b);
        if (!hb)
            return {std::nullopt, false};
        if (*hb <= 0)
            return closeIn(a, ha, b, *hb);
        if (b >= upper)
            return {std::nullopt, true};
        if (*hb < ha) {
            const double s = std::min(b + *hb * (b - a) / (ha - *hb), upper);
            const std::optional<double> hs = excess(s);
            if (!hs)
                return {std::nullopt, false};
            if (*hs <= 0)
                return closeIn(b, *hb, s, *hs);
            if (s >= upper)
                return {std::nullopt, true};
            a = s;
            ha = *hs;
        } else {
            a = b;
            ha = *hb;
        }
    }
    return {a, true};
}

// The catalogue's wires for the wire choice.
struct TAdvisorWires {
    QVector<TWindingWire> wires;
    std::vector<double> pitches; // WirePitch of each
    bool thinning = true;        // the pitches do not grow along the list
};

TAdvisorWires WindingWires(const TChokeCatalogue& catalogue)
{
    TAdvisorWires w;
    for (const TWireData& wire : catalogue.wires) {
        w.wires.append({wire.d, wire.fcu});
        w.pitches.push_back(WirePitch(w.wires.back()));
        const size_t n = w.pitches.size();
        w.thinning = w.thinning && std::isfinite(w.pitches[n - 1]) && (n == 1 || w.pitches[n - 2] >= w.pitches[n - 1]);
    }
    return w;
}

// ChooseWindingWire's choice (the first wire whose pitch is strictly below m·h/N) by its index, with the
// pitches worked out once; on pitches that do not grow along the list the first one below is found by
// bisection.
int FirstFittingWire(const TAdvisorWires& wires, double turns, double layers, double coilHeight)
{
    const double s = layers * coilHeight / turns;
    if (wires.thinning) {
        const auto i = std::partition_point(wires.pitches.begin(), wires.pitches.end(),
                                            [s](double pitch) { return !(s > pitch); });
        return i == wires.pitches.end() ? -1 : int(i - wires.pitches.begin());
    }
    for (size_t i = 0; i < wires.pitches.size(); ++i)
        if (s > wires.pitches[i])
            return int(i);
    return -1;
}

struct TWinding {
    TChokeWindingKind kind = TChokeWindingKind::Round;
    int index = -1;     // -1: none
    bool jRefused = false; // some windings fit, none within the current density
    int strands = 0;
    double conductor = 0;
    int layers = 0;
    double fill = 0, windowFill = 0, j = 0;
    double copperArea = 0; // of one turn [mm²]
    TWindingSpec layout;   // of litz and foil
    // The ripple's AC loss over Rdc, Σ I_n²·Rac_n/Rdc [A²], at copper temperatures AcStep apart from `acFrom`
    // [°C] on, worked out when first needed (NaN: not yet): the temperature balance of every material on this
    // core and N reads it, linearly in between. Rac/Rdc follows the resistivity (0.4 %/K) at most as 1/ρ² (the
    // proximity term of Dowell's form, Δ⁴ ∝ 1/ρ²), so the straight line over AcStep is within 1e-6 of the curve.
    // Beside each, Rac/Rdc at the fundamental.
    mutable std::vector<std::pair<double, double>> acPerDc;
    double acFrom = 0;
};

// The resistances of a winding at the copper resistivity rho [Ω·m].
struct TCopper {
    double rdc = 0;  // [Ω]
    double rac = 0;  // at the fundamental [Ω]
    double pdc = 0;  // Idc²·Rdc [W]
    double pac = 0;  // the ripple's harmonics, each on its own Rac [W]
    double P() const { return pdc + pac; }
};

struct TCurrent {
    double idc = 0, f = 0;
    std::vector<double> harmonics; // RMS [A] of 1 … ChokeHarmonics; 0 for a negligible one (CurrentOf)
    double rest = 0;               // ripple RMS² beyond them [A²], charged at the last harmonic's Rac
    double irms = 0;               // of the whole current [A]
};

TCurrent CurrentOf(const TChokeRequirements& req)
{
    TCurrent c;
    c.idc = req.idc;
    c.f = req.f;
    c.harmonics = RippleHarmonics(req.ripple, req.duty, ChokeHarmonics);
    double sum = 0;
    for (double h : c.harmonics)
        sum += h * h;
    c.rest = std::max(0.0, req.ripple * req.ripple / 12.0 - sum);
    c.irms = std::sqrt(req.idc * req.idc + req.ripple * req.ripple / 12.0);
    // The harmonics n with sin(π·n·D) = 0 in exact arithmetic (the even ones at D = 0.5, every tenth at
    // D = 0.3) come out of the rounding of π·n·D as some 1e-16 of the fundamental, a share of 1e-32 of the ripple's
    // power. Below 1e-26 of the fundamental's power a harmonic's loss, even at a million times the fundamental's
    // Rac/Rdc, is below half a unit in the last place of the fundamental's loss that the sum starts with: adding
    // it leaves the sum's bits as they are, so its Rac (Dowell's model at that frequency) is not worked out.
    // The rest above is taken before, from every harmonic's RMS.
    if (!c.harmonics.empty()) {
        const double fundamental = c.harmonics.front() * c.harmonics.front();
        for (size_t n = 1; n < c.harmonics.size(); ++n)
            if (c.harmonics[n] * c.harmonics[n] < 1e-26 * fundamental)
                c.harmonics[n] = 0;
    }
    return c;
}

// Rac/Rdc of the n-th harmonic.
double AcFactor(const TWinding& w, const TCoreData& core, int turns, double f, double rho)
{
    if (w.kind == TChokeWindingKind::Round)
        return DowellRoundWireFactor(w.conductor, f, w.layers, double(turns) * w.strands / w.layers,
                                     Value(core.coilHeight), rho);
    return WindingAcFactor(w.layout, f, rho);
}

// The copper loss of the winding; stops adding harmonics once the loss exceeds `bound` (the candidate can no
// longer win) and then returns it as it stands.
TCopper CopperOf(const TWinding& w, const TCoreData& core, int turns, const TCurrent& current, double rho,
                 double bound = INFINITY)
{
    TCopper c;
    c.rdc = rho * turns * Value(core.ln) * 1e-3 / (w.copperArea * 1e-6);
    c.pdc = current.idc * current.idc * c.rdc;
    const size_t count = current.harmonics.size();
    for (size_t n = 1; n <= count; ++n) {
        const double i = current.harmonics[n - 1];
        if (i == 0 && !(n == 1 || n == count))
            continue;
        const double factor = AcFactor(w, core, turns, current.f * double(n), rho);
        if (n == 1)
            c.rac = factor * c.rdc;
        c.pac += i * i * factor * c.rdc;
        if (n == count)
            c.pac += current.rest * factor * c.rdc;
        if (c.P() > bound)
            break;
    }
    return c;
}

// Σ I_n²·Rac_n/Rdc and Rac/Rdc at the fundamental at copper temperature t, from the winding's table (filled as
// needed).
constexpr double AcStep = 0.25; // [K]
std::pair<double, double> AcPerDcAt(const TWinding& w, const TCoreData& core, int turns, const TCurrent& current,
                                    double t)
{
    const auto at = [&](size_t i) {
        if (i >= w.acPerDc.size())
            w.acPerDc.resize(i + 16, {NAN, NAN});
        std::pair<double, double>& x = w.acPerDc[i];
        if (std::isnan(x.first)) {
            const TCopper c = CopperOf(w, core, turns, current, CopperResistivityAt(w.acFrom + AcStep * double(i)));
            x = {c.pac / c.rdc, c.rac / c.rdc};
        }
        return x;
    };
    const double u = std::max(0.0, t - w.acFrom) / AcStep;
    const size_t i = size_t(u);
    const double f = u - double(i);
    if (f == 0)
        return at(i);
    const std::pair<double, double> a = at(i), b = at(i + 1);
    return {a.first * (1 - f) + b.first * f, a.second * (1 - f) + b.second * f};
}

// The winding of least copper loss at the resistivity rho among the kinds and limits of the requirements.
TWinding ChooseWinding(const TAdvisorWires& wires, const TChokeCatalogue& catalogue, const TCoreData& core,
                       bool ring, int turns, const TChokeRequirements& req, const TCurrent& current, double rho)
{
    TWinding best;
    double bestLoss = INFINITY;
    bool fitted = false;
    const double an = Value(core.an), h = Value(core.coilHeight);
    const auto consider = [&](TWinding& w) {
        w.fill = turns * w.copperArea / an * 100.0;
        if (!(w.windowFill <= 100.0) || !(w.fill <= req.maxFill))
            return;
        fitted = true;
        w.j = current.irms / w.copperArea;
        if (!(w.j <= req.maxJ))
            return;
        if (current.idc * current.idc * rho * turns * Value(core.ln) * 1e-3 / (w.copperArea * 1e-6) >= bestLoss)
            return;
        const TCopper c = CopperOf(w, core, turns, current, rho, bestLoss);
        if (c.P() < bestLoss) {
            bestLoss = c.P();
            best = w;
        }
    };
    const int fromLayers = req.layers > 0 ? req.layers : 1;
    const int toLayers = req.layers > 0 ? req.layers : ChokeMaxLayers;
    if (req.windingKinds & ckRound)
        for (int k = 1; k <= std::max(1, req.maxStrands); ++k)
            for (int m = fromLayers; m <= toLayers; ++m) {
                // The thickest wire whose N·k conductors fit m layers, and the next thinner ones that keep the
                // copper fill: thinner wire has less AC resistance at the ripple's frequencies.
                const int first = FirstFittingWire(wires, double(turns) * k, m, h);
                if (first < 0)
                    continue;
                const double d0 = wires.wires[first].size;
                if (!(turns * k * std::numbers::pi * d0 * d0 / (wires.wires[first].fcu * an * 4.0) * 100.0 <= 100.0))
                    break; // more layers give a thicker wire only, which fills the window more
                int tried = 0;
                for (int i = first; i < wires.wires.size() && tried < 3; ++i) {
                    TWinding w;
                    w.kind = TChokeWindingKind::Round;
                    w.index = i;
                    w.strands = k;
                    w.conductor = wires.wires[i].size;
                    w.layers = m;
                    w.copperArea = k * std::numbers::pi * w.conductor * w.conductor / 4.0;
                    w.windowFill = turns * w.copperArea / (wires.wires[i].fcu * an) * 100.0;
                    if (!(turns * w.copperArea / an * 100.0 <= req.maxFill))
                        continue;
                    ++tried;
                    consider(w);
                }
            }
    if (req.windingKinds & ckLitz)
        for (size_t i = 0; i < catalogue.litz.size(); ++i) {
            const TLitzData& litz = catalogue.litz[i];
            if (!(litz.strands > 0 && litz.strandD > 0 && litz.bundleD > 0))
                continue;
            // Of the layer counts that take the bundle the fewest (LitzFitsLayers: m·h/N > D): the DC resistance
            // is the same for any, and more layers only add proximity loss.
            const int fewest = std::max(fromLayers, int(std::floor(turns * litz.bundleD / h)) + 1);
            for (int m = std::max(1, fewest - 1); m <= toLayers; ++m) {
                TWinding w;
                w.kind = TChokeWindingKind::Litz;
                w.index = int(i);
                w.strands = litz.strands;
                w.conductor = litz.strandD;
                w.layers = m;
                w.layout.kind = TWindingKind::wkLitz;
                w.layout.turns = turns;
                w.layout.layers = m;
                w.layout.width = h;
                w.layout.litz = {litz.strandD, double(litz.strands), litz.bundleD};
                if (!LitzFitsLayers(w.layout))
                    continue;
                w.copperArea = WindingCopperArea(w.layout);
                w.windowFill = WindingFill(w.layout, an);
                consider(w);
                break;
            }
        }
    if ((req.windingKinds & ckFoil) && !ring && req.layers <= 0)
        for (size_t i = 0; i < catalogue.foils.size(); ++i) {
            if (!(catalogue.foils[i] > 0))
                continue;
            TWinding w;
            w.kind = TChokeWindingKind::Foil;
            w.index = int(i);
            w.strands = 1;
            w.conductor = catalogue.foils[i];
            w.layers = turns;
            w.layout.kind = TWindingKind::wkFoil;
            w.layout.turns = turns;
            w.layout.width = h;
            w.layout.foil = {catalogue.foils[i], h, ChokeFoilInsulation};
            w.copperArea = WindingCopperArea(w.layout);
            w.windowFill = WindingFill(w.layout, an);
            consider(w);
        }
    best.jRefused = best.index < 0 && fitted;
    best.acFrom = std::floor(req.tAmbient);
    return best;
}

// The windings of one core by number of turns: the winding depends on the core and N only, and the materials
// of a core often come to the same N.
using TWindingsByTurns = std::unordered_map<int, TWinding>;

// The normalised field r of L(r) = y (0 ≤ y < 1) by Brent's method (GSL); L(r) ≥ 1 − 1/r bounds it by 1/(1 − y).
std::optional<double> InverseLangevin(double y)
{
    if (!(y >= 0 && y < 1))
        return std::nullopt;
    if (y == 0)
        return 0.0;
    gsl_function fn;
    fn.function = [](double r, void* p) { return Langevin(r) - *static_cast<double*>(p); };
    fn.params = &y;
    gsl_error_handler_t* previous = gsl_set_error_handler_off();
    gsl_root_fsolver* solver = gsl_root_fsolver_alloc(gsl_root_fsolver_brent);
    std::optional<double> root;
    if (gsl_root_fsolver_set(solver, &fn, 0.0, 1.0 / (1.0 - y) + 1.0) == GSL_SUCCESS) {
        for (int i = 0; i < 200; ++i) {
            if (gsl_root_fsolver_iterate(solver) != GSL_SUCCESS)
                break;
            const double lo = gsl_root_fsolver_x_lower(solver), hi = gsl_root_fsolver_x_upper(solver);
            if (gsl_root_test_interval(lo, hi, 0.0, 1e-13) == GSL_SUCCESS) {
                root = gsl_root_fsolver_root(solver);
                break;
            }
        }
    }
    gsl_root_fsolver_free(solver);
    gsl_set_error_handler(previous);
    return root;
}

// Everything of the requirements that is the same for every design.
struct TAdviceContext {
    const TChokeCatalogue& catalogue;
    const TChokeRequirements& req;
    TAdvisorWires wires;
    TCurrent current;
    double rhoChoice = 0; // the winding is chosen with copper at the hottest permitted temperature
    // Per core and per material, worked out once for a whole search (empty for a single design): whether the
    // core is a ring, and whether the K-factors' gap applies to the material.
    std::vector<char> ringCore, kFactorMaterial;
};

TChokeDesign DesignWith(const TAdviceContext& context, int coreIndex, int materialIndex,
                        const TMaterialSolver& solver, TWindingsByTurns* windingsOfCore = nullptr,
                        TBiasSolveHint* hint = nullptr)
{
    const TChokeCatalogue& catalogue = context.catalogue;
    const TChokeRequirements& req = context.req;
    const TCoreData& core = catalogue.cores[size_t(coreIndex)];
    const TChokeMaterial& material = catalogue.materials[size_t(materialIndex)];
    TChokeDesign d;
    d.core = coreIndex;
    d.material = materialIndex;
    d.volume = Value(core.ve);
    d.ring = context.ringCore.empty() ? CoreShapeOf(core.name) == QStringLiteral("R")
                                      : context.ringCore[size_t(coreIndex)] != 0;
    const double ae = Value(core.ae), le = Value(core.le);
    if (!(ae > 0) || !(le > 0) || !(d.volume > 0)) {
        d.refusal = TChokeRefusal::CoreData;
        return d;
    }
    const double rth = core.showsRth ? Value(core.rth) : 0.0;
    if (!(rth > 0)) {
        d.refusal = TChokeRefusal::NoThermalResistance;
        return d;
    }
    if (!(Value(core.an) > 0) || !(Value(core.ln) > 0) || !(Value(core.coilHeight) > 0)) {
        d.refusal = TChokeRefusal::NoBobbin;
        return d;
    }

    // DC-bias design, as the DC-bias tab makes it at the design temperature.
    d.designTemperature = solver.designTemperature;
    const double mui = Value(material.data.mui);
    const std::optional<TBiasPoint> point =
        solver.solver ? solver.solver->SolvePoint(req.l, ae * le, req.idc, hint) : std::nullopt;
    const TDCBiasDesign bias =
        point ? DCBiasDesignAtSlope(point->r, point->slope, req.dmurev, mui, ae, le, req.l) : TDCBiasDesign{};
    if (!bias.valid) {
        d.refusal = TChokeRefusal::NoOperatingPoint;
        return d;
    }
    d.r = bias.r;
    d.mue = bias.mue;
    d.s = bias.s;
    d.al = bias.al;
    d.n = bias.n;
    double langevin = point->langevin;
    if (bias.s < 0 && !(d.ring && !req.gappedRings)) {
        d.refusal = TChokeRefusal::NegativeGap;
        return d;
    }
    if (d.ring && !req.gappedRings) {
        // Ungapped: AL = µ0·µi·Ae/le, N = √(L/AL); the ferrite then carries H = N·Idc/le, on the Langevin model
        // B = Bs·L(r) = µ0·µa(0)·H, with the reversible permeability µi·3L′(r): a drop 1 − 3L′(r).
        d.mue = mui;
        d.s = 0;
        d.al = Mu0 * mui * ae / le * 1e6; // [nH] for Ae mm², le mm
        d.n = std::sqrt(req.l * 1e6 / d.al);
        const double h = d.n * req.idc / (le * 1e-3);
        const std::optional<double> r = InverseLangevin(Mu0 * solver.mua0 * h / (solver.bs * 1e-3));
        if (!r || !(1.0 - LangevinDerivative(*r) <= req.dmurev / 100.0)) {
            d.refusal = TChokeRefusal::RingNeedsGap;
            return d;
        }
        d.r = *r;
        langevin = Langevin(*r);
    }
    d.turns = std::max(1, int(std::lround(d.n)));
    // The gap with fringe flux: the K-factors' gap for the design's AL, within the range they were fitted on.
    if (d.s > 0 && Value(core.k1) > 0 && Value(core.k2) != 0 &&
        (context.kFactorMaterial.empty() ? KFactorMaterials.contains(material.data.name, Qt::CaseSensitive)
                                         : context.kFactorMaterial[size_t(materialIndex)] != 0)) {
        const double s = AirGapFromKFactors(d.al, Value(core.k1), Value(core.k2));
        if (KFactorGapRangeOf(&core).Contains(s))
            d.sFringe = s;
    }

    // Winding.
    const auto choose = [&] {
        return ChooseWinding(context.wires, catalogue, core, d.ring, d.turns, req, context.current,
                             context.rhoChoice);
    };
    TWinding own;
    const TWinding* chosen = &own;
    if (windingsOfCore) {
        const auto known = windingsOfCore->find(d.turns);
        chosen = known != windingsOfCore->end() ? &known->second : &windingsOfCore->emplace(d.turns, choose()).first->second;
    } else {
        own = choose();
    }
    const TWinding& winding = *chosen;
    if (winding.index < 0) {
        d.refusal = winding.jRefused ? TChokeRefusal::CurrentDensity : TChokeRefusal::WindingDoesNotFit;
        return d;
    }
    d.kind = winding.kind;
    d.wire = winding.index;
    d.strands = winding.strands;
    d.conductor = winding.conductor;
    d.layers = winding.layers;
    d.fill = winding.fill;
    d.windowFill = winding.windowFill;
    d.j = winding.j;

    // Flux densities: ΔB = L·ΔI/(N·Ae) with L mH, Ae mm² gives T·10⁻³·10⁶; in mT × 1000.
    d.deltaB = req.l * 1e-3 * req.ripple / (d.turns * ae * 1e-6) * 1000.0;
    d.bdc = solver.bs * langevin; // Bs·L(r)
    d.bPeak = d.bdc + d.deltaB / 2.0;
    // The ferrite's DC field on the model: H = B/(µ0·µa(0)).
    d.hdc = d.bdc * 1e-3 / (Mu0 * solver.mua0);
    if (material.hasBiasFactor && d.hdc > 0)
        d.biasFactor = 1.0 + material.kdc * std::pow(d.hdc, material.gamma) *
                                 std::pow(d.deltaB / 2.0 / 100.0, material.delta);

    // Temperature balance: the lowest T ≥ Tamb with Tamb + Rth·P(T) ≤ T.
    // f, ΔB and D are fixed now: the loss data are blended over temperature only.
    const TCoreLossTable::TOverTemperature pvOverT =
        material.loss.OverTemperature(req.f, d.deltaB / 2.0, req.duty);
    const auto coreLoss = [&](double t, double& pv, double& pCore) -> bool {
        const std::optional<double> p = d.deltaB > 0 ? pvOverT.At(t) : 0.0;
        if (!p)
            return false;
        pv = *p * d.biasFactor;
        pCore = pv * d.volume * 1e-6; // kW/m³ · mm³
        return true;
    };
    // Rdc at T [Ω]: ρ(T)·N·lN/A_Cu.
    const double rdcPerRho = d.turns * Value(core.ln) * 1e-3 / (winding.copperArea * 1e-6);
    const auto excess = [&](double t) -> std::optional<double> {
        double pv = 0, pCore = 0;
        if (!coreLoss(t, pv, pCore))
            return std::nullopt;
        const double rdc = CopperResistivityAt(t) * rdcPerRho;
        const double pCopper =
            rdc * (req.idc * req.idc + (req.ripple > 0 ? AcPerDcAt(winding, core, d.turns, context.current, t).first : 0.0));
        return req.tAmbient + rth * (pCore + pCopper) - t;
    };
    const double upper = material.tc > 0 ? material.tc : UnknownUpperTemperature;
    const TBalance found = LowestBalance(req.tAmbient, upper, excess);
    if (!found.known) {
        d.refusal = TChokeRefusal::NoLossData;
        return d;
    }
    const std::optional<double> balance = found.t;
    d.t = balance ? *balance : upper;
    d.rise = d.t - req.tAmbient;
    double pv = 0, pCore = 0;
    coreLoss(d.t, pv, pCore);
    // The copper loss at the reached temperature, every harmonic on its Rac there (read from the table).
    TCopper copper;
    copper.rdc = CopperResistivityAt(d.t) * rdcPerRho;
    const std::pair<double, double> ac = AcPerDcAt(winding, core, d.turns, context.current, d.t);
    copper.pdc = req.idc * req.idc * copper.rdc;
    copper.pac = req.ripple > 0 ? ac.first * copper.rdc : 0.0;
    copper.rac = ac.second * copper.rdc;
    d.pv = pv;
    d.pCore = pCore;
    d.pCopper = copper.P();
    d.pTotal = pCore + copper.P();
    d.rdc = copper.rdc;
    d.rac = copper.rac;
    d.racEffective = req.ripple > 0 ? copper.pac / (req.ripple * req.ripple / 12.0) : copper.rac;
    d.bs = BsAt(material.data, d.t);
    d.saturationMargin = d.bs > 0 ? (d.bs - d.bPeak) / d.bs * 100.0 : -100.0;
    d.score = req.wVolume * d.volume / 1000.0 + req.wLoss * d.pTotal + req.wRise * d.rise;
    if (d.deltaB > 0) {
        d.extrapolation = ChokeExtrapolationFlags(d.deltaB / 2.0, d.t, material.loss.Range());
    }

    if (!balance)
        d.refusal = TChokeRefusal::ThermalRunaway;
    else if (d.extrapolation != 0)
        d.refusal = TChokeRefusal::Extrapolated;
    else if (d.rise > req.dTMax)
        d.refusal = TChokeRefusal::TemperatureRise;
    else if (!(d.saturationMargin >= req.minMargin))
        d.refusal = TChokeRefusal::Saturation;
    return d;
}

// The processors this process may run on (its affinity mask on Linux): more threads than those only hold more
// lists in memory and take turns.
unsigned UsableProcessors()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

TAdviceContext AdviceContext(const TChokeCatalogue& catalogue, const TChokeRequirements& req)
{
    return {catalogue, req, WindingWires(catalogue), CurrentOf(req), CopperResistivityAt(req.tAmbient + req.dTMax)};
}

bool LessLoss(const TChokeDesign& a, const TChokeDesign& b)
{
    if (a.pTotal != b.pTotal)
        return a.pTotal < b.pTotal;
    if (a.volume != b.volume)
        return a.volume < b.volume;
    return std::make_pair(a.core, a.material) < std::make_pair(b.core, b.material);
}

// The lowest-loss feasible design per core, the candidates of the Pareto front, reduced to the front.
std::vector<TChokeDesign> ParetoFront(std::vector<TChokeDesign> candidates)
{
    std::sort(candidates.begin(), candidates.end(), [](const TChokeDesign& a, const TChokeDesign& b) {
        return a.volume != b.volume ? a.volume < b.volume : LessLoss(a, b);
    });
    std::vector<TChokeDesign> front;
    for (const TChokeDesign& d : candidates)
        if (front.empty() || d.pTotal < front.back().pTotal)
            front.push_back(d);
    return front;
}

} // namespace

QString ChokeRefusalText(TChokeRefusal refusal)
{
    switch (refusal) {
    case TChokeRefusal::None:
        break;
    case TChokeRefusal::CoreData:
        return QStringLiteral("Incomplete core data (Ae, le or Ve)");
    case TChokeRefusal::NoThermalResistance:
        return QStringLiteral("No thermal resistance for this core");
    case TChokeRefusal::NoBobbin:
        return QStringLiteral("No coil former data (An, lN or coil height)");
    case TChokeRefusal::NoOperatingPoint:
        return QStringLiteral("No operating point: the core cannot store the energy of L at Idc");
    case TChokeRefusal::NegativeGap:
        return QStringLiteral("No gap keeps the permitted drop of µrev");
    case TChokeRefusal::RingNeedsGap:
        return QStringLiteral("Ring core: ungapped it cannot give L within the permitted drop of µrev");
    case TChokeRefusal::WindingDoesNotFit:
        return QStringLiteral("The turns do not fit the coil former within the copper fill");
    case TChokeRefusal::CurrentDensity:
        return QStringLiteral("Current density above the limit in every winding that fits");
    case TChokeRefusal::NoLossData:
        return QStringLiteral("No loss data at this frequency");
    case TChokeRefusal::ThermalRunaway:
        return QStringLiteral("Thermal runaway: no temperature balance below the Curie temperature");
    case TChokeRefusal::Extrapolated:
        return QStringLiteral("Core loss extrapolated beyond the measured data");
    case TChokeRefusal::TemperatureRise:
        return QStringLiteral("Temperature rise above the permitted one");
    case TChokeRefusal::Saturation:
        return QStringLiteral("Saturation: the margin of Bpeak to Bs is below the permitted one");
    }
    return QString();
}

QString ChokeRefusalKey(TChokeRefusal refusal)
{
    static const char* const keys[ChokeRefusalCount] = {
        "ok",          "core-data",     "no-rth",   "no-bobbin",      "no-operating-point", "negative-gap",
        "ring-gap",    "fill",          "current-density", "no-loss-data", "runaway",      "extrapolated",
        "temperature", "saturation"};
    const int i = int(refusal);
    return i >= 0 && i < ChokeRefusalCount ? QString::fromLatin1(keys[i]) : QString();
}

unsigned ChokeExtrapolationFlags(double bPeak, double t, const TCoreLossTable::TRange& range)
{
    return (bPeak < range.bMin * (1 - 1e-9) ? ceBBelow : 0u) | (bPeak > range.bMax * (1 + 1e-9) ? ceBAbove : 0u) |
           (t < range.tMin ? ceTBelow : 0u) | (t > range.tMax ? ceTAbove : 0u);
}

QString ChokeExtrapolationText(unsigned flags, double bPeak, double t, const TCoreLossTable::TRange& range)
{
    QStringList parts;
    const auto n = [](double x) { return QString::number(x, 'g', 3); };
    if (flags & ceBBelow)
        parts << QStringLiteral("ΔB/2 %1 mT below the measured %2 mT").arg(n(bPeak), n(range.bMin));
    if (flags & ceBAbove)
        parts << QStringLiteral("ΔB/2 %1 mT above the measured %2 mT").arg(n(bPeak), n(range.bMax));
    if (flags & ceTBelow)
        parts << QStringLiteral("T %1 °C below the measured %2 °C").arg(n(t), n(range.tMin));
    if (flags & ceTAbove)
        parts << QStringLiteral("T %1 °C above the measured %2 °C").arg(n(t), n(range.tMax));
    return parts.join(QStringLiteral("; "));
}

QString ChokeWindingKindText(TChokeWindingKind kind)
{
    switch (kind) {
    case TChokeWindingKind::Round:
        return QStringLiteral("round");
    case TChokeWindingKind::Litz:
        return QStringLiteral("litz");
    case TChokeWindingKind::Foil:
        return QStringLiteral("foil");
    }
    return QString();
}

std::vector<double> RippleHarmonics(double ripple, double duty, int count)
{
    std::vector<double> rms(size_t(std::max(0, count)), 0.0);
    if (!(ripple > 0) || !(duty > 0 && duty < 1))
        return rms;
    constexpr double Pi = std::numbers::pi;
    for (int n = 1; n <= count; ++n)
        rms[size_t(n - 1)] = ripple * std::fabs(std::sin(Pi * n * duty)) / (Pi * Pi * n * n * duty * (1 - duty)) /
                             std::numbers::sqrt2;
    return rms;
}

bool ChokeRankedBefore(const TChokeDesign& a, const TChokeDesign& b, TChokeObjective objective)
{
    const auto tie = [&] {
        if (a.volume != b.volume)
            return a.volume < b.volume;
        if (a.pTotal != b.pTotal)
            return a.pTotal < b.pTotal;
        return std::make_pair(a.core, a.material) < std::make_pair(b.core, b.material);
    };
    switch (objective) {
    case TChokeObjective::Volume:
        return tie();
    case TChokeObjective::Loss:
        return a.pTotal != b.pTotal ? a.pTotal < b.pTotal : tie();
    case TChokeObjective::Rise:
        return a.rise != b.rise ? a.rise < b.rise : tie();
    case TChokeObjective::Weighted:
        return a.score != b.score ? a.score < b.score : tie();
    }
    return tie();
}

QString ChokeRequirementsRefusal(const TChokeRequirements& req)
{
    if (!(req.l > 0))
        return QStringLiteral("The required inductance L must be above 0 mH.");
    if (!(req.f > 0))
        return QStringLiteral("The switching frequency f must be above 0 kHz.");
    if (req.idc < 0 || req.ripple < 0)
        return QStringLiteral("The currents Idc and ΔI must not be negative.");
    if (!(req.dTMax > 0))
        return QStringLiteral("The permitted temperature rise ΔTmax must be above 0 K.");
    if (!(req.dmurev > 0 && req.dmurev < 100))
        return QStringLiteral("The permitted drop dµrev must lie between 0 and 100 %.");
    if (!(req.duty > 0 && req.duty < 1))
        return QStringLiteral("The duty cycle D must lie between 0 and 1.");
    if (!(req.minMargin >= 0 && req.minMargin < 100))
        return QStringLiteral("The saturation margin must lie from 0 to below 100 %.");
    if (!(req.maxFill > 0 && req.maxFill <= 100))
        return QStringLiteral("The copper fill must lie above 0 and at most 100 %.");
    if (!(req.maxJ > 0))
        return QStringLiteral("The current density limit must be above 0 A/mm².");
    if ((req.windingKinds & ckAll) == 0)
        return QStringLiteral("At least one winding kind must be allowed.");
    if (req.maxStrands < 1 || req.maxStrands > 16)
        return QStringLiteral("The wires in parallel must be a whole number from 1 to 16.");
    if (!(req.wVolume >= 0 && req.wLoss >= 0 && req.wRise >= 0) || req.wVolume + req.wLoss + req.wRise <= 0)
        return QStringLiteral("The weights must not be negative, and one must be above 0.");
    return QString();
}

QString CoreShapeOf(const QString& coreName)
{
    int i = 0;
    while (i < coreName.size() && coreName[i].isLetter())
        ++i;
    return coreName.left(i).toUpper();
}

QString ChokeCoreText(const TCoreData& core)
{
    QString text = core.name;
    if (core.lowProfile == 1)
        text += QStringLiteral(" low profile");
    if (core.withHole == 1)
        text += QStringLiteral(" with hole");
    return text;
}

bool ChokeCoreAdmitted(const TCoreData& core, const TChokeRequirements& req)
{
    if (req.maxVolume > 0 && Value(core.ve) > req.maxVolume)
        return false;
    if (req.shapes.isEmpty())
        return true;
    const QString shape = CoreShapeOf(core.name);
    for (const QString& s : req.shapes)
        if (s.trimmed().compare(shape, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ChokeMaterialAdmitted(const TChokeMaterial& material, const TChokeRequirements& req)
{
    if (material.data.valid != 1)
        return false;
    if (!req.materials.isEmpty()) {
        bool named = false;
        for (const QString& name : req.materials)
            named = named || name.trimmed().compare(material.data.name, Qt::CaseInsensitive) == 0;
        if (!named)
            return false;
    }
    return material.data.mua >= 1 && !material.mua0.empty() && !material.loss.Empty();
}

TChokeDesign DesignChoke(const TChokeCatalogue& catalogue, int core, int material, const TChokeRequirements& req)
{
    const TMaterialSolver solver = MakeSolver(catalogue.materials[size_t(material)], req);
    return DesignWith(AdviceContext(catalogue, req), core, material, solver);
}

TChokeAdvice AdviseChokes(const TChokeCatalogue& catalogue, const TChokeRequirements& req, TChokeProgress* progress)
{
    std::vector<int> cores, materials;
    for (size_t i = 0; i < catalogue.cores.size(); ++i)
        if (ChokeCoreAdmitted(catalogue.cores[i], req))
            cores.push_back(int(i));
    for (size_t i = 0; i < catalogue.materials.size(); ++i)
        if (ChokeMaterialAdmitted(catalogue.materials[i], req))
            materials.push_back(int(i));
    // Cores by volume: the energy balance depends on the core through Ve only, so cores next to each other in
    // this order look up the same part of each material's operating-point table.
    std::stable_sort(cores.begin(), cores.end(), [&catalogue](int a, int b) {
        return Value(catalogue.cores[size_t(a)].ve) < Value(catalogue.cores[size_t(b)].ve);
    });
    TAdviceContext context = AdviceContext(catalogue, req);
    context.ringCore.resize(catalogue.cores.size());
    for (size_t i = 0; i < catalogue.cores.size(); ++i)
        context.ringCore[i] = CoreShapeOf(catalogue.cores[i].name) == QStringLiteral("R");
    context.kFactorMaterial.resize(catalogue.materials.size());
    for (size_t i = 0; i < catalogue.materials.size(); ++i)
        context.kFactorMaterial[i] = KFactorMaterials.contains(catalogue.materials[i].data.name, Qt::CaseSensitive);
    const auto ranked = [objective = req.objective](const TChokeDesign& a, const TChokeDesign& b) {
        return ChokeRankedBefore(a, b, objective);
    };
    if (progress)
        progress->total = (long long)(cores.size() + 1) * (long long)materials.size();

    const unsigned threadCount = UsableProcessors();
    std::vector<TMaterialSolver> solvers(materials.size());
    std::atomic<size_t> next{0};
    const auto cancelled = [progress] { return progress && progress->cancel.load(std::memory_order_relaxed); };
    // Every thread starts its share with clean vector registers: a thread started from one whose wide
    // registers were left in use (see ClearUpperVectorState) would run the designs several times slower.
    const auto runOnAll = [threadCount](const auto& work) {
        const auto cleanWork = [&work] {
            ClearUpperVectorState();
            work();
        };
        std::vector<std::thread> threads;
        for (unsigned i = 1; i < threadCount; ++i)
            threads.emplace_back(cleanWork);
        cleanWork();
        for (std::thread& t : threads)
            t.join();
    };

    // The operating-point table of each material, built once.
    runOnAll([&] {
        for (size_t i; (i = next++) < materials.size() && !cancelled();) {
            solvers[i] = MakeSolver(catalogue.materials[size_t(materials[i])], req);
            if (progress)
                progress->done++;
        }
    });

    const size_t limit = size_t(std::max(1, req.listLimit));
    const auto inCatalogueOrder = [](const TChokeDesign& a, const TChokeDesign& b) {
        return std::make_pair(a.core, a.material) < std::make_pair(b.core, b.material);
    };
    // A list of the first `limit` designs by `less`: once it holds a quarter more it keeps the first `limit`,
    // and from then on a design after the last one kept cannot enter it.
    struct TKept {
        std::vector<TChokeDesign> list;
        std::optional<TChokeDesign> last;
    };
    const auto keep = [limit](TKept& kept, const TChokeDesign& d, const auto& less) {
        if (kept.last && less(*kept.last, d))
            return;
        // Grown to its trimming length at once rather than doubled past it: a list per thread and kind.
        if (kept.list.size() == kept.list.capacity() && kept.list.size() >= limit / 2)
            kept.list.reserve(limit + limit / 4 + 1);
        kept.list.push_back(d);
        if (kept.list.size() > limit + limit / 4) {
            const auto nth = kept.list.begin() + std::ptrdiff_t(limit - 1);
            std::nth_element(kept.list.begin(), nth, kept.list.end(), less);
            kept.list.resize(limit);
            kept.last = kept.list.back();
        }
    };
    struct TShare {
        TKept feasible, refused;
        std::vector<TChokeDesign> bestPerCore;
        long long feasibleCount = 0, refusedCount = 0;
        long long refusedBy[ChokeRefusalCount] = {};
    };
    std::vector<TShare> shares(threadCount);
    std::atomic<unsigned> shareIndex{0};
    // Cores in blocks, and within a block material by material: a material's operating-point table and loss
    // data then stay in the processor's cache over the block's cores instead of being fetched for every core.
    constexpr size_t BlockSize = 32;
    const size_t blockCount = (cores.size() + BlockSize - 1) / BlockSize;
    next = 0;
    runOnAll([&] {
        TShare& share = shares[shareIndex++];
        std::vector<std::optional<TChokeDesign>> best(BlockSize);
        std::vector<TWindingsByTurns> windings(BlockSize);
        for (size_t block; (block = next++) < blockCount && !cancelled();) {
            const size_t from = block * BlockSize, to = std::min(cores.size(), from + BlockSize);
            for (size_t c = from; c < to; ++c) {
                best[c - from].reset();
                windings[c - from].clear();
            }
            for (size_t m = 0; m < materials.size(); ++m) {
                // The block's cores by volume cross the material's energy balance at neighbouring grid points.
                TBiasSolveHint hint;
                for (size_t c = from; c < to; ++c) {
                    TChokeDesign d =
                        DesignWith(context, cores[c], materials[m], solvers[m], &windings[c - from], &hint);
                    if (d.Feasible()) {
                        share.feasibleCount++;
                        if (!best[c - from] || LessLoss(d, *best[c - from]))
                            best[c - from] = d;
                        keep(share.feasible, d, ranked);
                    } else {
                        share.refusedCount++;
                        share.refusedBy[int(d.refusal)]++;
                        keep(share.refused, d, inCatalogueOrder);
                    }
                }
            }
            for (size_t c = from; c < to; ++c)
                if (best[c - from])
                    share.bestPerCore.push_back(*best[c - from]);
            if (progress)
                progress->done += (long long)((to - from) * materials.size());
        }
    });

    TChokeAdvice advice;
    advice.cancelled = cancelled();
    std::vector<TChokeDesign> refused, candidates;
    // Each thread's lists cut to the first `limit` (which hold the first `limit` of them all) and moved over one
    // by one, each freed once moved: on many processor cores copies of every list at once took tens of MB.
    const auto firstOf = [limit](std::vector<TChokeDesign>& list, const auto& less) {
        if (list.size() > limit) {
            std::nth_element(list.begin(), list.begin() + std::ptrdiff_t(limit - 1), list.end(), less);
            list.resize(limit);
        }
    };
    const auto moveOver = [](std::vector<TChokeDesign>& to, std::vector<TChokeDesign>& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        std::vector<TChokeDesign>().swap(from);
    };
    size_t feasibleKept = 0, refusedKept = 0, candidatesKept = 0;
    for (TShare& share : shares) {
        firstOf(share.feasible.list, ranked);
        firstOf(share.refused.list, inCatalogueOrder);
        feasibleKept += share.feasible.list.size();
        refusedKept += share.refused.list.size();
        candidatesKept += share.bestPerCore.size();
    }
    advice.designs.reserve(feasibleKept);
    refused.reserve(refusedKept);
    candidates.reserve(candidatesKept);
    for (TShare& share : shares) {
        moveOver(advice.designs, share.feasible.list);
        moveOver(refused, share.refused.list);
        moveOver(candidates, share.bestPerCore);
        advice.feasibleCount += share.feasibleCount;
        advice.refusedCount += share.refusedCount;
        for (int i = 0; i < ChokeRefusalCount; ++i)
            advice.refusedBy[i] += share.refusedBy[i];
    }
    std::sort(advice.designs.begin(), advice.designs.end(), ranked);
    if (advice.designs.size() > limit)
        advice.designs.resize(limit);
    advice.feasibleListed = advice.designs.size();
    // Refused designs in the catalogue's order, as far as the list goes.
    std::sort(refused.begin(), refused.end(), inCatalogueOrder);
    if (refused.size() > limit)
        refused.resize(limit);
    advice.designs.insert(advice.designs.end(), refused.begin(), refused.end());
    advice.designs.shrink_to_fit(); // the advice is kept on the page: without the room of every thread's list
    advice.pareto = ParetoFront(std::move(candidates));
    return advice;
}

const std::vector<TChokeColumn>& ChokeColumns()
{
    static const std::vector<TChokeColumn> columns = {
        {QStringLiteral("rank"), 0},          {QStringLiteral("core"), -1},
        {QStringLiteral("material"), -1},     {QStringLiteral("result"), -1},
        {QStringLiteral("N"), 0},             {QStringLiteral("s [mm]"), 3},
        {QStringLiteral("s fringe [mm]"), 3}, {QStringLiteral("AL [nH]"), 0},
        {QStringLiteral("winding"), -1},      {QStringLiteral("d [mm]"), 3},
        {QStringLiteral("strands"), 0},       {QStringLiteral("layers"), 0},
        {QStringLiteral("fill [%]"), 1},      {QStringLiteral("J [A/mm2]"), 2},
        {QStringLiteral("Rdc [mOhm]"), 2},    {QStringLiteral("Rac [mOhm]"), 2},
        {QStringLiteral("dB [mT]"), 1},       {QStringLiteral("Bpeak [mT]"), 1},
        {QStringLiteral("Bs [mT]"), 1},       {QStringLiteral("margin [%]"), 1},
        {QStringLiteral("Pv [kW/m3]"), 1},    {QStringLiteral("Pcore [W]"), 3},
        {QStringLiteral("Pcu [W]"), 3},       {QStringLiteral("Ptotal [W]"), 3},
        {QStringLiteral("T [degC]"), 1},      {QStringLiteral("dT [K]"), 1},
        {QStringLiteral("Ve [cm3]"), 3},      {QStringLiteral("note"), -1},
    };
    return columns;
}

TChokeCell ChokeCell(const TChokeCatalogue& catalogue, const TChokeDesign& d, int rank, size_t column)
{
    const std::vector<TChokeColumn>& columns = ChokeColumns();
    if (column >= columns.size())
        return {};
    const auto number = [&](bool known, double value) -> TChokeCell {
        if (!known || !std::isfinite(value))
            return {};
        return {FloatToDotStr(RoundHalfEven(value, columns[column].decimals)), value};
    };
    const auto text = [](const QString& t) { return TChokeCell{t, std::nullopt}; };
    const bool bias = d.HasBiasDesign() || d.refusal == TChokeRefusal::RingNeedsGap;
    switch (column) {
    case 0: return number(rank > 0, rank);
    case 1: return text(ChokeCoreText(catalogue.cores[size_t(d.core)]));
    case 2: return text(catalogue.materials[size_t(d.material)].data.name);
    case 3: return text(d.Feasible() ? QStringLiteral("ok") : ChokeRefusalText(d.refusal));
    case 4: return number(bias, d.Feasible() || d.HasWinding() ? d.turns : d.n);
    case 5: return number(bias, d.s);
    case 6: return number(bias && d.sFringe > 0, d.sFringe);
    case 7: return number(bias, d.al);
    case 8: return text(d.HasWinding() ? ChokeWindingKindText(d.kind) : QString());
    case 9: return number(d.HasWinding(), d.conductor);
    case 10: return number(d.HasWinding(), d.strands);
    case 11: return number(d.HasWinding(), d.layers);
    case 12: return number(d.HasWinding(), d.fill);
    case 13: return number(d.HasWinding(), d.j);
    case 14: return number(d.HasLosses(), d.rdc * 1000);
    case 15: return number(d.HasLosses(), d.rac * 1000);
    case 16: return number(d.HasWinding(), d.deltaB);
    case 17: return number(d.HasWinding(), d.bPeak);
    case 18: return number(d.HasLosses(), d.bs);
    case 19: return number(d.HasLosses(), d.saturationMargin);
    case 20: return number(d.HasLosses(), d.pv);
    case 21: return number(d.HasLosses(), d.pCore);
    case 22: return number(d.HasLosses(), d.pCopper);
    case 23: return number(d.HasLosses(), d.pTotal);
    case 24: return number(d.HasLosses(), d.t);
    case 25: return number(d.HasLosses(), d.rise);
    case 26: return number(true, d.volume / 1000.0);
    case 27:
        return text(d.extrapolation ? ChokeExtrapolationText(d.extrapolation, d.deltaB / 2, d.t,
                                                            catalogue.materials[size_t(d.material)].loss.Range())
                                    : QString());
    }
    return {};
}
