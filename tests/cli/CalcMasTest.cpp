// corvana-calc mas export | import on the fixture catalogue: the exported document validates against the MAS
// schemas (Debian's python3-jsonschema, Draft202012Validator, tests/cli/mas/validate_mas.py) and carries the
// design's numbers in MAS's SI units; importing it back gives the material's data; a MAS sample shape imports
// with IEC 60205 effective parameters; hostile documents are refused with a message.
#include "CalcFixture.h"
#include "support/TestSupport.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>

namespace {

// The fixture catalogue with BA1's resistivity (MAS needs one with a material's data).
const TFixtureFolder& CatalogueWithResistivity()
{
    static const TFixtureFolder folder([] {
        QMap<QString, QString> t = CalcTables();
        QStringList rows = t["MATERIAL"].trimmed().split('\n');
        for (int i = 0; i < rows.size(); ++i)
            rows[i] += i == 0 ? ",MAT_DC_RESIST" : (rows[i].startsWith("1,") ? ",5" : ",");
        t["MATERIAL"] = rows.join('\n') + "\n";
        return t;
    }());
    return folder;
}

// At 100 °C ambient the fixture's loss data of 100 °C hold (measured at 100 and 200 kHz; at 30 °C only 100 kHz).
const QStringList Design = {"--core", "E 30/15/7", "--material", "BA1", "--L", "0.2mH", "--Idc", "1A",
                            "--dI", "0.4A", "--f", "100kHz", "--Tamb", "100C"};

QString MasFolder() { return QStringLiteral(CVN_SOURCE_DIR "/tests/cli/mas"); }

QString Validate(const QString& path) { return ValidateMasFile(path); }

double Value(const nlohmann::json& results, const char* name) { return results.at(name).at("value").get<double>(); }

} // namespace

TEST(CalcMas, ExportValidatesAndCarriesTheDesign)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/choke.json";
    const TCalcRun run = RunCalc(QStringList{"mas", "export"} << Design << "--output" << path << "--json"
                                                              << "--catalogue" << CatalogueWithResistivity().CataloguePath());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Validate(path), QString());
    const nlohmann::json results = nlohmann::json::parse(run.out.toStdString()).at("results");
    // The same design as corvana-calc spice gives.
    const TCalcRun spice = RunCalc(QStringList{"spice"} << Design << "--output" << dir.path() + "/x.cir" << "--json"
                                                        << "--catalogue" << CatalogueWithResistivity().CataloguePath());
    ASSERT_EQ(spice.exitCode, 0) << spice.err.toStdString();
    const nlohmann::json design = nlohmann::json::parse(spice.out.toStdString()).at("results");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const nlohmann::json doc = nlohmann::json::parse(file.readAll().toStdString());
    EXPECT_EQ(doc.at("masVersion"), "1.0.0");
    // SI units: 0.2 mH, 100 kHz, the gap in metres, the wire's 1.15 mm (AWG 17 of the fixture) in metres.
    EXPECT_DOUBLE_EQ(doc["inputs"]["designRequirements"]["magnetizingInductance"]["nominal"].get<double>(), 0.2e-3);
    const nlohmann::json& excitation = doc["inputs"]["operatingPoints"][0]["excitationsPerWinding"][0];
    EXPECT_DOUBLE_EQ(excitation["frequency"].get<double>(), 100e3);
    EXPECT_EQ(excitation["current"]["processed"]["label"], "triangular");
    EXPECT_DOUBLE_EQ(excitation["current"]["processed"]["peakToPeak"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(excitation["current"]["processed"]["offset"].get<double>(), 1.0);
    const nlohmann::json& current = excitation["current"]["waveform"]["data"];
    ASSERT_EQ(current.size(), 100u);
    EXPECT_DOUBLE_EQ(current[0].get<double>(), 0.8);
    EXPECT_DOUBLE_EQ(current[50].get<double>(), 1.2); // the peak at D·T with D = 0.5
    const nlohmann::json& fd = doc["magnetic"]["core"]["functionalDescription"];
    EXPECT_EQ(fd["shape"]["name"], "E 30/15/7");
    EXPECT_EQ(fd["shape"]["family"], "e");
    EXPECT_NEAR(fd["gapping"][0]["length"].get<double>(), Value(design, "s") * 1e-3, 1e-15);
    const nlohmann::json& material = fd["material"];
    EXPECT_EQ(material["name"], "BA1");
    EXPECT_DOUBLE_EQ(material["permeability"]["initial"]["value"].get<double>(), 2000);
    EXPECT_DOUBLE_EQ(material["saturation"][0]["magneticFluxDensity"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(material["resistivity"][0]["value"].get<double>(), 5);
    const nlohmann::json& winding = doc["magnetic"]["coil"]["functionalDescription"][0];
    EXPECT_EQ(winding["numberTurns"].get<double>(), Value(design, "N"));
    EXPECT_EQ(winding["numberParallels"].get<int>(), 1);
    EXPECT_DOUBLE_EQ(winding["wire"]["conductingDiameter"]["nominal"].get<double>(), Value(design, "d") * 1e-3);
    const nlohmann::json& out = doc["outputs"][0];
    EXPECT_DOUBLE_EQ(out["coreLosses"]["coreLosses"].get<double>(), Value(design, "Pcore"));
    EXPECT_DOUBLE_EQ(out["windingLosses"]["windingLosses"].get<double>(), Value(results, "Pcu"));
    EXPECT_DOUBLE_EQ(out["temperature"]["maximumTemperature"].get<double>(), Value(design, "T"));
    // N² turns on the designed AL: L = µ0·µe·Ae/le·N².
    const double n = Value(design, "N");
    EXPECT_NEAR(out["inductance"]["magnetizingInductance"]["magnetizingInductance"]["nominal"].get<double>(),
                4e-7 * M_PI * Value(design, "mue") * 100e-6 / 50e-3 * n * n, 1e-12);

    // The local Steinmetz law at the ripple's amplitude B = ΔB/2: BA1 at 100 °C measures 100 and 600 kW/m³ at
    // 100 kHz, 100 and 200 mT (β1 = ln 6/ln 2) and 250 and 1400 at 200 kHz (β2 = ln 5.6/ln 2); each power law is
    // continued below 100 mT and the loss blended linearly in (ln f, ln Pv) between the frequencies, so at 100 kHz
    // β = β1 and α = ln(Pv200(B)/Pv100(B))/ln 2 = (ln 2.5 + (β2 − β1)·ln(B/100 mT))/ln 2.
    const double b = out["coreLosses"]["magneticFluxDensity"]["processed"]["peakToPeak"].get<double>() / 2 * 1e3;
    ASSERT_GT(b, 0);
    ASSERT_LT(b, 100) << "the ripple lies below the measured grid";
    const double beta1 = std::log(6.0) / std::log(2.0), beta2 = std::log(5.6) / std::log(2.0);
    const nlohmann::json& range = material["volumetricLosses"]["default"][0]["ranges"][0];
    EXPECT_NEAR(range["beta"].get<double>(), beta1, 1e-9);
    EXPECT_NEAR(range["alpha"].get<double>(), (std::log(2.5) + (beta2 - beta1) * std::log(b / 100)) / std::log(2.0),
                1e-9);
    // Pv = 100 kW/m³·(B/100 mT)^β1 at 100 kHz: k·(1e5 Hz)^α·(B [T])^β.
    EXPECT_NEAR(range["k"].get<double>() * std::pow(1e5, range["alpha"].get<double>()) *
                    std::pow(b * 1e-3, range["beta"].get<double>()) / (1e5 * std::pow(b / 100, beta1)),
                1.0, 1e-9);

    // Imported back: the material's data.
    const TCalcRun back = RunCalc({"mas", "import", "--input", path, "--json", "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    const nlohmann::json imported = nlohmann::json::parse(back.out.toStdString()).at("results");
    EXPECT_DOUBLE_EQ(Value(imported, "material.BA1.mui"), 2000);
    EXPECT_DOUBLE_EQ(Value(imported, "material.BA1.steinmetz1.k"), range["k"].get<double>());
    EXPECT_TRUE(back.err.contains("E 30/15/7")) << "the shape without dimensions is named as not used";
}

TEST(CalcMas, ExportWithoutResistivityNamesTheMaterialAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/choke.json";
    const TCalcRun run = RunCalc(QStringList{"mas", "export"} << Design << "--output" << path << "--catalogue"
                                                              << TCalcCatalogue::Path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no resistivity of BA1")) << run.err.toStdString();
    EXPECT_EQ(Validate(path), QString());
}

TEST(CalcMas, ImportsSampleShapesAndRefusesHostileDocuments)
{
    // Three lines of MAS's shape list: E 30/15/7 and T 25/15/10 by IEC 60205 (checked against hand calculations
    // in tests/design/MasDocumentTest.cpp), ETD 29/16/10 named as not computed.
    const TCalcRun run = RunCalc({"mas", "import", "--input", MasFolder() + "/samples/core_shapes_excerpt.ndjson",
                                  "--json", "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const nlohmann::json j = nlohmann::json::parse(run.out.toStdString());
    ASSERT_EQ(j.at("table").size(), 2u);
    EXPECT_EQ(j["table"][0]["name"], "E 30/15/7");
    EXPECT_NEAR(j["table"][0]["Ae [mm2]"].get<double>(), 60.0504, 1e-3);
    EXPECT_NEAR(j["table"][1]["le [mm]"].get<double>(), 60.1802, 1e-3);
    EXPECT_TRUE(run.err.contains("ETD 29/16/10")) << run.err.toStdString();

    QTemporaryDir dir;
    struct TCase {
        const char* label;
        std::string text;
        const char* message;
    };
    const TCase cases[] = {
        {"deep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
        {"huge", "{\"name\": \"" + std::string(17u * 1024u * 1024u, 'x') + "\"}", "larger than"},
        {"not_json", "{\"family\": ", "not JSON"},
        {"array", "[1, 2, 3]", "no JSON object"},
    };
    for (const TCase& c : cases) {
        const QString path = dir.path() + "/" + c.label + ".json";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text.data(), qint64(c.text.size()));
        f.close();
        const TCalcRun r = RunCalc({"mas", "import", "--input", path, "--catalogue", TCalcCatalogue::Path()});
        EXPECT_EQ(r.exitCode, 1) << c.label;
        EXPECT_TRUE(r.err.contains(c.message)) << c.label << ": " << r.err.toStdString();
    }
}

TEST(CalcMas, LitzAndFoilWindingsValidate)
{
    QTemporaryDir dir;
    struct TCase {
        const char* kind;
        QStringList args;
        const char* type;
    };
    const TCase cases[] = {
        {"litz", {"--strands", "50", "--strand-d", "0.2mm", "--bundle-d", "1.6mm", "--layers", "3"}, "litz"},
        {"foil", {"--thickness", "0.1mm"}, "foil"},
    };
    for (const TCase& c : cases) {
        const QString path = dir.path() + "/" + c.kind + ".json";
        const TCalcRun run = RunCalc(QStringList{"mas", "export"} << Design << "--kind" << c.kind << c.args
                                                                  << "--output" << path << "--catalogue"
                                                                  << CatalogueWithResistivity().CataloguePath());
        ASSERT_EQ(run.exitCode, 0) << c.kind << ": " << run.err.toStdString();
        EXPECT_EQ(Validate(path), QString()) << c.kind;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const nlohmann::json doc = nlohmann::json::parse(file.readAll().toStdString());
        const nlohmann::json& wire = doc["magnetic"]["coil"]["functionalDescription"][0]["wire"];
        EXPECT_EQ(wire["type"], c.type) << c.kind;
    }
}
