#include "forms/FieldTips.h"
#include "forms/RadioGroup.h"
#include <QHash>
#include <QRadioButton>
#include <QWidget>

namespace {
struct TFieldTip {
    const char* key;
    const char* tip;
};

// Units as on screen: mm, mm², nH, mH, kHz, mT, A/m, °C, K, kW/m³.
const TFieldTip FieldTipTable[] = {
    // Core page: the selection strip.
    {"dblkcbbCore", "Core shape of every calculation on this page: effective parameters Ae, le, Ve from the catalogue"},
    {"dblkcbbMaterial", "Ferrite material of every calculation on this page"},
    {"cbLowProfile", "Low-profile variant of the chosen core (E core with a plate, or a flatter set): other le, Ae and Ve"},
    {"cbWithHole", "Variant of the chosen core with a centre hole: a smaller Ae and Ve"},
    {"rgTemperature", "Working temperature of the calculation: the material data (Bs, µa) are taken at 25 °C or 100 °C"},
    {"nmbrbxTurns", "Number of turns N of the winding [-]"},
    {"seCoreCnt", "Number n of cores stacked side by side: Ae, Amin and Ve become n times larger, le stays"},

    // Al value.
    {"rgAlInput1", "What you type: the AL value (gives the air gap) or the air gap s (gives the AL value)"},
    {"rgAlInput1/0", "Type AL [nH]; the tab gives the air gap s [mm] of an ideal gap"},
    {"rgAlInput1/1", "Type the air gap s [mm]; the tab gives AL [nH] of an ideal gap"},
    {"neAl1", "Input of the ideal-gap group: AL value [nH per turn²] or air gap s [mm], as the Input choice says"},
    {"nesAl1", "Result of the ideal-gap group: air gap s [mm] or AL value [nH], without fringe flux"},
    {"nemueAl", "Effective permeability µe [-] of the gapped core: 1/µe = (1 − s/le)/µi + s/le"},
    {"rgAlInput3", "What you type with the turns: the AL value (gives L) or the inductance L (gives AL)"},
    {"rgAlInput3/0", "Type AL [nH] and N; the tab gives L [mH] = AL·N²"},
    {"rgAlInput3/1", "Type L [mH] and N; the tab gives AL [nH] = L/N²"},
    {"neAlL", "Input: AL value [nH per turn²] or inductance L [mH], as the Input choice says"},
    {"neLN", "Number of turns N [-]"},
    {"neLL", "Result: inductance L [mH] or AL value [nH], as the Input choice says"},
    {"nemueL", "Effective permeability µe [-] = AL·le/(µ0·Ae)"},
    {"rgAlInput2", "What you type: the AL value (gives the air gap) or the air gap s (gives AL), by the core's K-factors"},
    {"rgAlInput2/0", "Type AL [nH]; the tab gives the air gap s [mm] = (AL/K1)^(1/K2)"},
    {"rgAlInput2/1", "Type the air gap s [mm] (within the core's fitted range, at most 0.1 to 3.5 mm); the tab gives AL [nH] = K1·s^K2"},
    {"neAlFringeFlux", "Input of the fringe-flux group: AL [nH] or air gap s [mm] (the core's fitted range), E cores in QA1 and QA2"},
    {"nesFringeFlux", "Result with fringe flux: air gap s [mm] or AL [nH] from AL = K1·s^K2"},
    {"neMueFringeFlux", "Effective permeability µe [-] = AL·le/(µ0·Ae) of the gapped core with fringe flux"},

    // µe vs. T.
    {"neUes", "Air gap s [mm] of the core (total gap in the magnetic path); 0 for an ungapped core"},
    {"neMue25", "Effective permeability µe [-] of the gapped core at 25 °C"},
    {"rbUeT", "Draw the effective permeability µe [-] over temperature"},
    {"rbUeTT", "Draw the relative change (µe(T) − µe(T1))/µe(T) [%] over temperature: the drift of the inductance"},
    {"neUeTemp", "Reference temperature T1 [°C] of the relative change"},

    // Transmissible power.
    {"nePRth", "Thermal resistance Rth [K/W] of the core with winding: temperature rise per watt of loss"},
    {"nePFreq", "Operating frequency f [kHz] of the converter"},
    {"rgPConverterType", "Converter type: its coefficient k scales the power (push-pull 1, single-ended 0.71, flyback 0.62)"},
    {"rgPConverterType/0", "Push-pull converter: k = 1, the flux swings in both directions"},
    {"rgPConverterType/1", "Single-ended (forward) converter: k = 0.71"},
    {"rgPConverterType/2", "Flyback converter: k = 0.62"},
    {"nePTfCu", "Copper space factor fCu [-]: the share of the winding cross-section An filled by copper (0.2 to 0.6)"},
    {"neRacRdc", "AC resistance factor Rac/Rdc [-] of the winding at the operating frequency; 0 or 1: no skin or proximity effect"},
    {"dbedtTmax", "Largest temperature rise dTmax [K] the material is meant for in a power transformer (catalogue)"},
    {"nePTCu", "Admissible temperature rise of the winding by its copper loss dTCu [K]"},
    {"nePTFe", "Admissible temperature rise of the core by its ferrite loss dTFe [K]"},
    {"nePdB", "Result: total flux density swing dB [mT] (peak to peak) that the core loss admits, at most Bs"},
    {"nePS", "Result: current density J [A/mm²] in the copper that the winding temperature rise admits"},
    {"nePTrans", "Result: transmissible power Ptrans [W] = k·dB·f·Ae·An·fCu·J"},

    // DC bias.
    {"neBiasL", "Required inductance L [mH] at the DC current Idc"},
    {"neBiasIdc", "DC current Idc [A] through the winding"},
    {"neBiasDmurev", "Permitted drop dµrev [%] of the reversible permeability at Idc against µe without current"},
    {"neBiasS", "Result: air gap s [mm] that keeps the drop of µrev at dµrev"},
    {"neBiasAl", "Result: AL value [nH] of the gapped core without DC current"},
    {"neBiasN", "Result: number of turns N [-] that gives L"},
    {"neBiasMue", "Result: effective permeability µe [-] of the gapped core without DC current"},
    {"edtBiasD", "Result: the thickest catalogue wire [mm] (AWG) whose N turns fit the winding cross-section An"},
    {"neBiasLIdc", "Result: reversible inductance L(Idc) [mH] at the DC current, from the operating point"},
    {"neBiasBIdc", "Result: flux density B(Idc) [mT] in the ferrite at the DC current, from the operating point"},
    {"neBiasBs", "Result: saturation flux density Bs [mT] of the material at the chosen temperature"},
    {"neBiasJ", "Result: current density J [A/mm²] = Idc/(π·d²/4) in the wire d; above 5 A/mm² a warning"},
    {"neBiasSFringe", "Result: air gap sf [mm] with fringe flux: where the K-factor AL equals the design's AL"},
    {"neBiasRipple", "Ripple current ΔI [A] peak to peak, triangular; empty: no ripple loss"},
    {"neBiasDuty", "Duty cycle D [-]: the share of the period the ripple current rises (0 < D < 1)"},
    {"neBiasFreq", "Switching frequency f [kHz] of the ripple"},
    {"neBiasDeltaB", "Result: ripple flux density ΔB [mT] peak to peak = L(Idc)·ΔI/(N·Ae)"},
    {"neBiasBPeak", "Result: peak flux density B(Idc) + ΔB/2 [mT]; at or above Bs a warning"},
    {"neBiasPv", "Result: core loss density Pv [kW/m³] of the triangular ripple by the iGSE at D, within the measured loss data"},
    {"neBiasPcore", "Result: core loss Pcore [W] = Pv·Ve"},
    {"neBiasPlotAl", "AL value [nH] of the curve to draw (Enter draws it)"},
    {"neBiasPlotN", "Number of turns N [-] of the curve to draw"},
    {"neBiasPlotL", "Inductance L [mH] = AL·N² of the curve to draw"},
    {"rgBiasXAxis", "Quantity of the x axis: DC field strength Hdc [A/m] or DC current Idc [A]"},
    {"rgBiasXAxis/0", "x axis: DC field strength Hdc [A/m] in the core"},
    {"rgBiasXAxis/1", "x axis: DC current Idc [A] = Hdc·le/N"},
    {"rgBiasYAxis", "Quantity of the y axis of the bias curve"},
    {"rgBiasYAxis/0", "y axis: reversible permeability µrev [-] of the gapped core"},
    {"rgBiasYAxis/1", "y axis: reversible inductance Lrev [mH] = L·µrev/µe"},
    {"rgBiasYAxis/2", "y axis: stored energy Lrev·Idc²/2 [mJ]"},
    {"rgBiasYAxis/3", "y axis: roll-off µrev/µe [%]"},

    // Harmonic distortion.
    {"neccFreq", "Frequency f [kHz] of the fundamental"},
    {"neccRs", "Internal resistance R_S [Ω] of the source driving the primary"},
    {"neccVolt", "Primary voltage U [V rms] of the fundamental"},
    {"neccRl", "Load resistance R_L [Ω] on the secondary"},
    {"cbccTemp", "Working temperature T [°C]: gives the hysteresis material constant ηB(T) and µi(T)"},
    {"neccK3C", "Result: third-harmonic attenuation k3c [dB] = 20·log10(U3/U1); more negative is better"},
    {"cbInput1", "Design the winding from the turn ratio, L1 and the winding resistances"},
    {"neInput1N1", "Turn ratio N1:N2, primary side [-]"},
    {"neInput1N2", "Turn ratio N1:N2, secondary side [-]"},
    {"neInput1L1", "Primary inductance L1 [mH] at 25 °C"},
    {"neInput1R1", "Primary winding resistance R1 [Ω]"},
    {"neInput1R2", "Secondary winding resistance R2 [Ω]"},
    {"neInput1fCu", "Copper filling factor fCu [-] of the winding cross-section An (0.25 to 0.75)"},
    {"cbInput2", "Design from the AL value, the numbers of turns and the wire diameters"},
    {"neInput2Al", "AL value [nH] of the core at 25 °C"},
    {"neInput2N1", "Number of primary turns N1 [-]"},
    {"neInput2N2", "Number of secondary turns N2 [-]"},
    {"cbInput2D1", "Copper diameter d1 [mm] of the primary wire (AWG size)"},
    {"cbInput2D2", "Copper diameter d2 [mm] of the secondary wire (AWG size)"},

    // Wire calculation.
    {"neLayer", "Number of layers m [-] of the winding"},
    {"neNTotal", "Total number of turns N [-] on the bobbin"},
    {"neFw", "Result: window fill factor fw [%] = N·π·d²/(4·fCu·An); above 100 % the winding does not fit"},
    {"edtWireD", "Result: the thickest catalogue wire [mm] (AWG) whose N/m turns side by side fit the coil height"},
    {"neRdc", "Result: DC resistance Rdc [Ω] of the winding at T_w: ρ(T_w)·N·lN/A_Cu"},
    {"cbWindingKind", "Winding: solid round wire (the thickest catalogue wire that fits), litz wire or copper foil"},
    {"cbLitzCatalogue", "Litz wire of the catalogue: strands × strand diameter (bundle diameter); fills the three fields"},
    {"cbFoilCatalogue", "Foil thickness of the catalogue; fills t"},
    {"neStrandD", "Litz wire: copper diameter d_s [mm] of one strand"},
    {"neStrands", "Litz wire: number of strands n [-]"},
    {"neBundleD", "Litz wire: outer diameter D [mm] of the bundle"},
    {"nePacking", "Result: packing n·d_s²/D² [%], the copper share of the bundle"},
    {"neFoilT", "Foil: copper thickness t [mm]; one turn per layer"},
    {"neFoilB", "Foil: width b [mm] along the coil; empty: the coil height"},
    {"neFoilIns", "Foil: insulating film t_ins [mm] between turns"},
    {"neWindingT", "Winding temperature T_w [°C]: copper resistivity ρ20·(1 + 0.00393·(T_w − 20)) (IEC 60028)"},
    {"neIrms", "RMS winding current I_rms [A], DC part included; empty: no loss"},
    {"neIdc", "DC part I_dc [A] of the winding current"},
    {"nePCu", "Result: copper loss P_Cu [W] = I_dc²·Rdc + (I_rms² − I_dc²)·Rac"},
    {"neJ", "Result: current density J [A/mm²] = I_rms / A_Cu"},
    {"neWireFreq", "Frequency f [kHz] for the AC resistance"},
    {"neDP", "Result: skin depth δ [mm] of copper at f: √(ρ/(π·f·µ0))"},
    {"neRac", "Result: AC resistance Rac [Ω] = Rdc · Dowell's factor at f (round wire: square conductor and porosity)"},

    // Non-sinusoidal core loss density.
    {"cbSinConverter", "Converter wave form of the flux: sinusoidal, push-pull, flyback (continuous or not), resonant switch"},
    {"cbSinFreq", "Operating (switching) frequency f [kHz], from the measured loss grid"},
    {"cbSinFluxDen", "Flux density amplitude B [mT], from the measured loss grid"},
    {"cbSinTemperature", "Core temperature T [°C], from the measured loss grid"},
    {"neSinDelta", "Duty cycle δ [-]: the share of the period during which the voltage drives the flux up"},
    {"neSinCicle", "Extinction cycle x [-] of the discontinuous flyback: the share of the period until the flux is back at 0 (δ < x < 1)"},
    {"neSinEqFreq", "Result: ratio r [-] of the equivalent sine frequency to the operating frequency"},
    {"neSinCoreLossConv", "Result: ratio r^(x−1) [-] of the converter's loss density to the loss with a sinusoidal flux"},
    {"neSinCoreLoss", "Result: core loss density of the converter Pv [kW/m³]"},
    {"neSinCorePv", "Measured loss density with a sinusoidal flux Pv sine [kW/m³] at f, B and T"},
    {"rgSinParameter", "Quantity of the x axis of the loss curve: f [kHz], B [mT] or T [°C]"},

    // Impedance.
    {"edtZFreq", "Frequency f [kHz] at which to read the impedance"},
    {"edtZ", "Result: impedance |Z| [Ω] of N turns at f, interpolated between measured points"},

    // Material page.
    {"cbMaterial", "Ferrite material whose characteristics the tab shows"},
    {"rgParam", "Quantity drawn from the complex permeability"},
    {"rgParam/0", "µs' [-]: real part of the series permeability (inductance)"},
    {"rgParam/1", "µs'' [-]: imaginary part of the series permeability (loss)"},
    {"rgParam/2", "Relative loss factor tan δ/µi [10⁻⁶] = µs''/(µs'·µi)"},
    {"rgParam/3", "µp' [-]: real part of the parallel permeability, |µ|²/µs'"},
    {"rgParam/4", "µp'' [-]: imaginary part of the parallel permeability, |µ|²/µs''"},
    {"rgParam/5", "Impedance per turn² and unit of le/Ae, Z_N [Ω/mm] = 2π·f·µ0·|µ|"},
    {"rgParam/6", "gp [ps] = 10⁹·µs''/(f·|µ|²)"},
    {"neHystB", "Flux density B [mT] under the mouse on the loop"},
    {"neHystH", "Field strength H [A/m] under the mouse on the loop"},
    {"neuiT", "Temperature T [°C] at which to read µi"},
    {"neuiui", "Initial permeability µi [-] at T, interpolated between measured points"},
    {"rbT", "x axis: temperature T [°C]; the list values are the curves' parameters"},
    {"rbf", "x axis: frequency f [kHz]"},
    {"rbB", "x axis: flux density amplitude B [mT]"},
    {"rbPlv", "y axis: loss per volume Pv [kW/m³]"},
    {"rbPlm", "y axis: loss per mass [mW/g] = Pv/density"},
    {"rbPerFact", "y axis: performance factor f·B [kHz·mT] at the chosen loss density"},
    {"lstFreq", "First parameter of the curves, by the x axis: frequency f [kHz], flux density B [mT] or, for the "
                "performance factor, the loss density [kW/m³]"},
    {"lstB", "Second parameter of the curves, by the x axis: flux density B [mT] or temperature T [°C]"},
    {"nePvT", "Temperature T [°C] of the operating point"},
    {"nePvf", "Frequency f [kHz] of the operating point"},
    {"nePvB", "Flux density amplitude B [mT] of the operating point"},
    {"nePvPv", "Result: loss density at the operating point [kW/m³], or the value read under the mouse"},
    {"cbPvReader", "Show the values under the mouse in the operating-point fields"},
    {"rgUaXaxis", "x axis of the amplitude permeability: flux density B [mT] or field strength H [A/m]"},
    {"rgUaXaxis/0", "x axis: peak flux density B [mT]"},
    {"rgUaXaxis/1", "x axis: peak field strength H [A/m]"},
    {"neMuaB", "Peak flux density B [mT] (or field strength H [A/m], by the x axis) at which to read µa"},
    {"neuaua", "Amplitude permeability µa [-] = B/(µ0·H) at the point"},
    {"neuaH", "Peak field strength H [A/m] (or flux density B [mT]) at the point"},
    {"neuiFreq", "Frequency f [kHz] at which to read the chosen quantity"},
    {"neuiRes", "The chosen quantity at f, interpolated between measured points"},
    // Loss of a wave form (material page).
    {"rbWaveCatalogue", "Loss from the chosen material's catalogue Steinmetz coefficients (iGSE; no DC-bias data)"},
    {"rbWaveModel", "Loss from the loaded loss-model file (fitted by corvana-calc fit-loss to measured rows)"},
    {"cbWaveShape", "Flux wave form over one period: triangle, sine, trapezoid, typed points or an imported CSV"},
    {"neWaveF", "Fundamental frequency f [kHz] of the wave form"},
    {"neWaveB", "Peak flux density B̂ [mT] of the AC part (half the peak-to-peak swing)"},
    {"neWaveDuty", "Triangle: share D [-] of the period during which the flux rises"},
    {"neWaveT1", "Trapezoid: end of the rise t1/T [-]"},
    {"neWaveT2", "Trapezoid: start of the fall t2/T [-]"},
    {"neWaveT3", "Trapezoid: end of the fall t3/T [-]; flat from there to the end of the period"},
    {"edWavePoints", "Points t/T:B with B in mT, from t/T = 0 to 1, separated by semicolons"},
    {"cbWaveQuantity", "What the imported rows' values are: B [T], a winding current [A] or a winding voltage [V]"},
    {"neWaveL", "Imported current: inductance L [mH] of the winding (B = L·i/(N·Ae))"},
    {"neWaveN", "Number of turns N of the winding (imported current or voltage; DC bias from Idc)"},
    {"neWaveAe", "Imported current or voltage: effective cross-section Ae [mm²] of the core"},
    {"cbWaveBias", "DC bias given as the field strength Hdc, or as a DC current Idc through N turns on le"},
    {"neWaveHdc", "DC bias field strength Hdc [A/m]"},
    {"neWaveIdc", "DC current Idc [A] of the winding (Hdc = N·Idc/le)"},
    {"neWaveLe", "Effective magnetic path length le [mm] of the core"},
    {"neWaveTemp", "Core temperature T [°C]"},
    {"cbWaveOver", "The loss chart's x axis: frequency at the wave form's peak, or the peak at its frequency"},
};

const QHash<QString, QString>& TipsByKey()
{
    static const QHash<QString, QString> tips = [] {
        QHash<QString, QString> h;
        for (const TFieldTip& t : FieldTipTable)
            h.insert(QString::fromLatin1(t.key), QString::fromUtf8(t.tip));
        return h;
    }();
    return tips;
}

void SetTip(QWidget* w, const QString& tip)
{
    w->setToolTip(tip);
    w->setStatusTip(tip);
}
} // namespace

QString FieldTip(const QString& key) { return TipsByKey().value(key); }

int ApplyFieldTips(QWidget* root)
{
    if (!root)
        return 0;
    int count = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        const QString tip = FieldTip(name);
        if (tip.isEmpty())
            continue;
        SetTip(w, tip);
        ++count;
        if (auto* group = qobject_cast<TRadioGroup*>(w)) {
            for (int i = 0; i < group->Count(); ++i) {
                const QString item = FieldTip(name + QLatin1Char('/') + QString::number(i));
                SetTip(group->Button(i), item.isEmpty() ? tip : item);
                ++count;
            }
        }
    }
    return count;
}
