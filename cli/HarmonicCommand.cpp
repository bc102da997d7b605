// corvana-calc harmonic: the third-harmonic attenuation of a small-signal transformer.
#include "cli/HarmonicCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "data/CatalogueReads.h"
#include "design/HarmonicDesign.h"
#include "design/WireDesign.h"
#include <QLocale>

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

void AddUnrounded(TCalcResult& r, std::string name, std::string unit, double value)
{
    r.values.push_back({std::move(name), std::move(unit), value, std::nullopt, {}});
}

TCalcResult RunHarmonic(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    const double an = RowValue(core.calc, &TCoreData::an);
    const double ln = RowValue(core.calc, &TCoreData::ln);

    // The two input modes of the tab: winding data (N1:N2, L1, R1, R2, fCu) or turns and wires (AL, N1, N2,
    // d1, d2); the attenuation then follows from the fields as each mode leaves them.
    const auto refuse = [](THarmDesignStatus status) {
        switch (status) {
        case THarmDesignStatus::hdsOk:
            return;
        case THarmDesignStatus::hdsNoBobbin:
            throw ECalcRefusal(Std(NoBobbinText()));
        case THarmDesignStatus::hdsFCuOutOfRange:
            throw ECalcRefusal("fCu out of range (0.25 - 0.75). Please check your design!");
        default:
            throw ECalcRefusal("Value must be greater than zero!");
        }
    };
    TThirdHarmonicInputs h;
    if (in.Choice("mode") == 0) {
        THarmWindingInputs w;
        w.n1 = in.Number("n1");
        w.n2 = in.Number("n2");
        w.l1 = in.Number("L1");
        w.r1 = in.Number("R1");
        w.r2 = in.Number("R2");
        w.fCu = in.Number("fCu");
        w.an = an;
        w.ln = ln;
        const THarmWindingDesign design = ComputeWindingDesign(w);
        refuse(design.status);
        AddUnrounded(r, "N1", "", design.n1);
        AddUnrounded(r, "N2", "", design.n2);
        Add(r, "AL", "nH", design.al, 0);
        AddText(r, "d1", "mm", design.d1,
                Std(QLocale::c().toString(design.d1, 'f', 2)) + Std(WireGaugeAbove(session.Dm(), design.d1)));
        AddText(r, "d2", "mm", design.d2,
                Std(QLocale::c().toString(design.d2, 'f', 2)) + Std(WireGaugeAbove(session.Dm(), design.d2)));
        h.r1 = w.r1;
        h.r2 = w.r2;
        h.fCu = w.fCu;
        h.l1 = w.l1;
        h.n1 = design.n1;
        h.n2 = design.n2;
    } else {
        if (an == 0 || ln == 0)
            throw ECalcRefusal(Std(NoBobbinText()));
        THarmTurnsInputs t;
        t.al = in.Number("AL");
        t.n1 = in.Number("N1");
        t.n2 = in.Number("N2");
        t.d1 = in.Number("d1");
        t.d2 = in.Number("d2");
        t.an = an;
        t.ln = ln;
        const THarmTurnsDesign design = ComputeTurnsDesign(t);
        refuse(design.status);
        Add(r, "n1", "", design.ratioN1, 2);
        Add(r, "n2", "", design.ratioN2, 2);
        const auto shown = [&r](const char* name, const char* unit, double value, int above, int below) {
            r.values.push_back({name, unit, value, HarmonicShownValue(value, above, below), {}});
            return HarmonicShownValue(value, above, below);
        };
        // The attenuation reads the fields as shown.
        h.r1 = shown("R1", "\xCE\xA9", design.r1, 1, 3);
        h.r2 = shown("R2", "\xCE\xA9", design.r2, 1, 3);
        h.fCu = shown("fCu", "", design.fCu, 2, 4);
        h.l1 = shown("L1", "mH", design.l1, 1, 4);
        h.n1 = t.n1;
        h.n2 = t.n2;
    }

    h.rs = in.Number("Rs");
    h.rl = in.Number("Rl");
    h.f = in.Number("f");
    h.u = in.Number("U");
    h.ae = RowValue(core.calc, &TCoreData::ae);
    h.le = RowValue(core.calc, &TCoreData::le);
    h.cdf = RowValue(core.calc, &TCoreData::cdf);
    if (h.ae == 0 || h.le == 0)
        throw ECalcRefusal(InvalidCoreMessage);
    if (h.cdf == 0)
        throw ECalcRefusal("No core distortion factor defined for this core shape!");
    const double temperature = in.Number("T");
    TDm& dm = session.Dm();
    h.muT = dm.GetMuiT(material.id, temperature);
    h.mu25 = dm.GetMuiT(material.id, 25);
    h.etaB = HysteresisConstantAt(dm, material.id, temperature);
    const TThirdHarmonicResult result = ComputeThirdHarmonic(h);
    if (result.valid)
        Add(r, "k3c", "dB", result.k3c, 0);
    return r;
}

} // namespace

TCommandInfo HarmonicCommand(const std::vector<TOptionInfo>& coreOptions)
{
    return {"harmonic", "third-harmonic attenuation of a small-signal transformer",
            "Harmonic distortion tab: from the winding data the turns, AL and wires, or from the turns and wires "
            "the ratio, resistances, filling factor and L1; then the attenuation k3c of the third harmonic in "
            "the circuit.",
            Join(coreOptions, {MaterialOption(),
                               Choice("mode", {"winding", "turns"},
                                      "input: winding data (--n1 --n2 --L1 --R1 --R2 --fCu) or turns and wires "
                                      "(--AL --N1 --N2 --d1 --d2)"),
                               Quantity("n1", K::Number, "1", "turn ratio N1:N2, primary side"),
                               Quantity("n2", K::Number, "1", "turn ratio N1:N2, secondary side"),
                               Quantity("L1", K::Inductance, "1mH", "primary inductance at 25 degC"),
                               Quantity("R1", K::Resistance, "1Ohm", "primary resistance"),
                               Quantity("R2", K::Resistance, "1Ohm", "secondary resistance"),
                               Quantity("fCu", K::Number, "0.5", "copper filling factor"),
                               Quantity("AL", K::AlValue, "1nH", "AL value at 25 degC (turns mode)"),
                               Quantity("N1", K::Number, "1", "primary turns (turns mode)"),
                               Quantity("N2", K::Number, "1", "secondary turns (turns mode)"),
                               Quantity("d1", K::Length, "", "primary wire diameter (turns mode)"),
                               Quantity("d2", K::Length, "", "secondary wire diameter (turns mode)"),
                               Quantity("f", K::Frequency, "1kHz", "frequency"),
                               Quantity("U", K::Number, "1", "voltage [V rms]"),
                               Quantity("Rs", K::Resistance, "1Ohm", "source resistance"),
                               Quantity("Rl", K::Resistance, "1Ohm", "load resistance"),
                               Quantity("T", K::Temperature, "25C", "temperature")}),
            true, false, RunHarmonic};
}
