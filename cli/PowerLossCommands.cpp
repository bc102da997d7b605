// corvana-calc pv, perf-factor and steinmetz: the power loss tab's loss density, performance factor and
// Steinmetz coefficients.
#include "cli/PowerLossCommands.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "data/CvnQuery.h"
#include "data/PowerLossData.h"
#include "design/InputRange.h"
#include "design/MaterialCurveMath.h"
#include "design/PvPoint.h"
#include "design/ReadoutDesign.h"
#include <QLocale>
#include <cmath>

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

// The catalogue's display text of a number: its shortest decimal form.
std::string ShortText(double value) { return Std(ShortestDecimalText(value, QLocale::c())); }

// A stored value as the material page displays it: a number in its shortest form, other text as stored.
std::string DisplayText(const QString& stored)
{
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? ShortText(value == 0.0 ? 0.0 : value) : Std(stored.trimmed());
}

TCalcResult RunPv(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithLossData);
    SelectMaterial(r, material);
    TDm& dm = session.Dm();
    const bool perMass = in.Flag("per-mass");
    const char* const unit = perMass ? "mW/g" : "kW/m\xC2\xB3";
    const int over = in.Choice("over");
    if (in.Given("over")) {
        // The measured curve through the two fixed operating values.
        const TPvCurveAxis axes[] = {TPvCurveAxis::pcaTemperature, TPvCurveAxis::pcaFrequency,
                                     TPvCurveAxis::pcaFluxDensity};
        const double first = over == 1 ? in.Number("B") : in.Number("f");
        const double second = over == 0 ? in.Number("B") : in.Number("T");
        const TCurve measured = PvCurve(dm, material.id, axes[over], first, second);
        if (measured.empty())
            throw ECalcRefusal(NoDataMessage);
        static const char* const xNames[] = {"T", "f", "B"};
        static const char* const xUnits[] = {"\xC2\xB0" "C", "kHz", "mT"};
        // The legend of the page: the material and the two fixed operating values with their units.
        static const char* const firstUnits[] = {" kHz", " mT", " kHz"};
        static const char* const secondUnits[] = {" mT", " \xC2\xB0" "C", " \xC2\xB0" "C"};
        const std::string title = Std(material.name) + ", " + ShortText(first) + firstUnits[over] + ", " +
                                  ShortText(second) + secondUnits[over];
        TResultCurve c{title, xNames[over], xUnits[over], "Pv", unit, {}};
        for (const TCurvePoint& p : measured) {
            const double y = perMass ? LossPerMass(p.y, Value(material.density)) : p.y;
            if (y > 0)
                c.points.push_back({p.x, y});
        }
        r.curves.push_back(std::move(c));
        return r;
    }
    // One operating point; the catalogue holds whole-number operating points.
    const double f = RoundHalfEven(in.Number("f"), 0);
    const double t = RoundHalfEven(in.Number("T"), 0);
    const double b = RoundHalfEven(in.Number("B"), 0);
    // Measured, or between the measured points around (f, B, T), as the page computes it.
    const TPvPointResult point = PvAtPoint(PvMeasuredRows(dm, material.id), f, b, t);
    if (!point.found)
        throw ECalcRefusal(Std(point.message));
    double value = point.pv;
    if (perMass) {
        if (Value(material.density) == 0)
            throw ECalcRefusal(Std(NoDensityRefusal(material.name)));
        value = LossPerMass(value, Value(material.density));
    }
    AddSignificant(r, "Pv", unit, value, 2);
    return r;
}

// The performance factor f·B of the power-loss tab: the frequency times the flux density at which the material's
// fitted loss e^C · B^X reaches a loss level, at a point and over frequency. The catalogue holds whole-number
// operating points: f, the level and T are rounded as on the page (halves to even).
TCalcResult RunPerfFactor(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithLossData);
    SelectMaterial(r, material);
    TDm& dm = session.Dm();
    const double level = RoundHalfEven(in.Number("Pv"), 0);
    const double t = RoundHalfEven(in.Number("T"), 0);
    if (in.Given("f")) {
        const std::optional<double> value =
            PerformanceFactorAt(dm, material.id, RoundHalfEven(in.Number("f"), 0), level, t);
        if (!value)
            throw ECalcRefusal(NoDataMessage);
        // A fit whose exponent is 0 gives no flux density; the page then finds no value either.
        if (*value == 0.0)
            throw ECalcRefusal(
                Std(PerformanceFactorRefusal(material.name, RoundHalfEven(in.Number("f"), 0), level, t)));
        AddSignificant(r, "fB", "kHz*mT", *value, 2);
    }
    const std::optional<TCurve> curve = PerformanceFactorOverFrequency(dm, material.id, level, t);
    if (!curve)
        throw ECalcRefusal(NoDataMessage);
    const std::string title = Std(material.name) + ", " + ShortText(level) + " kW/m\xC2\xB3, " + ShortText(t) +
                              " \xC2\xB0" "C";
    r.curves.push_back(CurveOf(title, "f", "kHz", "fB", "kHz*mT", *curve));
    return r;
}

TCalcResult RunSteinmetz(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithLossData);
    SelectMaterial(r, material);
    const int over = in.Choice("over");
    const TPvCurveAxis axes[] = {TPvCurveAxis::pcaTemperature, TPvCurveAxis::pcaFrequency,
                                 TPvCurveAxis::pcaFluxDensity};
    const auto text = [&](const char* name) {
        return in.Given(name) ? FloatToDotStr(in.Number(name)) : QString();
    };
    // Over T the operating point is f and B, over f it is T (and B when given), over B it is f and T.
    const QString f = over == 1 ? QString() : text("f");
    const QString b = over == 2 ? QString() : text("B");
    const QString t = over == 0 ? QString() : text("T");
    TDm& dm = session.Dm();
    TCvnQuery* query = dm.fdqrySteinmetz;
    TQueryCloser closer{query};
    try {
        OpenSteinmetzCoefficients(dm, material.id, axes[over], f, b, t);
    } catch (const ECvnError&) {
        throw ECalcRefusal(NoDataMessage);
    }
    static const char* const firstTitles[] = {"T [\xC2\xB0" "C]", "f [kHz]", "B [mT]"};
    TResultTable table{{firstTitles[over], "Pvsin [kW/m3]", "\xCE\xB1 [-]", "\xCE\xB2 [-]"}, {}};
    for (query->First(); !query->Eof(); query->Next()) {
        std::vector<std::string> row;
        for (int c = 0; c < 4; ++c)
            row.push_back(DisplayText(query->Field(c).AsString()));
        table.rows.push_back(std::move(row));
    }
    if (table.rows.empty())
        throw ECalcRefusal(NoDataMessage);
    r.table = std::move(table);
    return r;
}

} // namespace

TCommandInfo PvCommand()
{
    return {"pv", "power loss density: a point or a measured curve",
            "Power loss tab: Pv at f, B and T (measured, or between the measured points: log-log in f and B, "
            "linear in T); with --over the "
            "measured curve over T (at f and B), f (at B and T) or B (at f and T). The performance factor: "
            "perf-factor.",
            {MaterialOption(), Quantity("f", K::Frequency, "100kHz", "frequency"),
             Quantity("B", K::FluxDensity, "200mT", "flux density"),
             Quantity("T", K::Temperature, "100C", "temperature"),
             Choice("over", {"T", "f", "B"}, "the curve's x axis (a curve instead of a point)"),
             Flag("per-mass", "loss per mass [mW/g] instead of per volume")},
            true, true, RunPv};
}

TCommandInfo PerfFactorCommand()
{
    return {"perf-factor", "performance factor f*B over frequency at a loss level",
            "Performance factor view of the power loss tab: f*Bmax, the frequency times the flux density at "
            "which the loss fitted over B reaches the level Pv, at f and as the curve over the fitted "
            "frequencies at T. f, Pv and T are taken as whole numbers (halves to even), as on the page.",
            {MaterialOption(), Quantity("Pv", K::LossDensity, "", "loss level (required), e.g. 300kW/m3"),
             Quantity("T", K::Temperature, "100C", "temperature"),
             Quantity("f", K::Frequency, "", "frequency of the point")},
            true, true, RunPerfFactor};
}

TCommandInfo SteinmetzCommand()
{
    return {"steinmetz", "Steinmetz coefficients of a material",
            "Steinmetz view of the power loss tab: Pv_sin, alpha and beta over T (at f and B), over f (at T, "
            "and B when given) or over B (at f and T).",
            {MaterialOption(), Choice("over", {"T", "f", "B"}, "the table's first column"),
             Quantity("f", K::Frequency, "", "frequency"), Quantity("B", K::FluxDensity, "", "flux density"),
             Quantity("T", K::Temperature, "", "temperature")},
            true, false, RunSteinmetz};
}
