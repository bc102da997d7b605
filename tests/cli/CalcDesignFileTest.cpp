// corvana-calc --design FILE and --save-design FILE: a command's inputs from a design file and its run written
// as one, against the same run typed on the command line.
#include "CalcFixture.h"
#include "design/DesignDocument.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList WithCatalogue(QStringList args)
{
    return args << "--catalogue" << TCalcCatalogue::Path();
}

// Saved from one run, read back by the next: the same output, as table and as JSON; an option typed with
// --design overrides the file's value. The saved design opens in the window (corvana-report) to the same
// results: no result comes out different there.
TEST(CalcDesignFile, SavedDesignGivesTheSameOutputBackAndOptionsOverrideIt)
{
    struct TCase {
        const char* command;
        QStringList options;
        QStringList override; // one option typed over the file's
    };
    const TCase cases[] = {
        {"ptrans", {"--core", "E 30/15/7", "--material", "BA1", "--converter", "flyback", "--f", "50", "--dTCu", "15"},
         {"--f", "100"}},
        {"dc-bias", {"--core", "E 30/15/7", "--material", "BA1", "--T", "100", "--L", "0.5", "--Idc", "1",
                     "--dmurev", "15", "--y-axis", "murev"}, {"--Idc", "0.5"}},
        {"wire", {"--core", "E 30/15/7", "--N", "20", "--layers", "2", "--f", "50", "--Irms", "1.5"},
         {"--layers", "1"}},
        {"harmonic", {"--core", "E 30/15/7", "--material", "BA1", "--n1", "2", "--L1", "5", "--R1", "2", "--f", "10",
                      "--U", "0.5"}, {"--f", "20"}},
        {"mue-t", {"--core", "E 30/15/7", "--material", "BA1", "--s", "0.5"}, {"--s", "1"}},
        {"mue-t", {"--core", "E 30/15/7", "--material", "BA1", "--s", "0.2", "--relative", "--T1", "60"},
         {"--T1", "40"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        QTemporaryDir tmp;
        const QString design = tmp.filePath("saved.cvn");
        for (const QStringList& format : {QStringList{}, QStringList{"--json"}}) {
            const TCalcRun typed = RunCalc(WithCatalogue(format + QStringList{c.command} + c.options));
            ASSERT_EQ(typed.exitCode, 0) << typed.err.toStdString();
            const TCalcRun saving =
                RunCalc(WithCatalogue(format + QStringList{"--save-design", design, c.command} + c.options));
            ASSERT_EQ(saving.exitCode, 0) << saving.err.toStdString();
            EXPECT_EQ(saving.out, typed.out) << "saving changes nothing of the output";
            ASSERT_TRUE(QFileInfo::exists(design));
            const TCalcRun read = RunCalc(WithCatalogue(format + QStringList{"--design", design, c.command}));
            ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
            EXPECT_EQ(read.out, typed.out);
        }
        QStringList overridden = c.options;
        overridden[overridden.indexOf(c.override[0]) + 1] = c.override[1];
        const TCalcRun typed = RunCalc(WithCatalogue(QStringList{"--json", c.command} + overridden));
        const TCalcRun over = RunCalc(WithCatalogue(QStringList{"--json", "--design", design, c.command} + c.override));
        ASSERT_EQ(over.exitCode, 0) << over.err.toStdString();
        EXPECT_EQ(over.out, typed.out);

        const TCalcRun report =
            RunCalc(WithCatalogue({"--design", design, "report", "--out", tmp.filePath("saved.pdf")}));
        EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
        EXPECT_FALSE(report.err.contains("changed")) << report.err.toStdString();
    }
}

// The harmonic tab's input mode is kept as its check box: a turns-mode run saved gives the box unchecked with
// the turns-mode fields, and read back (the wire diameters, lists of the tab, typed again) the same output.
// 90 turns of 0.5 mm wire fill 17.7 mm² of the 40 mm² window: fCu 0.44, within 0.25 to 0.75.
TEST(CalcDesignFile, HarmonicTurnsModeComesBackAsTheTabsCheckBox)
{
    QTemporaryDir tmp;
    const QString design = tmp.filePath("harm.cvnd");
    const QStringList options{"--core", "E 30/15/7", "--material", "BA1", "--mode", "turns", "--AL", "400", "--N1",
                              "60", "--N2", "30", "--d1", "0.5", "--d2", "0.5", "--Rs", "50", "--Rl", "600"};
    const TCalcRun typed = RunCalc(WithCatalogue(QStringList{"--json", "harmonic"} + options));
    ASSERT_EQ(typed.exitCode, 0) << typed.err.toStdString();
    ASSERT_EQ(RunCalc(WithCatalogue(QStringList{"--save-design", design, "harmonic"} + options)).exitCode, 0);
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TDesignDocument saved = ReadDesignDocument(file.readAll());
    const auto& inputs = saved.tabs.at("tsHarmDist").inputs;
    EXPECT_EQ(inputs.at("cbInput1"), "false");
    EXPECT_EQ(inputs.at("neInput2Al"), "400");
    EXPECT_EQ(inputs.at("neInput2N1"), "60");
    EXPECT_EQ(inputs.at("neccRl"), "600");
    EXPECT_TRUE(saved.tabs.at("tsHarmDist").results.count("neccK3C"));
    const TCalcRun read =
        RunCalc(WithCatalogue({"--json", "--design", design, "harmonic", "--d1", "0.5", "--d2", "0.5"}));
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, typed.out);
}

// A design as the window's document type writes it drives the command: the same output as its inputs typed.
TEST(CalcDesignFile, DocumentTypesDesignDrivesTheCommand)
{
    TDesignDocument d;
    d.selection.page = "core";
    d.selection.coreTab = "tsBias";
    d.selection.coreName = "E 30/15/7";
    d.selection.coreMaterialName = "BA1";
    d.selection.temperature = 100;
    d.selection.material = "BA1"; // the material page's
    d.tabs["tsBias"].inputs = {{"neBiasL", "0.8"}, {"neBiasIdc", "0.75"}, {"rgBiasYAxis", "µrev/µe"},
                               {"rgBiasXAxis", "Hdc[A/m]"}};
    d.tabs["tsWireCalc"].inputs = {{"neNTotal", "30"}, {"neLayer", "3"}, {"cbWindingKind", "Round wire"}};
    QTemporaryDir tmp;
    QFile file(tmp.filePath("window.cvn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DesignDocumentJson(d));
    file.close();
    struct TCase {
        const char* command;
        QStringList typed;
    };
    const TCase cases[] = {
        {"dc-bias", {"--core", "E 30/15/7", "--material", "BA1", "--T", "100", "--L", "0.8", "--Idc", "0.75",
                     "--y-axis", "murev/mue", "--x-axis", "Hdc", "--curve"}},
        {"wire", {"--core", "E 30/15/7", "--N", "30", "--layers", "3", "--kind", "round"}},
        // Commands without a tab in the table take the selection: the core page's core and material, or the
        // material page's material.
        {"al", {"--core", "E 30/15/7", "--material", "BA1", "--AL", "250", "--N", "20"}},
        {"mui", {"--material", "BA1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        const TCalcRun typed = RunCalc(WithCatalogue(QStringList{"--json", c.command} + c.typed));
        ASSERT_EQ(typed.exitCode, 0) << typed.err.toStdString();
        QStringList fromFile{"--json", "--design", file.fileName(), c.command};
        if (c.typed.contains("--curve"))
            fromFile << "--curve";
        if (QString(c.command) == "al")
            fromFile << "--AL" << "250" << "--N" << "20";
        const TCalcRun read = RunCalc(WithCatalogue(fromFile));
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        EXPECT_EQ(read.out, typed.out);
    }
}

TEST(CalcDesignFile, FaultsOfTheFileOrTheCommandAreRefusedWithTheReason)
{
    QTemporaryDir tmp;
    TDesignDocument unknown;
    unknown.selection.coreName = "E 99/99/99";
    unknown.selection.coreMaterialName = "BA1";
    QFile file(tmp.filePath("unknown.cvn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DesignDocumentJson(unknown));
    file.close();
    QFile newer(tmp.filePath("newer.cvn"));
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write("{\"format\": \"corvana-design\", \"version\": 99}");
    newer.close();
    struct TCase {
        const char* what;
        QStringList args;
        int exitCode;
        const char* message;
    };
    const TCase cases[] = {
        {"a core the catalogue lacks", {"--design", file.fileName(), "dc-bias"}, 1,
         "the design's core \"E 99/99/99\" is not in the catalogue"},
        {"a newer design format", {"--design", newer.fileName(), "dc-bias"}, 1, "newer.cvn"},
        {"a command without a tab to save", {"--save-design", tmp.filePath("x.cvn"), "mui", "--material", "BA1"}, 2,
         "--save-design writes the designs of ptrans, dc-bias, wire, harmonic and mue-t"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCalcRun run = RunCalc(WithCatalogue(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("x.cvn")));
    // The core typed on the command line stands in for the file's unknown one.
    const TCalcRun typed = RunCalc(WithCatalogue({"--design", file.fileName(), "dc-bias", "--core", "E 30/15/7"}));
    EXPECT_EQ(typed.exitCode, 0) << typed.err.toStdString();
}

} // namespace
