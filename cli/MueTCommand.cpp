// corvana-calc mue-t: the effective permeability of a gapped core over temperature.
#include "cli/MueTCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "design/MueTemperatureCurve.h"
#include <QPointF>
#include <QVector>

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

TCalcResult RunMueT(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    TDm& dm = session.Dm();
    const qint64 id = material.id;
    const auto muiAt = [&dm, id](double t) { return dm.GetMuiT(id, t); };
    const double le = RowValue(core.calc, &TCoreData::le);

    const TMueAtTemperature mue25 = MueAt25(le, in.Number("s"), muiAt);
    if (!mue25.validCore)
        throw ECalcRefusal(InvalidCoreMessage);
    Add(r, "mue25", "", mue25.mue, 1);

    TMueTemperatureInput curveIn;
    curveIn.le = le;
    curveIn.s = in.Number("s");
    curveIn.relative = in.Flag("relative");
    curveIn.t1 = in.Number("T1");
    const auto measured = [&dm, id] {
        QVector<QPointF> points;
        for (const TCurvePoint& p : dm.MuiTCurve(id))
            points.append(QPointF(p.x, p.y));
        return points;
    };
    const TMueTemperatureCurve curve = MueTemperatureCurve(curveIn, muiAt, measured);
    if (curve.status == TMueCurveStatus::InvalidCore)
        throw ECalcRefusal(InvalidCoreMessage);
    if (curve.status == TMueCurveStatus::NoData)
        throw ECalcRefusal(NoDataMessage);
    if (curve.status == TMueCurveStatus::NoReferenceValue)
        throw ECalcRefusal(Std(MueReferenceRefusalText(measured(), curveIn.t1, material.name)));
    TResultCurve c{Std(material.name), "T", "\xC2\xB0" "C", curveIn.relative ? "dmue" : "mue",
                   curveIn.relative ? "%" : "", {}};
    for (const QPointF& p : curve.points)
        c.points.push_back({p.x(), p.y()});
    r.curves.push_back(std::move(c));
    return r;
}

} // namespace

TCommandInfo MueTCommand(const std::vector<TOptionInfo>& coreOptions)
{
    return {"mue-t", "effective permeability of a gapped core over temperature",
            "mue(T) tab: mue of the gapped core at 25 degC and the curve mue(T) over the material's measured "
            "initial permeability (or its change against T1 with --relative).",
            Join(coreOptions, {MaterialOption(), Quantity("s", K::Length, "0", "air gap"),
                               Flag("relative", "the relative change against mue(T1) in %"),
                               Quantity("T1", K::Temperature, "25C", "reference temperature of --relative")}),
            true, true, RunMueT};
}
