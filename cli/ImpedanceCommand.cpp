// corvana-calc impedance: the impedance of N turns on a ring core over frequency.
#include "cli/ImpedanceCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "data/CatalogueReads.h"
#include "design/ImpedanceCurve.h"
#include <cmath>

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

TCalcResult RunImpedance(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clRing);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    if (Value(material.mui) == 0)
        throw ECalcRefusal(NoDataMessage);
    TImpedanceWinding winding;
    winding.ae = RowValue(core.calc, &TCoreData::ae);
    winding.le = RowValue(core.calc, &TCoreData::le);
    if (winding.ae == 0 || winding.le == 0)
        throw ECalcRefusal(InvalidCoreMessage);
    winding.turns = in.Number("N");
    if (winding.turns < 1 || winding.turns > 100000 || winding.turns != std::floor(winding.turns))
        throw ECalcUsage("--N must be a whole number of turns from 1 to 100000");
    const std::vector<TComplexPermeabilityRow> rows = ComplexPermeability(session.Dm(), material.id);
    if (in.Given("f")) {
        double z = 0;
        if (!ImpedanceAt(rows, winding, in.Number("f"), z))
            throw ECalcRefusal("f lies outside the measured frequency range");
        Add(r, "Z", "\xCE\xA9", z, 2);
    }
    const TImpedanceCurve curve = ImpedanceCurve(rows, winding);
    TResultCurve c{Std(material.name + "_" + core.head->name) + "_N=" + std::to_string(int(winding.turns)), "f",
                   "kHz", "Z", "\xCE\xA9", {}};
    for (const TImpedancePoint& p : curve.points)
        c.points.push_back({p.f, p.z});
    r.curves.push_back(std::move(c));
    return r;
}

} // namespace

TCommandInfo ImpedanceCommand(const std::vector<TOptionInfo>& coreOptions)
{
    return {"impedance", "impedance of N turns on a ring core over frequency",
            "Impedance tab: |Z| of N turns from the measured complex permeability, at f and as a curve.",
            Join(coreOptions, {MaterialOption(), Quantity("N", K::Number, "1", "number of turns (1 to 100000)"),
                               Quantity("f", K::Frequency, "", "frequency of the point")}),
            true, true, RunImpedance};
}
