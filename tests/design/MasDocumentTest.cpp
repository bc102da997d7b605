// MAS import in the engine: IEC 60205 effective parameters against hand calculations and data-sheet figures, the
// MAS samples (shapes, a Steinmetz material) read, documents that deviate as real files do, and hostile ones.
#include "design/MasDocument.h"
#include <QFile>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace {

std::string Sample(const char* name)
{
    QFile f(QStringLiteral(CVN_SOURCE_DIR "/tests/cli/mas/samples/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
}

bool Mentions(const TMasImport& r, const char* text)
{
    for (const QString& u : r.unused)
        if (u.contains(QString::fromUtf8(text)))
            return true;
    return false;
}

} // namespace

TEST(MasIec60205, ECoreAndRingAgainstHandCalculationAndDataSheet)
{
    // E 30/15/7 with the mean dimensions of MAS's shape list: A 30 (nominal), B 15, C 7.05, D 10, E 19.9, F 7 mm.
    // h = 5, p = 5.05, s = 3.5; areas 2pC = 71.205, 2hC = 70.5, FC = 49.35 mm²; lengths 10, 6.45, 10,
    // π/8·10.05 = 3.9466, π/8·8.5 = 3.3379 mm (corner areas 70.8525, 59.925 mm²). Both halves:
    // C1 = 2·Σ l/A = 1.091934 /mm, C2 = 2·Σ l/A² = 0.0181836 /mm³ (worked by hand), le = C1²/C2 = 65.571 mm,
    // Ae = C1/C2 = 60.050 mm², Ve = 3937.6 mm³, Amin = 49.35 mm².
    const std::optional<TIecEffective> e = IecEffectiveECore(30, 15, 7.05, 10, 19.9, 7);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->c1, 1.091934, 1e-6);
    EXPECT_NEAR(e->c2, 0.0181836, 1e-7);
    EXPECT_NEAR(e->le, 65.571, 1e-3);
    EXPECT_NEAR(e->ae, 60.050, 1e-3);
    EXPECT_NEAR(e->ve, 3937.6, 0.1);
    EXPECT_NEAR(e->amin, 49.35, 1e-9);
    // Data sheet of an E 30/15/7 set (Ferroxcube): Ae 60 mm², le 67 mm, Ve 4000 mm³, Amin 49 mm²; the mean
    // dimensions come within 3 %.
    EXPECT_NEAR(e->ae / 60, 1, 0.03);
    EXPECT_NEAR(e->le / 67, 1, 0.03);
    EXPECT_NEAR(e->ve / 4000, 1, 0.03);

    // Ring 25/15/10: le = π·D·d·ln(D/d)/(D − d) = 60.18 mm, Ae = h·D·d·ln²(D/d)/(2(D − d)) = 48.93 mm².
    const std::optional<TIecEffective> r = IecEffectiveRing(25, 15, 10);
    ASSERT_TRUE(r);
    const double ln = std::log(25.0 / 15.0);
    EXPECT_NEAR(r->le, std::numbers::pi * 25 * 15 * ln / 10, 1e-9);
    EXPECT_NEAR(r->ae, 10 * 25 * 15 * ln * ln / 20, 1e-9);
    EXPECT_NEAR(r->le, 60.18, 0.01);
    EXPECT_NEAR(r->ae, 48.93, 0.01);
    // Amin = Ae as the catalogue generator takes it (the flux crowds to the inner edge), not the geometric
    // h·(D − d)/2 = 50 mm².
    EXPECT_NEAR(r->amin, r->ae, 1e-9);
    EXPECT_LT(r->amin, 50);

    // Not physical: no window, no yoke, inner above outer.
    EXPECT_FALSE(IecEffectiveECore(30, 10, 7, 10, 19.9, 7));
    EXPECT_FALSE(IecEffectiveECore(30, 15, 7, 10, 7, 7));
    EXPECT_FALSE(IecEffectiveRing(15, 25, 10));
    EXPECT_FALSE(IecEffectiveRing(25, 0, 10));
}

TEST(MasImport, SampleShapesAndMaterial)
{
    const TMasImport shapes = ReadMasDocument(Sample("core_shapes_excerpt.ndjson"));
    ASSERT_TRUE(shapes.refusal.isEmpty()) << shapes.refusal.toStdString();
    ASSERT_EQ(shapes.cores.size(), 2u);
    EXPECT_EQ(shapes.cores[0].name, QStringLiteral("E 30/15/7"));
    EXPECT_NEAR(shapes.cores[0].effective.ae, 60.050, 1e-3); // the hand calculation above
    EXPECT_EQ(shapes.cores[0].source, QStringLiteral("IEC 60205 from the dimensions"));
    EXPECT_EQ(shapes.cores[1].name, QStringLiteral("T 25/15/10"));
    EXPECT_NEAR(shapes.cores[1].effective.le, 60.18, 0.01);
    EXPECT_TRUE(Mentions(shapes, "ETD 29/16/10")) << "a family without formulas is named";

    // A standard shape by name and family only: nothing to compute from, said so.
    const TMasImport pq = ReadMasDocument(Sample("shape_standard_PQ_20_16.json"));
    EXPECT_TRUE(pq.cores.empty());
    EXPECT_TRUE(Mentions(pq, "PQ 20/16: no dimensions"));

    // The 3C97 sample: µi 3000, Bs 352 mT at 100 °C, 5 Ω·m, one Steinmetz range 20 to 150 kHz.
    const TMasImport m = ReadMasDocument(Sample("Ferroxcube_3C97_steinmetz.json"));
    ASSERT_EQ(m.materials.size(), 1u);
    const TMasMaterialImport& mat = m.materials[0];
    EXPECT_EQ(mat.name, QStringLiteral("3C97"));
    EXPECT_EQ(mat.mui, 3000);
    ASSERT_EQ(mat.saturation.size(), 1u);
    EXPECT_NEAR(mat.saturation[0].second, 352.219, 1e-3);
    EXPECT_EQ(mat.saturation[0].first, 100);
    EXPECT_EQ(mat.resistivity, 5);
    ASSERT_EQ(mat.steinmetz.size(), 1u);
    EXPECT_DOUBLE_EQ(mat.steinmetz[0].k, 42.36588301);
    EXPECT_DOUBLE_EQ(mat.steinmetz[0].alpha, 1.16);
    EXPECT_DOUBLE_EQ(mat.steinmetz[0].beta, 2.8);
    EXPECT_DOUBLE_EQ(mat.steinmetz[0].fMax, 150000);
    EXPECT_TRUE(Mentions(m, "ct0, ct1, ct2")) << "the temperature factors are said to be unused";

    // A gapped core that names its shape and material only.
    const TMasImport named = ReadMasDocument(Sample("core_E_55_28_21_3C95_additive.json"));
    EXPECT_TRUE(named.cores.empty());
    EXPECT_TRUE(Mentions(named, "\"E 55/28/21\" is given by name only"));
    EXPECT_TRUE(Mentions(named, "\"3C95\" is given by name only"));
}

TEST(MasImport, DeviatingDocumentsAreReadAsFarAsTheyGo)
{
    struct TCase {
        const char* label;
        const char* text;
        size_t cores;
        const char* unused; // a text of the unused list, or ""
    };
    const TCase cases[] = {
        // Upper-case family, dimensions as bare numbers in metres.
        {"upper_case_bare_numbers",
         R"({"type": "standard", "family": "E", "name": "E x", "dimensions": {"A": 0.03, "B": 0.015, "C": 0.00705,
             "D": 0.01, "E": 0.0199, "F": 0.007}})", 1, ""},
        // An older family name of ring cores, dimensions with minimum only.
        {"toroidal_minimum_only",
         R"({"family": "toroidal", "name": "R 25", "dimensions": {"A": {"minimum": 0.025}, "B": {"minimum": 0.015},
             "C": {"maximum": 0.01}}})", 1, ""},
        // A dimension missing.
        {"missing_dimension", R"({"family": "e", "name": "E y", "dimensions": {"A": 0.03, "B": 0.015}})", 0,
         "incomplete"},
        // Wrong types throughout: a family that is a number, dimensions that are text.
        {"wrong_types", R"({"family": 5, "name": 7, "dimensions": "x"})", 0, "no dimensions"},
        // A material with its method in another case and no saturation or resistivity.
        {"material_old_spelling",
         R"({"material": "ferrite", "name": "M1", "permeability": {"initial": {"value": 2000}},
             "volumetricLosses": {"default": [{"method": "Steinmetz", "ranges": [{"k": 2, "alpha": 1.3,
             "beta": 2.5}]}]}})", 0, ""},
        // A material whose loss data are of another method and whose range lacks beta.
        {"material_other_method",
         R"({"material": "ferrite", "name": "M2", "volumetricLosses": {"default": [{"method": "roshen"},
             {"method": "steinmetz", "ranges": [{"k": 2, "alpha": 1.3}]}]}})", 0, "\"roshen\" is not used"},
        // A whole MAS whose core has no functional description.
        {"magnetic_without_description", R"({"magnetic": {"core": {"name": "c"}, "coil": {}}})", 0,
         "without its functional description"},
        {"unrelated_object", R"({"hello": "world"})", 0, "no MAS magnetic"},
    };
    for (const TCase& c : cases) {
        const TMasImport r = ReadMasDocument(c.text);
        EXPECT_TRUE(r.refusal.isEmpty()) << c.label << ": " << r.refusal.toStdString();
        EXPECT_EQ(r.cores.size(), c.cores) << c.label;
        if (*c.unused)
            EXPECT_TRUE(Mentions(r, c.unused)) << c.label << ": " << r.unused.join(u'|').toStdString();
    }
    const TMasImport upper = ReadMasDocument(cases[0].text);
    ASSERT_EQ(upper.cores.size(), 1u);
    EXPECT_NEAR(upper.cores[0].effective.ae, 60.050, 1e-3);
    const TMasImport old = ReadMasDocument(cases[4].text);
    ASSERT_EQ(old.materials.size(), 1u);
    ASSERT_EQ(old.materials[0].steinmetz.size(), 1u);
    EXPECT_EQ(old.materials[0].steinmetz[0].beta, 2.5);
    EXPECT_TRUE(old.materials[0].saturation.empty());
    const TMasImport other = ReadMasDocument(cases[5].text);
    EXPECT_TRUE(Mentions(other, "without k, alpha and beta"));
    EXPECT_TRUE(Mentions(other, "no initial permeability"));
}

TEST(MasImport, HostileDocumentsAreRefused)
{
    struct TCase {
        const char* label;
        std::string text;
        const char* refusal;
    };
    const TCase cases[] = {
        {"deep_arrays", std::string(200000, '[') + std::string(200000, ']'), "nested deeper"},
        {"deep_objects", [] {
             std::string s;
             for (int i = 0; i < 5000; ++i)
                 s += "{\"a\":";
             return s + "1" + std::string(5000, '}');
         }(), "nested deeper"},
        {"huge", std::string(MasMaxBytes + 1, ' '), "larger than"},
        {"truncated", "{\"family\": \"e\", \"dimensions\": {\"A\": ", "not JSON"},
        {"number", "42", "no JSON object"},
        {"empty", "", "empty"},
        {"bad_second_line", "{\"family\": \"t\"}\n{oops}\n", "Line 2"},
    };
    for (const TCase& c : cases) {
        const TMasImport r = ReadMasDocument(c.text);
        EXPECT_TRUE(r.refusal.contains(QString::fromLatin1(c.refusal))) << c.label << ": " << r.refusal.toStdString();
        EXPECT_TRUE(r.cores.empty() && r.materials.empty()) << c.label;
    }
    // Brackets inside strings are text, not nesting.
    const TMasImport text = ReadMasDocument("{\"name\": \"" + std::string(1000, '[') + "\", \"family\": \"e\"}");
    EXPECT_TRUE(text.refusal.isEmpty()) << text.refusal.toStdString();
}

TEST(MasExport, LocalSteinmetzRecoversAPowerLaw)
{
    // Pv = 0.01·f^1.3·B^2.6 (kW/m³, kHz, mT) on a grid of 50 to 400 kHz and 25 to 200 mT at 25 and 100 °C.
    std::vector<TLossPoint> rows;
    for (const double t : {25.0, 100.0})
        for (const double f : {50.0, 100.0, 200.0, 400.0})
            for (const double b : {25.0, 50.0, 100.0, 200.0})
                rows.push_back({f, b, t, 0.01 * std::pow(f, 1.3) * std::pow(b, 2.6)});
    const TCoreLossTable table(rows);
    const std::optional<TSteinmetzFit> fit = LocalSteinmetz(table, 100, 60, 60);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->alpha, 1.3, 1e-9);
    EXPECT_NEAR(fit->beta, 2.6, 1e-9);
    // SI: k' = 0.01 kW/m³ · (1e-3 kHz/Hz)^1.3 · (1e3 mT/T)^2.6 = 10 W/m³ · 10^(−3.9 + 7.8).
    EXPECT_NEAR(fit->k / (10 * std::pow(10.0, 3.9)), 1.0, 1e-9);
    // At the highest measured frequency the step down is used alone.
    const std::optional<TSteinmetzFit> edge = LocalSteinmetz(table, 400, 60, 60);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->alpha, 1.3, 1e-9);
    EXPECT_FALSE(LocalSteinmetz(table, 1000, 60, 60)) << "no loss beyond the measured frequencies";
    EXPECT_EQ(MasShapeFamily(QStringLiteral("ETD 29")), QStringLiteral("etd"));
    EXPECT_EQ(MasShapeFamily(QStringLiteral("R 16/10/6")), QStringLiteral("t"));
    EXPECT_EQ(MasShapeFamily(QStringLiteral("Z noAe")), QString());
}

TEST(MasImport, DimensionsBeyondTheRangeOfDoublesGiveNoCore)
{
    // 1e300 m: the sums overflow; a core with infinite parameters would poison every calculation after it.
    const TMasImport r = ReadMasDocument(R"({"family": "t", "name": "T huge", "dimensions": {"A": 1e300,
        "B": 1e-300, "C": 1e300}})");
    EXPECT_TRUE(r.cores.empty());
    EXPECT_FALSE(r.unused.isEmpty());
    const TMasImport e = ReadMasDocument(R"({"name": "x", "family": "e", "dimensions": {"A": 1},
        "effectiveParameters": {}})");
    EXPECT_TRUE(e.cores.empty());
}
