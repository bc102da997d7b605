// corvana-calc ptrans: the transmissible power of a converter transformer.
#include "cli/PtransCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "design/PtransDesign.h"

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

TCalcResult RunPtrans(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clWithThermalResistance, true);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithTemperatureRise);
    SelectCore(r, core);
    SelectMaterial(r, material);
    TPtransInputs p;
    p.k = ConverterCoefficient(in.Choice("converter"));
    p.ae = RowValue(core.calc, &TCoreData::ae);
    p.le = RowValue(core.calc, &TCoreData::le);
    p.an = RowValue(core.calc, &TCoreData::an);
    p.ln = RowValue(core.calc, &TCoreData::ln);
    if (!PtransCoreDataValid(p))
        throw ECalcRefusal(InvalidCoreMessage);
    p.pv = Value(material.pv);
    if (p.pv == 0)
        throw ECalcRefusal("the material states no power loss density to scale");
    const double halfRise = Value(material.dt) / 2;
    p.fref = Value(material.f);
    p.bref = Value(material.b);
    p.bs = Value(material.bs25);
    p.f = in.Number("f");
    p.rth = in.Given("Rth") ? in.Number("Rth") : Value(core.head->rth);
    p.dtFe = in.Given("dTFe") ? in.Number("dTFe") : halfRise;
    p.dtCu = in.Given("dTCu") ? in.Number("dTCu") : halfRise;
    p.fcu = in.Number("fCu");
    p.racRdc = in.Number("RacRdc");
    // The page marks these fields and stops while one of them is 0.
    if (p.rth == 0 || p.f == 0 || p.fcu == 0)
        throw ECalcRefusal("Rth, f and fCu must not be 0");
    const TPtransResult result = TransmissiblePower(p);
    r.values.push_back({"dB", "mT", result.dB, PtransShownValue(result.dB), {}});
    Add(r, "J", "A/mm\xC2\xB2", result.j, 1);
    r.values.push_back({"P", "W", result.p, PtransShownValue(result.p), {}});
    return r;
}

} // namespace

TCommandInfo PtransCommand(const std::vector<TOptionInfo>& coreOptions)
{
    return {"ptrans", "transmissible power of a converter transformer",
            "Ptrans tab: flux density sweep, current density and transmissible power for the admissible "
            "temperature rises of ferrite and winding. Cores with a thermal resistance, materials with a "
            "temperature rise.",
            Join(coreOptions, {MaterialOption(),
                               Choice("converter", {"push-pull", "single-ended", "flyback"}, "converter type"),
                               Quantity("f", K::Frequency, "25kHz", "operating frequency"),
                               Quantity("Rth", K::ThermalResistance, "", "thermal resistance (default: the core's Rth)"),
                               Quantity("dTCu", K::TemperatureRise, "", "temperature rise of the winding (default: half the material's dT)"),
                               Quantity("dTFe", K::TemperatureRise, "", "temperature rise of the ferrite (default: half the material's dT)"),
                               Quantity("fCu", K::Number, "0.4", "copper space factor"),
                               Quantity("RacRdc", K::Number, "1", "AC-resistance factor of the winding")}),
            true, false, RunPtrans};
}
