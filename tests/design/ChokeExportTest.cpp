// The choke of one core and material for export: a litz or foil design of the advisor keeps its own winding
// (not a round wire picked by the litz or foil index), and the design by catalogue keys refuses what it cannot
// design.
#include "design/ChokeExport.h"
#include "design/MasDocument.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace {

// Pv = 100 kW/m³ · (f/100 kHz)^1.3 · (B/100 mT)^2.6 at 25 … 140 °C.
TChokeMaterial PowerLawMaterial()
{
    TChokeMaterial m;
    m.data.id = 7;
    m.data.name = QStringLiteral("QX1");
    m.data.mui = 2000;
    m.data.bs25 = 500;
    m.data.bs100 = 400;
    m.data.mua = 1;
    m.data.valid = 1;
    m.tc = 220;
    m.mua0 = {{25.0, 2000.0}, {100.0, 2000.0}};
    std::vector<TLossPoint> rows;
    for (double t : {25.0, 60.0, 100.0, 140.0})
        for (double f : {50.0, 100.0, 200.0})
            for (double b : {5.0, 10.0, 25.0, 50.0, 100.0, 200.0})
                rows.push_back({f, b, t, 100.0 * std::pow(f / 100.0, 1.3) * std::pow(b / 100.0, 2.6)});
    m.loss = TCoreLossTable(rows);
    return m;
}

// One E core (Ae 100 mm², le 50 mm, An 100 mm², lN 50 mm, coil height 10 mm, Rth 20 K/W), one material, a
// round wire listed before the litz and foil so that a wrong index would pick it.
TChokeCatalogue Catalogue()
{
    TChokeCatalogue c;
    TCoreData core;
    core.id = 42;
    core.name = QStringLiteral("E 20/10");
    core.ae = 100;
    core.le = 50;
    core.ve = 5000;
    core.rth = 20;
    core.showsRth = true;
    core.an = 100;
    core.ln = 50;
    core.coilHeight = 10;
    core.valid = 1;
    c.cores = {core};
    c.materials = {PowerLawMaterial()};
    c.wires = {{"18", 1.0, 0, 0.7}};
    c.litz = {{60, 0.1, 1.0}};
    c.foils = {0.2};
    return c;
}

TChokeRequirements Requirements(unsigned kinds)
{
    TChokeRequirements r;
    r.l = 0.1;
    r.idc = 2;
    r.ripple = 0.4;
    r.f = 100;
    r.windingKinds = kinds;
    r.maxFill = 100;
    r.maxJ = 1e3;
    return r;
}

// Copper by IEC 60028: 1/58 Ω·mm²/m at 20 °C, 0.393 %/K.
double CopperRho(double t) { return 1.0 / 58.0 * (1 + 0.00393 * (t - 20)); }

} // namespace

TEST(DesignedChoke, ALitzOrFoilDesignKeepsItsOwnWinding)
{
    const TChokeCatalogue catalogue = Catalogue();
    QString refusal;
    const TDesignedChoke litz = DesignedChoke(catalogue, 0, 0, Requirements(ckLitz), 0.5, &refusal);
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    ASSERT_EQ(litz.design.kind, TChokeWindingKind::Litz);
    EXPECT_EQ(litz.wire, nullptr) << "no round wire by the litz index";
    ASSERT_TRUE(litz.winding);
    EXPECT_EQ(litz.winding->kind, TWindingKind::wkLitz);
    EXPECT_EQ(litz.winding->litz.strands, 60);
    EXPECT_EQ(litz.winding->litz.strandD, 0.1);
    EXPECT_EQ(litz.winding->litz.bundleD, 1.0);
    // Rdc = ρ(T)·N·lN / (n·π·ds²/4) by hand, at the reached temperature.
    const double n = litz.design.turns;
    const double byHand = CopperRho(litz.design.t) * n * 50e-3 / (60 * std::numbers::pi * 0.1 * 0.1 / 4);
    EXPECT_NEAR(ChokeDcResistance(litz) / byHand, 1, 0.005);
    // The MAS document carries the litz wire.
    QStringList notes;
    const nlohmann::ordered_json doc = MasChokeDocument(litz, {}, &notes);
    ASSERT_TRUE(doc.contains("magnetic")) << notes.join('\n').toStdString();
    const auto& wire = doc["magnetic"]["coil"]["functionalDescription"][0]["wire"];
    EXPECT_EQ(wire["type"], "litz");
    EXPECT_EQ(wire["numberConductors"], 60);

    const TDesignedChoke foil = DesignedChoke(catalogue, 0, 0, Requirements(ckFoil), 0.5, &refusal);
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    ASSERT_EQ(foil.design.kind, TChokeWindingKind::Foil);
    EXPECT_EQ(foil.wire, nullptr);
    ASSERT_TRUE(foil.winding);
    EXPECT_EQ(foil.winding->foil.thickness, 0.2);
    EXPECT_EQ(foil.winding->foil.width, 10.0) << "over the coil height";
    // Rdc = ρ(T)·N·lN / (t·b) by hand.
    const double foilByHand = CopperRho(foil.design.t) * foil.design.turns * 50e-3 / (0.2 * 10);
    EXPECT_NEAR(ChokeDcResistance(foil) / foilByHand, 1, 0.005);
}

// A round winding of k wires in parallel: the exported Rac(f) is the advisor's (N·k conductors share the layers,
// copper at the reached temperature), and MAS names the k parallels.
TEST(DesignedChoke, RoundWiresInParallelKeepTheirCountAndTheAdvisorsRac)
{
    TChokeCatalogue catalogue = Catalogue();
    catalogue.wires = {{"30", 0.25, 0, 0.6}}; // one thin wire: 2 A needs several in parallel at 12 A/mm²
    TChokeRequirements req = Requirements(ckRound);
    req.maxJ = 12;
    req.maxStrands = 4;
    QString refusal;
    const TDesignedChoke c = DesignedChoke(catalogue, 0, 0, req, 0.5, &refusal);
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    ASSERT_EQ(c.design.kind, TChokeWindingKind::Round);
    ASSERT_NE(c.wire, nullptr);
    // One 0.25 mm wire carries 2 A at 40.7 A/mm², so at most 12 A/mm² needs 4 of them (10.2 A/mm²).
    ASSERT_EQ(c.design.strands, 4);
    // Rdc = ρ(T)·N·lN / (4·π·d²/4) by hand.
    const double byHand = CopperRho(c.design.t) * c.design.turns * 50e-3 / (4 * std::numbers::pi * 0.25 * 0.25 / 4);
    EXPECT_NEAR(ChokeDcResistance(c) / byHand, 1, 0.005);
    // (the advisor's Rac is of its last temperature iterate, within the balance's tolerance of T)
    EXPECT_NEAR(ChokeAcResistance(c, req.f) / c.design.rac, 1, 1e-6);
    QStringList notes;
    const nlohmann::ordered_json doc = MasChokeDocument(c, {}, &notes);
    ASSERT_TRUE(doc.contains("magnetic")) << notes.join('\n').toStdString();
    EXPECT_EQ(doc["magnetic"]["coil"]["functionalDescription"][0]["numberParallels"], 4);
}

TEST(DesignedChoke, ByKeysRefusesWhatItCannotDesign)
{
    TChokeCatalogue catalogue = Catalogue();
    QString refusal;
    const TDesignedChoke round = DesignedChokeOfKeys(catalogue, 42, 7, Requirements(ckRound), 0.5, &refusal);
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    EXPECT_EQ(round.core, &catalogue.cores[0]);
    ASSERT_NE(round.wire, nullptr);
    EXPECT_EQ(round.wire->d, 1.0);

    const struct {
        qint64 core, material;
        bool dropLoss;
        const char* refusal;
    } cases[] = {
        {41, 7, false, "The core or the material is not in the advisor's catalogue."},
        {42, 8, false, "The core or the material is not in the advisor's catalogue."},
        {42, 7, true, "The material has no loss data: the choke's core loss cannot be given."},
    };
    for (const auto& c : cases) {
        TChokeCatalogue changed = Catalogue();
        if (c.dropLoss)
            changed.materials[0].loss = TCoreLossTable();
        refusal.clear();
        const TDesignedChoke none = DesignedChokeOfKeys(changed, c.core, c.material, Requirements(ckRound), 0.5, &refusal);
        EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
        EXPECT_EQ(none.core, nullptr);
    }
}
