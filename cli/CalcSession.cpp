#include "cli/CalcSession.h"
#include "cli/CalcResult.h"
#include "cli/Commands.h"
#include "compute/CvnError.h"
#include "compute/CoreNameOrder.h"
#include "data/PowerLossData.h"
#include "design/ReadoutDesign.h"
#include <QLocale>
#include <QStringList>
#include <QString>
#include <utility>

TCalcSession::TCalcSession(const std::string& cataloguePath) : FCataloguePath(cataloguePath) {}

TCalcSession::~TCalcSession() = default;

TDm& TCalcSession::Dm()
{
    if (!FDm) {
        try {
            FDm = std::make_unique<TDm>(TDm::TReadOnlyCatalogue{QString::fromStdString(FCataloguePath)});
        } catch (const ECvnError& e) {
            throw ECalcRefusal("cannot open the catalogue " + FCataloguePath + ": " + e.Message().toStdString());
        }
    }
    if (FInBatch && !FBatchRead) {
        FDm->conCvn.ExecDirect(QStringLiteral("BEGIN"));
        FBatchRead = true;
    }
    return *FDm;
}

void TCalcSession::BeginBatch(bool curvesWanted)
{
    FInBatch = true;
    FCurvesWanted = curvesWanted;
    if (FDm)
        Dm();
}

void TCalcSession::EndBatch()
{
    FInBatch = false;
    FCurvesWanted = true;
    if (std::exchange(FBatchRead, false) && FDm && FDm->conCvn.InTransaction())
        FDm->conCvn.ExecDirect(QStringLiteral("COMMIT"));
}

const TCurve& TCalcSession::MuaBCurve(qint64 materialId, int temperature)
{
    const auto key = std::make_pair(materialId, temperature);
    auto it = FMuaBCurves.find(key);
    if (it == FMuaBCurves.end())
        it = FMuaBCurves.emplace(key, Dm().MuaBCurve(materialId, temperature)).first;
    return it->second;
}

const TCoreLossTable& TCalcSession::MeasuredLoss(qint64 materialId)
{
    auto it = FLossTables.find(materialId);
    if (it == FLossTables.end()) {
        std::vector<TLossPoint> rows;
        for (const TPvMeasuredRow& row : PvMeasuredRows(Dm(), materialId))
            rows.push_back({row.f, row.b, row.t, row.pv});
        it = FLossTables.emplace(materialId, TCoreLossTable(rows)).first;
    }
    return it->second;
}

const QVector<double>& TCalcSession::WireTurnsPerMm2()
{
    if (!FWireTurns) {
        QVector<double> turns;
        for (const TWireData& wire : Dm().Wires())
            turns.append(wire.turnsPerMm2);
        FWireTurns = std::move(turns);
    }
    return *FWireTurns;
}

const std::string& TCalcSession::WireText(size_t index)
{
    auto it = FWireTexts.find(index);
    if (it == FWireTexts.end()) {
        const TWireData& wire = Dm().Wires().at(index);
        it = FWireTexts.emplace(index, WireSizeText(wire.d, wire.awg, QLocale::c()).toStdString()).first;
    }
    return it->second;
}

const TBiasOperatingPointSolver& TCalcSession::BiasSolver(double bs, double mua0, double mui, double dmurev)
{
    std::unique_ptr<TBiasOperatingPointSolver>& solver = FBiasSolvers[{bs, mua0, mui, dmurev}];
    if (!solver)
        solver = std::make_unique<TBiasOperatingPointSolver>(bs, mua0, mui, dmurev);
    return *solver;
}

const std::vector<TCoreData>& TCalcSession::Cores()
{
    if (!FCores)
        FCores = Dm().Cores();
    return *FCores;
}

const std::vector<TMaterialData>& TCalcSession::Materials()
{
    if (!FMaterials)
        FMaterials = Dm().Materials();
    return *FMaterials;
}

TCalcSession::TCoreChoice TCalcSession::ChooseCore(const TInputValues& inputs, TCoreListKind kind, bool thermalTab)
{
    std::string key = inputs.Text("core");
    key += '\n' + std::to_string(int(kind)) + (thermalTab ? "t" : "-");
    for (const char* box : {"low-profile", "with-hole"})
        key += inputs.Given(box) ? (inputs.Flag(box) ? "1" : "0") : "-";
    if (const auto known = FCoreChoices.find(key); known != FCoreChoices.end())
        return known->second;
    const QString typed = QString::fromStdString(inputs.Text("core"));
    if (typed.trimmed().isEmpty())
        throw ECalcUsage("--core is required (see: corvana-calc list cores)");
    const std::vector<TCoreData>& cores = Cores();
    TCoreChoice choice;
    // The name as listed, else the one name it stands for as typed ("E42/21/15" for "E 42/21/15").
    for (const TCoreData& row : cores)
        if (CoreAdmitted(kind, row) && row.name == typed) {
            choice.head = &row;
            break;
        }
    if (!choice.head) {
        QStringList names;
        for (const TCoreData& row : cores)
            if (CoreAdmitted(kind, row) && CoreNameIs(row.name, typed)) {
                if (!choice.head)
                    choice.head = &row;
                if (!names.contains(row.name))
                    names << row.name;
            }
        if (names.size() > 1)
            throw ECalcUsage("core \"" + typed.toStdString() + "\" may be any of \"" +
                             names.join("\", \"").toStdString() + "\": type the name as listed");
    }
    if (!choice.head)
        throw ECalcUsage("core \"" + typed.toStdString() + "\" is not offered for this calculation");
    const QString name = choice.head->name;
    const TCoreVariantOptions options = CoreVariantOptions(cores, name);
    choice.lowProfile = options.lowProfileChecked;
    choice.withHole = options.withHoleChecked;
    // A box typed on the command line fixes that feature; the other keeps what the page pre-checks.
    if (inputs.Given("low-profile")) {
        choice.lowProfile = inputs.Flag("low-profile");
        if (choice.lowProfile && !options.lowProfileOffered)
            throw ECalcUsage("core \"" + name.toStdString() + "\" has no low-profile variant");
    }
    if (inputs.Given("with-hole")) {
        choice.withHole = inputs.Flag("with-hole");
        if (choice.withHole && !options.withHoleOffered)
            throw ECalcUsage("core \"" + name.toStdString() + "\" has no variant with a centre hole");
    }
    const std::vector<const TCoreData*> rows =
        CoreVariantRows(cores, name, choice.lowProfile, choice.withHole, thermalTab, choice.head->id);
    choice.calc = rows.empty() ? nullptr : rows.front();
    FCoreChoices.emplace(std::move(key), choice);
    return choice;
}

const TMaterialData& TCalcSession::ChooseMaterial(const TInputValues& inputs, TMaterialListKind kind)
{
    const std::string key = inputs.Text("material") + '\n' + std::to_string(int(kind));
    if (const auto known = FMaterialChoices.find(key); known != FMaterialChoices.end())
        return *known->second;
    const TMaterialData& row = FindMaterial(inputs, kind);
    FMaterialChoices.emplace(key, &row);
    return row;
}

const TMaterialData& TCalcSession::FindMaterial(const TInputValues& inputs, TMaterialListKind kind)
{
    const QString name = QString::fromStdString(inputs.Text("material"));
    if (name.trimmed().isEmpty())
        throw ECalcUsage("--material is required (see: corvana-calc list materials)");
    for (const TMaterialData& row : Materials())
        if (MaterialAdmitted(kind, row) && row.name == name)
            return row;
    // As typed: "qa2" for QA2, when it names one material only.
    const TMaterialData* match = nullptr;
    for (const TMaterialData& row : Materials())
        if (MaterialAdmitted(kind, row) && row.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            if (match && match->name != row.name)
                throw ECalcUsage("material \"" + name.toStdString() + "\" may be " + match->name.toStdString() +
                                 " or " + row.name.toStdString() + ": type the name as listed");
            match = match ? match : &row;
        }
    if (match)
        return *match;
    throw ECalcUsage("material \"" + name.toStdString() + "\" is not offered for this calculation");
}
