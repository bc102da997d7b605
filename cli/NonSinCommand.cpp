// corvana-calc nonsin: the core loss density of a converter wave form (non-sinusoidal flux).
#include "cli/NonSinCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "compute/ComputingUnit.h"
#include "compute/NumberText.h"
#include "data/CatalogueReads.h"
#include "design/NonSinusoidalLoss.h"
#include <QStringList>

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

// A list entry typed as a number: the entry's text when the list holds it.
QString ListEntry(const TInputValues& in, const std::string& name, const QStringList& entries)
{
    const QString text = FloatToDotStr(in.Number(name));
    if (!entries.contains(text))
        throw ECalcUsage("--" + name + " must be one of " + Std(entries.join(", ")) + " (not \"" + in.Text(name) + "\")");
    return text;
}

const QStringList SinFrequencies = {"50", "100", "200", "300", "500", "700"};
const QStringList SinFluxDensities = {"25", "50", "100", "141", "200", "300"};
const QStringList SinTemperatures = {"25", "40", "60", "80", "100", "120"};

TCalcResult RunNonSin(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlNonSinusoidal);
    SelectMaterial(r, material);
    const int converter = CvnConstants.ConverterTable[size_t(in.Choice("converter"))].id;
    const double delta = in.Number("duty");
    const double extinction = in.Number("extinction");
    const bool extinctionShown = converter == cnvDiscontinuousFlyback;
    const TDutyCycleCheck check = CheckDutyCycle(converter, delta, extinctionShown ? extinction : 0.0, extinctionShown);
    if (check != TDutyCycleCheck::dccOk)
        throw ECalcRefusal(Std(DutyCycleCheckText(check)));
    const QString t = ListEntry(in, "T", SinTemperatures);
    const QString b = ListEntry(in, "B", SinFluxDensities);
    const QString f = ListEntry(in, "f", SinFrequencies);
    bool defined = false;
    const double ratioR = EquivalentFrequencyRatio(converter, delta, extinction, defined);
    if (!defined)
        throw ECalcRefusal("this wave form has no equivalent sine frequency at this duty cycle");
    Add(r, "r", "", ratioR, 2);
    // The loss ratio uses the frequency ratio as its field shows it.
    const double rShown = RoundHalfEven(ratioR, 2);
    TDm& dm = session.Dm();
    const double exponent = LossExponent(dm, material.id, b, t);
    const double ratio = ConverterLossRatio(rShown, exponent);
    Add(r, "loss-ratio", "", ratio, 2);
    const double pvSine = SineLossDensity(dm, material.id, b, f, t);
    Add(r, "Pv", "kW/m\xC2\xB3", ConverterLossDensity(ratio, pvSine), 1);
    Add(r, "Pv-sine", "kW/m\xC2\xB3", pvSine, 2);

    std::vector<TLossSample> samples;
    const int over = in.Choice("over");
    if (over == 0) {
        for (const TCurvePoint& p : SineLossOverFrequency(dm, material.id, b, t))
            samples.push_back({p.x, exponent, p.y});
    } else if (over == 1) {
        for (const QString& bi : SinFluxDensities)
            samples.push_back({ParseDecimal(bi), LossExponent(dm, material.id, bi, t),
                               SineLossDensity(dm, material.id, bi, f, t)});
    } else {
        for (const QString& ti : SinTemperatures)
            samples.push_back({ParseDecimal(ti), LossExponent(dm, material.id, b, ti),
                               SineLossDensity(dm, material.id, b, f, ti)});
    }
    static const char* const xNames[] = {"f", "B", "T"};
    static const char* const xUnits[] = {"kHz", "mT", "\xC2\xB0" "C"};
    TResultCurve c{Std(material.name), xNames[over], xUnits[over], "Pv", "kW/m\xC2\xB3", {}};
    for (const TLossCurvePoint& p : ConverterLossCurve(rShown, samples))
        c.points.push_back({p.x, p.y});
    r.curves.push_back(std::move(c));
    return r;
}

} // namespace

TCommandInfo NonSinCommand()
{
    std::vector<std::string> converters;
    for (const char* name : {"sinusoidal", "push-pull", "cont-flyback", "discont-flyback", "zcs", "zvs"})
        converters.push_back(name);
    return {"nonsin", "core loss density with non-sinusoidal flux",
            "Non-sinusoidal tab: equivalent sine frequency ratio, loss ratio and loss density of a converter "
            "wave form at B, f and T of the catalogue's grid (QA2 to QA6).",
            {MaterialOption(), Choice("converter", converters, "wave form"),
             Quantity("duty", K::Number, "0.5", "duty cycle"),
             Quantity("extinction", K::Number, "0.897", "extinction cycle (discont-flyback)"),
             Quantity("B", K::FluxDensity, "25mT", "flux density: 25, 50, 100, 141, 200 or 300 mT"),
             Quantity("f", K::Frequency, "50kHz", "frequency: 50, 100, 200, 300, 500 or 700 kHz"),
             Quantity("T", K::Temperature, "25C", "temperature: 25, 40, 60, 80, 100 or 120 degC"),
             Choice("over", {"f", "B", "T"}, "curve x axis")},
            true, true, RunNonSin};
}
