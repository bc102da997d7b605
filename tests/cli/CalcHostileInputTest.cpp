// Hostile command lines: values the pages refuse by their range checks are refused with the page's message (exit
// code 1), numbers that cannot be counts or quantities are usage errors (exit code 2), and whatever the input,
// nothing non-finite is ever written as a number and every message on the error stream ends with a newline.
#include "CalcFixture.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/InputRules.h"
#include "cli/Output.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sstream>

namespace {
struct THostileCase {
    const char* name;
    QStringList args;
    int exitCode;
    const char* stderrPart; // a stable part: the page's quantity for a range refusal, the hint for a usage error
};

class CalcHostileInput : public ::testing::TestWithParam<THostileCase>
{};

// Numbers written for NaN or infinity in any spelling C++, Qt or JSON would use.
const QRegularExpression NonFiniteText("\\b(nan|-?inf(inity)?)\\b", QRegularExpression::CaseInsensitiveOption);

TEST_P(CalcHostileInput, IsRefusedWithTheRightCodeAndMessage)
{
    const THostileCase& c = GetParam();
    const TCalcRun run = RunCalc(QStringList(c.args) << "--catalogue" << TCalcCatalogue::Path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.stderrPart))) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith('\n'));
    EXPECT_FALSE(run.err.contains('\r'));
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

const QStringList E30 = {"--core", "E 30/15/7", "--material", "BA1"};

INSTANTIATE_TEST_SUITE_P(
    Table, CalcHostileInput,
    ::testing::Values(
        // The pages' range checks (core/ts*.cpp, material/ts*.cpp): exit code 1 with the field's quantity.
        THostileCase{"al_negative_gap", QStringList{"al"} << E30 << "--s" << "-1", 1, "The air gap s [mm]"},
        THostileCase{"al_negative_al", QStringList{"al"} << E30 << "--AL" << "-5nH", 1, "The AL value [nH]"},
        THostileCase{"al_negative_turns", QStringList{"al"} << E30 << "--AL" << "250" << "--N" << "-3", 1,
                     "The number of turns N"},
        THostileCase{"mue_t_below_absolute_zero", QStringList{"mue-t"} << E30 << "--relative" << "--T1" << "-274C", 1,
                     "The reference temperature T1"},
        THostileCase{"ptrans_negative_f", QStringList{"ptrans"} << E30 << "--f" << "-1", 1, "The frequency f [kHz]"},
        THostileCase{"ptrans_zero_fcu", QStringList{"ptrans"} << E30 << "--fCu" << "0", 1, "The copper space factor fCu"},
        THostileCase{"ptrans_negative_rise", QStringList{"ptrans"} << E30 << "--dTCu" << "-5K", 1,
                     "The temperature rise of the copper dTCu [K]"},
        THostileCase{"dcbias_negative_current", QStringList{"dc-bias"} << E30 << "--Idc" << "-1A", 1,
                     "The DC current Idc [A]"},
        THostileCase{"dcbias_negative_plot_turns", QStringList{"dc-bias"} << E30 << "--plot-N" << "-1", 1,
                     "The number of turns N of the plot data"},
        THostileCase{"harmonic_negative_f", QStringList{"harmonic"} << E30 << "--f" << "-1", 1, "The frequency f [kHz]"},
        THostileCase{"harmonic_below_absolute_zero", QStringList{"harmonic"} << E30 << "--T" << "0K", 1,
                     "The temperature T"},
        THostileCase{"wire_no_layers", {"wire", "--core", "W 10", "--N", "20", "--layers", "0"}, 1,
                     "The number of layers"},
        THostileCase{"wire_negative_f", {"wire", "--core", "W 10", "--N", "20", "--f", "-1"}, 1, "The frequency f [kHz]"},
        THostileCase{"impedance_negative_f",
                     {"impedance", "--core", "R 16/10/6", "--material", "BA1", "--N", "5", "--f", "-1"}, 1,
                     "The frequency f [kHz]"},
        THostileCase{"mui_below_absolute_zero", {"mui", "--material", "BA1", "--T", "-300C"}, 1, "The temperature T"},
        THostileCase{"mua_negative_b", {"mua", "--material", "BA1", "--T", "25", "--B", "-1"}, 1,
                     "The flux density B [mT]"},
        THostileCase{"mua_negative_h", {"mua", "--material", "BA1", "--T", "25", "--H", "-1"}, 1,
                     "The field strength H [A/m]"},
        THostileCase{"complex_negative_f", {"complex", "--material", "BA1", "--f", "-1"}, 1, "The frequency f [kHz]"},
        THostileCase{"pv_below_absolute_zero", {"pv", "--material", "BA1", "--T", "-300C"}, 1, "The temperature T"},
        THostileCase{"advise_below_absolute_zero", {"advise", "--L", "1mH", "--Idc", "1A", "--Tamb", "-280C"}, 1,
                     "The ambient temperature Tamb"},
        // In range, but the result overflows: refused, never written as inf (J = P/(fCu·…) with fCu 1e-308; L = AL·N²).
        THostileCase{"ptrans_vanishing_fcu", QStringList{"ptrans"} << E30 << "--fCu" << "1e-308", 1,
                     "The result J [A/mm\xC2\xB2] is not a finite number"},
        THostileCase{"al_overflowing_inductance", QStringList{"al"} << E30 << "--AL" << "1e308" << "--N" << "1e308", 1,
                     "The result inductance.L [mH] is not a finite number"},
        THostileCase{"advise_negative_volume", {"advise", "--L", "1mH", "--Idc", "1A", "--Vmax", "-1"}, 1,
                     "The largest core volume must not be negative"},
        // Counts and names that cannot be: usage errors naming the option or the value.
        THostileCase{"advise_top_beyond_any_count", {"advise", "--L", "1mH", "--Idc", "1A", "--top", "2e19"}, 2,
                     "--top must be a whole number"},
        THostileCase{"advise_negative_top", {"advise", "--L", "1mH", "--Idc", "1A", "--top", "-1"}, 2,
                     "--top must be a whole number"},
        THostileCase{"advise_fractional_top", {"advise", "--L", "1mH", "--Idc", "1A", "--top", "1.5"}, 2,
                     "--top must be a whole number"},
        THostileCase{"advise_unknown_shape", {"advise", "--L", "1mH", "--Idc", "1A", "--shapes", "E,XYZ"}, 2,
                     "no core shape XYZ"},
        THostileCase{"advise_unknown_material", {"advise", "--L", "1mH", "--Idc", "1A", "--materials", "QQ9"}, 2,
                     "no material QQ9"},
        THostileCase{"unknown_choice_named", QStringList{"ptrans"} << E30 << "--converter" << "buck", 2,
                     "--converter must be one of push-pull, single-ended, flyback (not \"buck\")"},
        THostileCase{"unknown_list_kind_named", {"list", "cores", "--kind", "toroid"}, 2, "(not \"toroid\")"},
        THostileCase{"number_beyond_double", QStringList{"dc-bias"} << E30 << "--L" << "1e400", 2, "is not a number"},
        THostileCase{"prefix_beyond_double", QStringList{"dc-bias"} << E30 << "--L" << "1e305GH", 2, "out of range"},
        THostileCase{"nan_typed", QStringList{"dc-bias"} << E30 << "--L" << "nan", 2, "--L"},
        THostileCase{"impedance_turns_beyond_count",
                     {"impedance", "--core", "R 16/10/6", "--material", "BA1", "--N", "1e300"}, 2, "--N must be"},
        // The AL value command calculates only what the typed inputs determine.
        THostileCase{"al_turns_without_al_or_l", QStringList{"al"} << E30 << "--N" << "50", 2, "--N needs --L"},
        THostileCase{"al_l_without_turns", QStringList{"al"} << E30 << "--L" << "1mH", 2, "--L needs --N"},
        THostileCase{"al_nothing_to_calculate", QStringList{"al"} << E30, 2, "give --AL or --s"},
        THostileCase{"al_fringe_without_gap", QStringList{"al"} << E30 << "--fringe", 2, "--fringe needs --AL or --s"}),
    [](const ::testing::TestParamInfo<THostileCase>& info) { return std::string(info.param.name); });

TEST(CalcInputRules, EveryRuleNamesAQuantityOfItsCommand)
{
    // A rule under a misspelt option would never be checked.
    for (const TOptionRule& rule : PageInputRules()) {
        const TCommandInfo* command = FindCommand(std::string(rule.command));
        ASSERT_NE(command, nullptr) << rule.command;
        bool found = false;
        for (const TOptionInfo& o : command->options)
            found = found || (o.name == rule.option && o.type == TOptionType::Quantity);
        EXPECT_TRUE(found) << rule.command << " --" << rule.option;
    }
}

TEST(CalcAlValue, InductanceAloneGivesNoAirGap)
{
    // L = 1 mH with N = 50: AL = L/N² = 400 nH; µe = AL·le/(µ0·Ae) = 400e-9·0.05/(4π·1e-7·100e-6) = 159.2. No air
    // gap group: no AL value was typed for it.
    const TCalcRun run = RunCalc({"al", "--core", "E 30/15/7", "--material", "BA1", "--L", "1mH", "--N", "50",
                                  "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("gap.")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression("inductance\\.AL\\s+400\\s+nH"))) << run.out.toStdString();
}

TEST(CalcNames, CoreAndMaterialAsAnEngineerTypesThem)
{
    // "E30/15/7" and "e 30/15/7" are "E 30/15/7"; "ba1" is BA1: the same design as with the listed names.
    const QStringList args = {"dc-bias", "--json", "--catalogue", TCalcCatalogue::Path()};
    const TCalcRun listed = RunCalc(QStringList(args) << "--core" << "E 30/15/7" << "--material" << "BA1");
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    for (const char* core : {"E30/15/7", "e 30/15/7", " E 30/15/7"}) {
        const TCalcRun typed = RunCalc(QStringList(args) << "--core" << core << "--material" << "ba1");
        EXPECT_EQ(typed.exitCode, 0) << core << typed.err.toStdString();
        EXPECT_EQ(typed.out, listed.out) << core;
    }
    const TCalcRun show = RunCalc({"show", "core", "e30/15/7", "--catalogue", TCalcCatalogue::Path()});
    EXPECT_EQ(show.exitCode, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains("E 30/15/7"));
    const TCalcRun unknown = RunCalc(QStringList(args) << "--core" << "E30/15" << "--material" << "BA1");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("\"E30/15\" is not offered")) << unknown.err.toStdString();
}

TEST(CalcMessages, CatalogueMessagesBreakLinesWithNewlines)
{
    // The catalogue's connection message joins its lines with a carriage return: on a terminal the second line
    // would overwrite the first. Each line gets the batch line's prefix, and the message ends with one newline.
    const auto written = [](const std::string& text, const std::string& prefix) {
        std::ostringstream err;
        WriteMessage(err, text, prefix);
        return err.str();
    };
    EXPECT_EQ(written("file is not a database\rProblem with connection to cvn.sdb file!", ""),
              "file is not a database\nProblem with connection to cvn.sdb file!\n");
    EXPECT_EQ(written("a\r\nb\n", "line 3: "), "line 3: a\nline 3: b\n");
    EXPECT_EQ(written("one line", ""), "one line\n");
    // breaks in a row each start a line; the break that ends the text is the message's own newline
    EXPECT_EQ(written("a\r\r\nb", "p: "), "p: a\np: \np: b\n");
    EXPECT_EQ(written("x\r", "p: "), "p: x\n");
    EXPECT_EQ(written("\n", "p: "), "p: \n");
    EXPECT_EQ(written("", "p: "), "p: \n");
}

// Every quantity option of every subcommand, in process, with values at and beyond the ends of the doubles: the
// program answers with a result, a refusal or a usage error, never with a number written as nan or inf, and every
// message ends with a newline.
TEST(CalcHostileSweep, NoNonFiniteNumberIsEverWritten)
{
    // Inputs that make each subcommand reach its calculation on the fixture catalogue.
    const std::map<std::string, QStringList> base = {
        {"al", {"--core", "E 30/15/7", "--material", "BA1", "--AL", "250", "--N", "20"}},
        {"mue-t", {"--core", "E 30/15/7", "--material", "BA1"}},
        {"ptrans", {"--core", "E 30/15/7", "--material", "BA1"}},
        {"dc-bias", {"--core", "E 30/15/7", "--material", "BA1"}},
        {"harmonic", {"--core", "E 30/15/7", "--material", "BA1"}},
        {"wire", {"--core", "W 10", "--N", "20"}},
        {"nonsin", {"--material", "QA3", "--converter", "push-pull", "--B", "100", "--f", "100", "--T", "100"}},
        {"impedance", {"--core", "R 16/10/6", "--material", "BA1", "--N", "5"}},
        {"mui", {"--material", "BA1"}},
        {"pv", {"--material", "BA1"}},
        {"perf-factor", {"--material", "BA1", "--Pv", "300"}},
        {"mua", {"--material", "BA1"}},
        {"complex", {"--material", "BA1"}},
        {"steinmetz", {"--material", "BA1"}},
        {"advise", {"--L", "1mH", "--Idc", "1A"}},
    };
    const QString catalogue = TCalcCatalogue::Path();
    int runs = 0;
    for (const TCommandInfo& command : CalculationCommands()) {
        if (command.name == "hysteresis")
            continue; // no quantity option
        // A subcommand without base inputs here is still swept, from its defaults.
        const auto it = base.find(command.name);
        const QStringList baseInputs = it == base.end() ? QStringList() : it->second;
        for (const TOptionInfo& option : command.options) {
            if (option.type != TOptionType::Quantity)
                continue;
            for (const char* value : {"-1", "0", "1e-308", "1e308", "-1e308", "1.7976931348623157e308"}) {
                std::vector<std::string> args = {"corvana-calc", command.name};
                for (const QString& a : baseInputs)
                    args.push_back(a.toStdString());
                // The typed value replaces a base input of the same name.
                for (size_t i = 2; i + 1 < args.size(); ++i)
                    if (args[i] == "--" + option.name)
                        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
                args.insert(args.end(), {"--" + option.name, value, "--json", "--curve", "--catalogue",
                                         catalogue.toStdString()});
                std::vector<const char*> argv;
                for (const std::string& a : args)
                    argv.push_back(a.c_str());
                std::ostringstream out, err;
                const int code = RunCommandLine(int(argv.size()), argv.data(), "", out, err);
                ++runs;
                const std::string line = command.name + " --" + option.name + " " + value;
                SCOPED_TRACE(line);
                EXPECT_TRUE(code == 0 || code == 1 || code == 2) << code;
                const QString text = QString::fromStdString(out.str());
                EXPECT_FALSE(text.contains(NonFiniteText)) << text.left(400).toStdString();
                if (code != 0)
                    EXPECT_TRUE(text.isEmpty()) << text.left(400).toStdString();
                if (!err.str().empty()) {
                    EXPECT_EQ(err.str().back(), '\n') << err.str();
                    EXPECT_EQ(err.str().find('\r'), std::string::npos) << err.str();
                }
                // A JSON result holds no null where a number stood (JSON's stand-in for NaN and infinity).
                if (code == 0)
                    EXPECT_EQ(out.str().find("null"), std::string::npos) << out.str().substr(0, 400);
            }
        }
    }
    EXPECT_GT(runs, 300);
}
} // namespace
