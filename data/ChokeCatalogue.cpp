#include "data/ChokeCatalogue.h"
#include "compute/CurveLookup.h"
#include "compute/VectorState.h"
#include "data/CatalogueLists.h"
#include "data/CvnStatement.h"
#include "data/uDataModule.h"
#include <map>
#include <set>

TChokeCatalogue ReadChokeCatalogue(TDm& dm)
{
    TChokeCatalogue catalogue;
    catalogue.cores = ReadCores(dm.conCvn);
    catalogue.wires = dm.Wires();
    catalogue.litz = dm.LitzWires();
    catalogue.foils = dm.FoilThicknesses();
    std::map<qint64, size_t> byId;
    for (TMaterialData& m : ReadMaterials(dm.conCvn)) {
        byId[m.id] = catalogue.materials.size();
        catalogue.materials.push_back({std::move(m), 0, {}, {}, false, 0, 1, 0});
    }
    const auto material = [&](qint64 id) -> TChokeMaterial* {
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : &catalogue.materials[it->second];
    };

    TCvnStatement tc(dm.conCvn, QStringList{"SELECT MAT_ID, MAT_TC FROM MATERIAL"});
    while (tc.Next())
        if (TChokeMaterial* m = material(tc.Int64(0)))
            m->tc = tc.Double(1);

    // µa at B = 0 from each measured µa(B) curve, read as the DC-bias tab reads it (the curve by ascending B).
    TCvnStatement mua(dm.conCvn, QStringList{"SELECT UAB_MAT_ID, UAB_TEMP, UAB_B_VALUE, UAB_UA_VALUE FROM MUA_B",
                                             "ORDER BY UAB_MAT_ID, UAB_TEMP, UAB_B_VALUE"});
    std::map<std::pair<qint64, double>, TCurve> curves;
    while (mua.Next())
        curves[{mua.Int64(0), mua.Double(1)}].push_back({mua.Double(2), mua.Double(3)});
    for (const auto& [key, curve] : curves)
        if (TChokeMaterial* m = material(key.first))
            m->mua0.emplace_back(key.second, InterpolateSortedCurve(curve, 0.0));

    // In the table's own order (one pass over it), each material's table built as soon as its rows end, so
    // only one material's rows are held at a time; should a material's rows come in more than one run, all rows
    // are read again grouped by material.
    // The logarithms of the loss tables run at full speed only with the vector registers left clean.
    ClearUpperVectorState();
    const auto readLoss = [&](const QStringList& sql) {
        TCvnStatement pv(dm.conCvn, sql);
        std::vector<TLossPoint> rows;
        qint64 current = 0;
        std::set<qint64> built;
        const auto build = [&]() {
            if (!rows.empty())
                if (TChokeMaterial* m = material(current))
                    m->loss = TCoreLossTable(rows);
            built.insert(current);
            rows.clear();
        };
        while (pv.Next()) {
            const qint64 id = pv.Int64(0);
            if (id != current || rows.empty()) {
                if (!rows.empty())
                    build();
                if (built.count(id))
                    return false;
                current = id;
            }
            rows.push_back({pv.Double(1), pv.Double(2), pv.Double(3), pv.Double(4)});
        }
        build();
        return true;
    };
    if (!readLoss(QStringList{"SELECT PVT_MAT_ID, PVT_F, PVT_B, PVT_T, PVT_PV FROM PV_T"}))
        readLoss(QStringList{"SELECT PVT_MAT_ID, PVT_F, PVT_B, PVT_T, PVT_PV FROM PV_T", "ORDER BY PVT_MAT_ID"});
    return catalogue;
}

TMasMaterialFacts MasMaterialFacts(TDm& dm, qint64 materialId)
{
    TMasMaterialFacts facts;
    bool ok = false;
    const double rho = dm.GetMaterialData(materialId, QStringLiteral("MAT_DC_RESIST")).trimmed().toDouble(&ok);
    if (ok && rho > 0)
        facts.resistivity = rho;
    return facts;
}
