#include "design/ChokeExport.h"
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"

TDesignedChoke DesignedChoke(const TChokeCatalogue& catalogue, int core, int material, const TChokeRequirements& req,
                             double duty, QString* refusal)
{
    TDesignedChoke c;
    c.core = &catalogue.cores[size_t(core)];
    c.material = &catalogue.materials[size_t(material)];
    c.req = req;
    c.duty = duty;
    c.design = DesignChoke(catalogue, core, material, req);
    if (!c.design.HasLosses()) {
        if (refusal)
            *refusal = ChokeRefusalText(c.design.refusal);
        return c;
    }
    // The advisor's round wire by its index into the wires; a litz or foil design's index is one into the litz
    // constructions or the foil thicknesses, and its winding is given as such, laid out as the advisor lays it.
    const TChokeDesign& d = c.design;
    const double h = Value(c.core->coilHeight);
    switch (d.kind) {
    case TChokeWindingKind::Round:
        c.wire = &catalogue.wires[size_t(d.wire)];
        break;
    case TChokeWindingKind::Litz: {
        const TLitzData& litz = catalogue.litz[size_t(d.wire)];
        TWindingSpec w;
        w.kind = TWindingKind::wkLitz;
        w.turns = d.turns;
        w.layers = d.layers;
        w.width = h;
        w.litz = {litz.strandD, double(litz.strands), litz.bundleD};
        c.winding = w;
        break;
    }
    case TChokeWindingKind::Foil: {
        TWindingSpec w;
        w.kind = TWindingKind::wkFoil;
        w.turns = d.turns;
        w.width = h;
        w.foil = {catalogue.foils[size_t(d.wire)], h, ChokeFoilInsulation};
        c.winding = w;
        break;
    }
    }
    return c;
}

TDesignedChoke DesignedChokeOfKeys(const TChokeCatalogue& catalogue, qint64 coreId, qint64 materialId,
                                   const TChokeRequirements& req, double duty, QString* refusal)
{
    const auto refuse = [refusal](const QString& text) {
        if (refusal)
            *refusal = text;
        return TDesignedChoke{};
    };
    int core = -1, material = -1;
    for (size_t i = 0; i < catalogue.cores.size() && core < 0; ++i)
        if (catalogue.cores[i].id == coreId)
            core = int(i);
    for (size_t i = 0; i < catalogue.materials.size() && material < 0; ++i)
        if (catalogue.materials[i].data.id == materialId)
            material = int(i);
    if (core < 0 || material < 0)
        return refuse(QStringLiteral("The core or the material is not in the advisor's catalogue."));
    if (catalogue.materials[size_t(material)].loss.Empty())
        return refuse(QStringLiteral("The material has no loss data: the choke's core loss cannot be given."));
    return DesignedChoke(catalogue, core, material, req, duty, refusal);
}

double ChokeDesignBs(const TDesignedChoke& c)
{
    const double l = Langevin(c.design.r);
    return l > 0 ? c.design.bdc / l : 0.0;
}

double ChokeDcResistance(const TDesignedChoke& c)
{
    if (c.winding)
        return WindingDcResistance(*c.winding, Value(c.core->ln), CopperResistivityAt(c.design.t));
    return c.design.rdc;
}

double ChokeAcResistance(const TDesignedChoke& c, double f)
{
    if (c.winding)
        return ChokeDcResistance(c) * WindingAcFactor(*c.winding, f, CopperResistivityAt(c.design.t));
    if (!c.wire)
        return 0.0;
    // As the advisor designs it: the N·k conductors of k wires in parallel share the layers, copper at the
    // reached temperature (Rdc is already at it).
    const TChokeDesign& d = c.design;
    return d.rdc * DowellRoundWireFactor(c.wire->d, f, d.layers, double(d.turns) * std::max(1, d.strands) / d.layers,
                                         Value(c.core->coilHeight), CopperResistivityAt(d.t));
}

TLangevinChoke ChokeLangevinCore(const TDesignedChoke& c)
{
    TLangevinChoke l;
    l.turns = c.design.turns;
    l.ae = Value(c.core->ae) * 1e-6;
    l.le = Value(c.core->le) * 1e-3;
    l.mui = Value(c.material->data.mui);
    l.mue = c.design.mue;
    l.bs = ChokeDesignBs(c) * 1e-3;
    return l;
}

TSpiceChokeInputs ChokeSpiceInputs(const TDesignedChoke& c, const QString& name)
{
    TSpiceChokeInputs in;
    in.name = name;
    QString winding = QStringLiteral("%1 mm wire in %2 layers").arg(c.wire ? c.wire->d : 0.0).arg(c.design.layers);
    if (c.winding && c.winding->kind == TWindingKind::wkLitz)
        winding = QStringLiteral("litz %1 x %2 mm in %3 layers")
                      .arg(c.winding->litz.strands)
                      .arg(c.winding->litz.strandD)
                      .arg(c.winding->layers);
    else if (c.winding && c.winding->kind == TWindingKind::wkFoil)
        winding = QStringLiteral("foil %1 x %2 mm").arg(c.winding->foil.thickness).arg(c.winding->foil.width);
    in.title = ChokeCoreText(*c.core) + QStringLiteral(", ") + c.material->data.name +
               QStringLiteral(", N = %1, %2, air gap %3 mm, at %4 degC")
                   .arg(c.design.turns)
                   .arg(winding)
                   .arg(QString::number(c.design.s, 'f', 3))
                   .arg(QString::number(c.design.t, 'f', 1));
    in.core = ChokeLangevinCore(c);
    in.rdc = ChokeDcResistance(c);
    in.fSwitch = c.req.f;
    for (const double f : SpiceLadderFitFrequencies(c.req.f))
        in.rac.push_back({f, ChokeAcResistance(c, f)});
    in.idc = c.req.idc;
    in.ripple = c.req.ripple;
    in.duty = c.duty;
    in.pCore = c.design.pCore;
    return in;
}
