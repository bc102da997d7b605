#include "cli/InputRules.h"

namespace {
constexpr TInputRange NotNegative = TInputRange::irNotNegative;
constexpr TInputRange Positive = TInputRange::irPositive;
constexpr TInputRange AboveAbsoluteZero = TInputRange::irAboveAbsoluteZero;

// The tabs' CheckInputRanges calls, field by field (core/ts*.cpp, material/ts*.cpp). Inputs the tabs refuse in
// their design functions instead (the DC-bias tab's L and dµrev, the impedance tab's turns) are not listed.
constexpr TOptionRule Rules[] = {
    // AL value tab.
    {"al", "AL", {Positive, "The AL value [nH]"}},
    {"al", "s", {NotNegative, "The air gap s [mm]"}},
    {"al", "L", {NotNegative, "The inductance L [mH]"}},
    {"al", "N", {NotNegative, "The number of turns N"}},
    // µe(T) tab.
    {"mue-t", "s", {NotNegative, "The air gap s [mm]"}},
    {"mue-t", "T1", {AboveAbsoluteZero, "The reference temperature T1 [\xC2\xB0" "C]"}},
    // Transmissible power tab.
    {"ptrans", "Rth", {Positive, "The thermal resistance Rth [K/W]"}},
    {"ptrans", "f", {Positive, "The frequency f [kHz]"}},
    {"ptrans", "fCu", {Positive, "The copper space factor fCu"}},
    {"ptrans", "RacRdc", {NotNegative, "Rac/Rdc"}},
    {"ptrans", "dTCu", {NotNegative, "The temperature rise of the copper dTCu [K]"}},
    {"ptrans", "dTFe", {NotNegative, "The temperature rise of the ferrite dTFe [K]"}},
    // DC-bias tab.
    {"dc-bias", "Idc", {NotNegative, "The DC current Idc [A]"}},
    {"dc-bias", "dI", {NotNegative, "The ripple current \xCE\x94I [A]"}},
    {"dc-bias", "plot-AL", {NotNegative, "The AL value of the plot data [nH]"}},
    {"dc-bias", "plot-N", {NotNegative, "The number of turns N of the plot data"}},
    // Harmonic distortion tab.
    {"harmonic", "f", {NotNegative, "The frequency f [kHz]"}},
    {"harmonic", "Rs", {NotNegative, "The source resistance R_S [\xCE\xA9]"}},
    {"harmonic", "U", {NotNegative, "The voltage U [Vrms]"}},
    {"harmonic", "Rl", {NotNegative, "The load resistance R_L [\xCE\xA9]"}},
    {"harmonic", "T", {AboveAbsoluteZero, "The temperature T [\xC2\xB0" "C]"}},
    {"harmonic", "L1", {NotNegative, "The inductance L1 [mH]"}},
    {"harmonic", "AL", {NotNegative, "The AL value [nH]"}},
    // Wire tab.
    {"wire", "layers", {Positive, "The number of layers"}},
    {"wire", "N", {NotNegative, "The number of turns N"}},
    {"wire", "f", {NotNegative, "The frequency f [kHz]"}},
    // Impedance tab.
    {"impedance", "f", {NotNegative, "The frequency f [kHz]"}},
    // Material pages: initial, amplitude and complex permeability.
    {"mui", "T", {AboveAbsoluteZero, "The temperature T [\xC2\xB0" "C]"}},
    {"mua", "B", {NotNegative, "The flux density B [mT]"}},
    {"mua", "H", {NotNegative, "The field strength H [A/m]"}},
    {"complex", "f", {NotNegative, "The frequency f [kHz]"}},
    // The choke advisor's ambient temperature (its other requirements are refused by the advisor itself).
    {"advise", "Tamb", {AboveAbsoluteZero, "The ambient temperature Tamb [\xC2\xB0" "C]"}},
};
} // namespace

std::span<const TOptionRule> PageInputRules() { return Rules; }

std::optional<TOptionRange> PageInputRule(std::string_view command, std::string_view option, TQuantityKind kind)
{
    for (const TOptionRule& row : Rules)
        if (row.command == command && row.option == option)
            return row.rule;
    if (kind == TQuantityKind::Temperature)
        return TOptionRange{AboveAbsoluteZero, "The temperature T [\xC2\xB0" "C]"};
    return std::nullopt;
}

std::string PageInputRefusal(std::string_view command, std::string_view option, TQuantityKind kind, double value)
{
    const std::optional<TOptionRange> rule = PageInputRule(command, option, kind);
    if (!rule)
        return {};
    // The page's range check first without the quantity's text: a value in range (nearly every one) makes no
    // text at all.
    if (InputRangeRefusal(value, rule->range, QString()).isEmpty())
        return {};
    return InputRangeRefusal(value, rule->range, QString::fromUtf8(rule->quantity)).toStdString();
}
