// corvana-calc hysteresis, mui, mua and complex: the material page's measured curves and their read-outs
// at a point.
#include "cli/MaterialCurveCommands.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "compute/MagneticFormulas.h"
#include "data/CatalogueReads.h"
#include "design/InputRange.h"
#include "design/MaterialCurveMath.h"

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

TCalcResult RunMui(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectMaterial(r, material);
    const TCurve curve = session.Dm().MuiTCurve(material.id);
    if (curve.empty())
        throw ECalcRefusal(NoDataMessage);
    if (in.Given("T")) {
        const double t = in.Number("T");
        if (const QString notMeasured = MuiNotMeasuredText(curve, t, material.name); !notMeasured.isEmpty())
            throw ECalcRefusal(Std(notMeasured));
        AddSignificant(r, "mui", "", session.Dm().GetMuiT(material.id, t));
    }
    r.curves.push_back(CurveOf(Std(material.name), "T", "\xC2\xB0" "C", "mui", "", curve));
    return r;
}

// A material curve's title as the page's legend shows it: "QA1, 25 °C".
std::string AtTemperatureTitle(const TMaterialData& material, int temperature)
{
    return Std(material.name) + ", " + std::to_string(temperature) + " \xC2\xB0" "C";
}

TCalcResult RunHysteresis(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectMaterial(r, material);
    const int temperature = in.Choice("T") == 0 ? 25 : 100;
    r.selection.push_back({"T", std::to_string(temperature) + " \xC2\xB0" "C"});
    // The loop's points in their stored order (from +H through -H and back), as the page draws them; a material
    // without a loop at this temperature has an empty one, as on the page, which shows no message for it.
    r.curves.push_back(CurveOf(AtTemperatureTitle(material, temperature), "H", "A/m", "B", "mT",
                               session.Dm().HysteresisLoop(material.id, temperature)));
    return r;
}

TCalcResult RunMua(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithAmplitudeCurves);
    SelectMaterial(r, material);
    const int temperature = in.Choice("T") == 0 ? 25 : 100;
    r.selection.push_back({"T", std::to_string(temperature) + " \xC2\xB0" "C"});
    TDm& dm = session.Dm();
    const bool overH = in.Given("H");
    if (overH && in.Given("B"))
        throw ECalcUsage("give either --B or --H");
    // The page checks the typed value's range before it looks anything up.
    const double typed = overH ? in.Number("H") : (in.Given("B") ? in.Number("B") : 0.0);
    const TCurve curve = overH ? dm.MuaHCurve(material.id, temperature) : dm.MuaBCurve(material.id, temperature);
    if (curve.empty())
        throw ECalcRefusal(NoDataMessage);
    if (overH) {
        const double h = typed;
        const double mua = dm.GetMuaH(material.id, temperature, h);
        const double b = FluxFromField(h, mua);
        if (!(b > 0))
            throw ECalcRefusal(Std(AmplitudePointRefusal(true, h, curve, material.name, temperature)));
        AddSignificant(r, "mua", "", mua);
        AddSignificant(r, "B", "mT", b, 1);
    } else if (in.Given("B")) {
        TMuaBSetCloser closer(dm);
        const double b = typed;
        const double mua = dm.FasterGetMuaB(material.id, temperature, b, true);
        bool ok = false;
        const double h = FieldFromFlux(b, mua, ok);
        if (!ok)
            throw ECalcRefusal(Std(AmplitudePointRefusal(false, b, curve, material.name, temperature)));
        AddSignificant(r, "mua", "", mua);
        AddSignificant(r, "H", "A/m", h, 3);
    }
    r.curves.push_back(CurveOf(AtTemperatureTitle(material, temperature), overH ? "H" : "B",
                               overH ? "A/m" : "mT", "mua", "", curve));
    return r;
}

const std::vector<std::string> ComplexQuantities = {"mus'", "mus''", "tand/mui", "mup'", "mup''", "Z", "gp"};
// The page's legend suffixes of the seven quantities.
const char* const ComplexSuffixes[] = {" \xC2\xB5'", " \xC2\xB5''", " tan \xCE\xB4/\xC2\xB5i", " \xC2\xB5p'",
                                       " \xC2\xB5p''", " Z_N", " gp"};

TCalcResult RunComplex(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectMaterial(r, material);
    const double mui = Value(material.mui);
    if (mui <= 0)
        throw ECalcRefusal(NoDataMessage);
    const int index = in.Choice("quantity");
    const auto quantity = static_cast<TComplexQuantity>(index);
    const std::vector<TComplexPermeabilityRow> rows = ComplexPermeabilityCurve(session.Dm(), material.id);
    if (rows.empty())
        throw ECalcRefusal(NoDataMessage);
    const auto valueOf = [&](const TComplexPermeabilityRow& row) {
        return ComplexParameterValue(quantity, row.f, row.muReal, row.muImag, mui);
    };
    static const char* const units[] = {"", "", "", "", "", "\xCE\xA9/mm", "ps"};
    if (in.Given("f")) {
        const double x = in.Number("f");
        bool found = false;
        for (size_t i = 1; i < rows.size() && !found; ++i)
            if (rows[i - 1].f <= x && x <= rows[i].f) {
                AddSignificant(r, ComplexQuantities[size_t(index)], units[index],
                             InterpolateLinear({rows[i - 1].f, valueOf(rows[i - 1])}, {rows[i].f, valueOf(rows[i])}, x));
                found = true;
            }
        if (!found)
            throw ECalcRefusal("f lies outside the measured frequency range");
    }
    TResultCurve c{Std(material.name) + ComplexSuffixes[index], "f", "kHz",
                   ComplexQuantities[size_t(index)], units[index], {}};
    for (const TComplexPermeabilityRow& row : rows)
        if (const double v = valueOf(row); v > 0)
            c.points.push_back({row.f, v});
    r.curves.push_back(std::move(c));
    return r;
}

} // namespace

TCommandInfo HysteresisCommand()
{
    return {"hysteresis", "the measured static hysteresis loop B(H)",
            "Hysteresis tab: the material's measured loop at 25 or 100 degC, point by point in the measured "
            "order (from +H through -H and back); empty when the catalogue holds no loop there.",
            {MaterialOption(), Choice("T", {"25", "100"}, "temperature in degC: 25 or 100")}, false, true,
            RunHysteresis};
}

TCommandInfo MuiCommand()
{
    return {"mui", "initial permeability over temperature",
            "Initial permeability tab: mui at T between the measured points, and the measured curve.",
            {MaterialOption(), Quantity("T", K::Temperature, "", "temperature of the point")}, true, true,
            RunMui};
}

TCommandInfo MuaCommand()
{
    return {"mua", "amplitude permeability over B or H",
            "Amplitude permeability tab: mua and H at B (or mua and B at H), and the measured curve.",
            {MaterialOption(), Choice("T", {"25", "100"}, "temperature in degC: 25 or 100"),
             Quantity("B", K::FluxDensity, "", "flux density of the point"),
             Quantity("H", K::FieldStrength, "", "field strength of the point (curve over H)")},
            true, true, RunMua};
}

TCommandInfo ComplexCommand()
{
    return {"complex", "complex permeability quantities over frequency",
            "Complex permeability tab: one of mus', mus'', tand/mui, mup', mup'', Z (Ohm/mm), gp (ps) at f "
            "and over frequency.",
            {MaterialOption(), Choice("quantity", ComplexQuantities, "the quantity"),
             Quantity("f", K::Frequency, "", "frequency of the point")},
            true, true, RunComplex};
}
