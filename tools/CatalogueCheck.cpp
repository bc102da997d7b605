#include "tools/CatalogueCheck.h"
#include "tools/CatalogueData.h"
#include "tools/generator/CoreCalculator.h"
#include "tools/generator/CoreCatalogue.h"
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <vector>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Identifiers above this mark the user's own cores; catalogue cores are listed with flag 1, user cores 5.
constexpr double UserCoreIdBase = 1000000;
constexpr int ListedCoreValid = 1;
constexpr int UserCoreValid = 5;

// Allowed range of a column. Values outside are findings; NULLs are not (required columns are checked
// apart). Where a missing value reads as 0 in the program, an optional column may hold 0 for "no value".
struct TRangeRule {
    const char* Table;
    const char* Column;
    double Min;
    bool MinOpen; // the value must be greater than Min
    double Max;
    bool MaxOpen; // the value must be less than Max
    const char* Unit;
    const char* What;
    bool ZeroMeansAbsent;
};

// Ranges are those of real ferrite grades and catalogue cores, with room to spare, so that a slipped unit
// (T for mT, MHz for kHz, m for mm) or a sign error shows.
const std::vector<TRangeRule>& RangeRules()
{
    static const std::vector<TRangeRule> rules = {
        {"MATERIAL", "MAT_ID", 1, false, Inf, false, "", "material identifier", false},
        {"MATERIAL", "MAT_UI_VALUE", 1, false, 100000, false, "", "initial permeability", true},
        {"MATERIAL", "MAT_BS_25", 50, false, 700, false, "mT", "saturation flux density at 25 °C", true},
        {"MATERIAL", "MAT_BS_100", 50, false, 700, false, "mT", "saturation flux density at 100 °C", true},
        {"MATERIAL", "MAT_HC_25", 0, true, 2000, false, "A/m", "coercivity at 25 °C", true},
        {"MATERIAL", "MAT_HC_100", 0, true, 2000, false, "A/m", "coercivity at 100 °C", true},
        {"MATERIAL", "MAT_TC", 50, false, 700, false, "°C", "Curie temperature", true},
        {"MATERIAL", "MAT_FMIN", 0, true, 1e7, false, "kHz", "lower end of the frequency range", true},
        {"MATERIAL", "MAT_FMAX", 0, true, 1e7, false, "kHz", "upper end of the frequency range", true},
        {"MATERIAL", "MAT_TANDMUEI", 0, false, 10000, false, "1e-6", "loss factor tan δ/µi", true},
        {"MATERIAL", "MAT_ETAB", 0, false, 100, false, "1e-6/mT", "hysteresis material constant", true},
        {"MATERIAL", "MAT_ALFAF", -100, false, 100, false, "1e-6/K", "relative temperature coefficient", true},
        {"MATERIAL", "MAT_DICHTE_VALUE", 3000, false, 6000, false, "kg/m³", "density", true},
        {"MATERIAL", "MAT_DC_RESIST", 0, true, 1e12, false, "Ω·m", "DC resistivity", true},
        {"MATERIAL", "MAT_PV", 0, false, 100000, false, "kW/m³", "specified power loss", false},
        {"MATERIAL", "MAT_F", 0, false, 1e7, false, "kHz", "frequency of the power-loss specification", false},
        {"MATERIAL", "MAT_B", 0, false, 700, false, "mT", "flux density of the power-loss specification", false},
        {"MATERIAL", "MAT_T", -60, false, 350, false, "°C", "temperature of the power-loss specification", false},
        {"MATERIAL", "MAT_DT", 0, false, 200, false, "K", "maximum temperature rise", false},
        {"MATERIAL", "MAT_UA", 0, false, 1, false, "", "amplitude-permeability flag (0 or 1)", false},

        {"INITIAL_PERMEABILITY", "INP_ID", 1, false, Inf, false, "", "row identifier", false},
        {"INITIAL_PERMEABILITY", "INP_TEMP", -60, false, 350, false, "°C", "temperature", false},
        {"INITIAL_PERMEABILITY", "INP_UI_VALUE", 0, true, 1e6, false, "", "initial permeability", false},

        {"HYSTERESIS", "HST_ID", 1, false, Inf, false, "", "point identifier", false},
        {"HYSTERESIS", "HST_TEMP", -60, false, 350, false, "°C", "temperature", false},
        {"HYSTERESIS", "HST_H_VALUE", -100000, false, 100000, false, "A/m", "field strength", false},
        {"HYSTERESIS", "HST_B_VALUE", -770, false, 770, false, "mT", "flux density", false},

        {"PV_T", "PVT_F", 0, true, 1e7, false, "kHz", "frequency", false},
        {"PV_T", "PVT_B", 0, true, 700, false, "mT", "flux density", false},
        {"PV_T", "PVT_T", -60, false, 350, false, "°C", "temperature", false},
        {"PV_T", "PVT_PV", 0, true, 100000, false, "kW/m³", "specific power loss", false},

        {"PV_D", "PVD_B", 0, true, 700, false, "mT", "flux density", false},
        {"PV_D", "PVD_T", -60, false, 350, false, "°C", "temperature", false},
        {"PV_D", "PVD_PV", 0.5, false, 4, false, "", "frequency exponent of the loss", false},

        {"PV_EXPO", "PVE_F", 0, true, 1e7, false, "kHz", "frequency", false},
        {"PV_EXPO", "PVE_T", -60, false, 350, false, "°C", "temperature", false},
        {"PV_EXPO", "PVE_X", 0, true, 6, false, "", "flux-density exponent of the fit", false},

        {"PV_STEINMETZ", "PVS_T", -60, false, 350, false, "°C", "temperature", false},
        {"PV_STEINMETZ", "PVS_F", 0, true, 1e7, false, "kHz", "frequency", false},
        {"PV_STEINMETZ", "PVS_B", 0, true, 700, false, "mT", "flux density", false},
        {"PV_STEINMETZ", "PVS_PV_SIN", 0, true, 100000, false, "kW/m³", "sinusoidal power loss", false},
        {"PV_STEINMETZ", "PVS_PV_A", 0, true, 5, false, "", "Steinmetz exponent α", false},
        {"PV_STEINMETZ", "PVS_PV_B", 0, true, 6, false, "", "Steinmetz exponent β", false},

        {"MUA_B", "UAB_TEMP", -60, false, 350, false, "°C", "temperature", false},
        {"MUA_B", "UAB_B_VALUE", 0, false, 700, false, "mT", "flux density", false},
        {"MUA_B", "UAB_UA_VALUE", 0, true, 100000, false, "", "amplitude permeability", false},

        {"MUA_H", "UAH_TEMP", -60, false, 350, false, "°C", "temperature", false},
        {"MUA_H", "UAH_H_VALUE", 0, false, 100000, false, "A/m", "field strength", false},
        {"MUA_H", "UAH_UA_VALUE", 0, true, 100000, false, "", "amplitude permeability", false},

        {"MU_COMPLEX", "MUC_FREQUENCY", 0, true, 1e7, false, "kHz", "frequency", false},
        {"MU_COMPLEX", "MUC_REAL_PART", 0, true, 100000, false, "", "real part µ'", false},
        {"MU_COMPLEX", "MUC_IMAGINARY_PART", 0, true, 100000, false, "", "imaginary part µ''", false},

        {"ETAB_T", "ETA_TEMPERATURE", -60, false, 350, false, "°C", "temperature", false},
        {"ETAB_T", "ETA_ETAB_VALUE", 0, true, 100, false, "1e-6/mT", "hysteresis material constant", false},

        {"WIRE", "WIR_AWG", -3, false, 60, false, "", "AWG number", false},
        {"WIRE", "WIR_SIZE", 0, true, 20, false, "mm", "wire diameter", false},
        {"WIRE", "WIR_N_PRO_MM2", 0, true, 100000, false, "1/mm²", "turns per mm²", false},
        // Round wires fill at most π/(2√3) ≈ 0.907 of a winding window (hexagonal packing).
        {"WIRE", "WIR_FCU", 0, true, 0.907, false, "", "copper filling factor", false},

        {"LITZ", "LIT_STRANDS", 1, false, 100000, false, "", "number of strands", false},
        {"LITZ", "LIT_STRAND_D", 0, true, 2, false, "mm", "strand diameter", false},
        {"LITZ", "LIT_BUNDLE_D", 0, true, 50, false, "mm", "bundle diameter", false},

        {"FOIL", "FOI_THICKNESS", 0, true, 5, false, "mm", "foil thickness", false},

        {"CORE", "COR_ID", 1, false, Inf, false, "", "core identifier", false},
        {"CORE", "COR_VALID", 0, false, Inf, false, "", "validity flag", false},
        {"CORE", "COR_AE", 0, true, 100000, false, "mm²", "effective cross-section", true},
        {"CORE", "COR_LE", 0, true, 10000, false, "mm", "effective path length", true},
        {"CORE", "COR_VE", 0, true, 1e8, false, "mm³", "effective volume", true},
        {"CORE", "COR_AMIN", 0, true, 100000, false, "mm²", "minimum cross-section", true},
        {"CORE", "COR_AN", 0, false, 100000, false, "mm²", "winding cross-section", false},
        {"CORE", "COR_LN", 0, false, 10000, false, "mm", "average length of a turn", false},
        {"CORE", "COR_HWICKEL", 0, false, 1000, false, "mm", "winding width of the coil former", false},
        {"CORE", "COR_K1", 0, false, 100000, false, "", "AL factor K1", false},
        {"CORE", "COR_CDF", 0, false, Inf, false, "", "core distortion factor", false},
        {"CORE", "COR_RTH", 0, false, 1000, false, "K/W", "thermal resistance", false},
        {"CORE", "COR_RTHANZEIGE", 0, false, 1, false, "", "thermal-resistance flag (0 or 1)", false},
        {"CORE", "COR_LP", 0, false, 1, false, "", "low-profile flag (0 or 1)", false},
        {"CORE", "COR_LOCH", 0, false, 1, false, "", "centre-hole flag (0 or 1)", false},
        {"CORE", "COR_SMIN", 0, true, 100, false, "mm", "smallest air gap of the K-factors' fit", false},
        {"CORE", "COR_SMAX", 0, true, 100, false, "mm", "largest air gap of the K-factors' fit", false},
    };
    return rules;
}

QString Num(double v)
{
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("infinity") : QStringLiteral("-infinity");
    return QString::number(v, 'g', 12);
}

QString RangeText(const TRangeRule& r)
{
    const QString unit = *r.Unit ? QStringLiteral(" ") + QString::fromUtf8(r.Unit) : QString();
    QStringList parts;
    if (!std::isinf(r.Min))
        parts << (r.MinOpen ? QStringLiteral("> ") : QStringLiteral(">= ")) + Num(r.Min);
    if (!std::isinf(r.Max))
        parts << (r.MaxOpen ? QStringLiteral("< ") : QStringLiteral("<= ")) + Num(r.Max);
    return parts.join(QStringLiteral(" and ")) + unit;
}

struct TFinding {
    int Row; // -1 for a finding about the whole table
    int Sequence;
    QString Text;
};

// One table with its numbers parsed once; NaN marks a NULL or a value that is not a number (the type
// check reports those).
struct TNumbers {
    const TCatalogueTableData* Data = nullptr;
    QVector<QVector<double>> Values;
    QHash<QString, int> Index; // schema column name -> position in the rows

    int Rows() const { return Data ? int(Data->Rows.size()) : 0; }
    double At(int row, const QString& column) const
    {
        const int c = Index.value(column, -1);
        return c < 0 ? NaN : Values[row][c];
    }
    bool Has(const QString& column) const { return Index.contains(column); }
};

bool Present(double v) { return !std::isnan(v); }

// The cores whose dimensions are known: the shapes of the development catalogue, built from the IEC 62317
// drawings, by name and low-profile and hole flags.
const std::map<QString, TCoreShape>& KnownShapes()
{
    static const std::map<QString, TCoreShape> shapes = [] {
        std::map<QString, TCoreShape> m;
        for (const TCoreShape& s : TCoreCatalogue::DevelopmentCores())
            m.emplace(QStringLiteral("%1|%2|%3").arg(QString::fromStdString(s.Name)).arg(s.LowProfile ? 1 : 0).arg(s.Hole ? 1 : 0), s);
        return m;
    }();
    return shapes;
}

// How far a row may lie from the effective parameters computed from its shape's dimensions: the agreement of
// the computation with the makers' published figures of the standard shapes. E, planar E, ETD, EFD, ER and
// ring cores agree within 3 %; pot cores and flat-ended round legs (EQ, planar ER) within 4 %; the RM and PQ
// computations differ from published figures by up to 6 %, so only larger faults are findings there (the
// faults this catches are of 10 to 60 %: a half-height EQ, the dimensions of another shape, a slipped letter).
double GeometryTolerance(const TCoreShape& s)
{
    switch (s.Family) {
    case TCoreFamily::cfRm:
    case TCoreFamily::cfPq:
        return 0.08;
    case TCoreFamily::cfPot:
        return 0.05;
    case TCoreFamily::cfRoundLeg:
        return s.G > 0 ? 0.05 : 0.03;
    default:
        return 0.03;
    }
}
// The K-factor fit against the fringing model it is fitted to.
constexpr double FringeFitTolerance = 0.02;

class TChecker
{
public:
    explicit TChecker(const TCatalogueData& data) : FData(data)
    {
        for (const auto& table : data.Tables) {
            TNumbers n;
            n.Data = &table;
            for (int c = 0; c < table.Columns.size(); ++c)
                n.Index.insert(table.Columns[c], c);
            n.Values.resize(table.Rows.size());
            for (int r = 0; r < table.Rows.size(); ++r) {
                QVector<double>& row = n.Values[r];
                row.resize(table.Columns.size());
                for (int c = 0; c < table.Columns.size(); ++c) {
                    const TCatalogueColumn* col = table.Schema->Column(table.Columns[c]);
                    double v = NaN;
                    if (col && col->IsNumeric() && !table.Rows[r][c].isNull() && !ParseCatalogueNumber(table.Rows[r][c], &v))
                        v = NaN;
                    row[c] = v;
                }
            }
            FNumbers.insert(table.Name(), n);
        }
    }

    QStringList Run()
    {
        CheckRanges();
        CheckMaterials();
        CheckMaterialReferences();
        CheckInitialPermeability();
        CheckHysteresis();
        CheckPowerLoss();
        CheckAmplitudePermeability();
        CheckRepeatedPoints();
        CheckWires();
        CheckLitzWires();
        CheckCores();

        QStringList out;
        for (const TCatalogueTableData& table : FData.Tables) {
            out << ValidateCatalogueValues(table);
            auto& list = FFindings[table.Name()];
            std::stable_sort(list.begin(), list.end(), [](const TFinding& a, const TFinding& b) {
                return a.Row != b.Row ? a.Row < b.Row : a.Sequence < b.Sequence;
            });
            for (const TFinding& f : list)
                out << f.Text;
        }
        return out;
    }

private:
    const TNumbers& T(const char* name) const
    {
        static const TNumbers empty;
        const auto it = FNumbers.constFind(QString::fromLatin1(name));
        return it == FNumbers.constEnd() ? empty : it.value();
    }

    void Add(const TNumbers& t, int row, const QString& column, const QString& what)
    {
        const QString text = QStringLiteral("%1: column %2: %3").arg(t.Data->RowReference(row), column, what);
        FFindings[t.Data->Name()].push_back({row, FSequence++, text});
    }

    QString Text(const TNumbers& t, int row, const QString& column) const { return t.Data->Value(row, column).trimmed(); }

    void CheckRanges()
    {
        for (const TRangeRule& rule : RangeRules()) {
            const TNumbers& t = T(rule.Table);
            const QString column = QString::fromLatin1(rule.Column);
            if (!t.Has(column))
                continue;
            for (int r = 0; r < t.Rows(); ++r) {
                const double v = t.At(r, column);
                if (!Present(v) || (rule.ZeroMeansAbsent && v == 0))
                    continue;
                const bool low = rule.MinOpen ? !(v > rule.Min) : !(v >= rule.Min);
                const bool high = rule.MaxOpen ? !(v < rule.Max) : !(v <= rule.Max);
                if (low || high)
                    Add(t, r, column, QStringLiteral("%1 is out of range: expected %2 (%3)")
                                          .arg(Text(t, r, column), RangeText(rule), QString::fromUtf8(rule.What)));
            }
        }
    }

    std::set<double> MaterialIds() const
    {
        std::set<double> ids;
        const TNumbers& m = T("MATERIAL");
        for (int r = 0; r < m.Rows(); ++r)
            if (Present(m.At(r, "MAT_ID")))
                ids.insert(m.At(r, "MAT_ID"));
        return ids;
    }

    // Material ids that have at least one row in a table.
    std::set<double> IdsIn(const char* table, const char* column) const
    {
        std::set<double> ids;
        const TNumbers& t = T(table);
        for (int r = 0; r < t.Rows(); ++r)
            if (Present(t.At(r, column)))
                ids.insert(t.At(r, column));
        return ids;
    }

    void CheckMaterials()
    {
        const TNumbers& m = T("MATERIAL");
        if (!m.Data)
            return;
        const std::set<double> withPvT = IdsIn("PV_T", "PVT_MAT_ID");
        const std::set<double> withMuaB = IdsIn("MUA_B", "UAB_MAT_ID");
        QHash<QString, int> names;
        for (int r = 0; r < m.Rows(); ++r) {
            const QString name = m.Data->Value(r, "MAT_NAME");
            if (m.Has("MAT_NAME") && !name.isNull()) {
                if (name.trimmed().isEmpty())
                    Add(m, r, "MAT_NAME", QStringLiteral("the name is empty"));
                else if (names.contains(name))
                    Add(m, r, "MAT_NAME", QStringLiteral("name '%1' repeats that of row %2").arg(name, QString::number(names[name] + 1)));
                else
                    names.insert(name, r);
            }
            const double id = m.At(r, "MAT_ID");
            if (m.At(r, "MAT_VALID") == 1 && !(m.At(r, "MAT_UI_VALUE") > 0))
                Add(m, r, "MAT_UI_VALUE", QStringLiteral("a shown material (MAT_VALID = 1) needs its initial permeability"));
            const double fmin = m.At(r, "MAT_FMIN"), fmax = m.At(r, "MAT_FMAX");
            if (fmin > 0 && fmax > 0 && fmin > fmax)
                Add(m, r, "MAT_FMAX", QStringLiteral("upper end %1 kHz lies below the lower end %2 kHz").arg(Num(fmax), Num(fmin)));
            // Saturation falls as the temperature rises towards the Curie point.
            const double bs25 = m.At(r, "MAT_BS_25"), bs100 = m.At(r, "MAT_BS_100");
            if (bs25 > 0 && bs100 > 0 && bs100 > bs25)
                Add(m, r, "MAT_BS_100", QStringLiteral("Bs at 100 °C (%1 mT) exceeds Bs at 25 °C (%2 mT)").arg(Num(bs100), Num(bs25)));
            if (m.At(r, "MAT_PV") > 0) {
                if (!(m.At(r, "MAT_F") > 0))
                    Add(m, r, "MAT_F", QStringLiteral("MAT_PV > 0 needs the frequency of its specification (> 0 kHz)"));
                if (!(m.At(r, "MAT_B") > 0))
                    Add(m, r, "MAT_B", QStringLiteral("MAT_PV > 0 needs the flux density of its specification (> 0 mT)"));
                if (!Present(m.At(r, "MAT_T")))
                    Add(m, r, "MAT_T", QStringLiteral("MAT_PV > 0 needs the temperature of its specification"));
                if (Present(id) && !withPvT.count(id))
                    Add(m, r, "MAT_PV", QStringLiteral("MAT_PV > 0 marks power-loss data, but PV_T holds no row of material %1").arg(Num(id)));
            }
            if (m.At(r, "MAT_UA") > 0 && Present(id) && !withMuaB.count(id))
                Add(m, r, "MAT_UA", QStringLiteral("MAT_UA > 0 marks amplitude-permeability data, but MUA_B holds no row of material %1").arg(Num(id)));
        }
    }

    void CheckMaterialReferences()
    {
        const std::set<double> ids = MaterialIds();
        for (const TCatalogueTableData& table : FData.Tables) {
            for (const QString& column : table.Columns) {
                if (!column.endsWith(QStringLiteral("_MAT_ID")))
                    continue;
                const TNumbers& t = FNumbers[table.Name()];
                for (int r = 0; r < t.Rows(); ++r) {
                    const QString raw = table.Value(r, column);
                    const double id = t.At(r, column);
                    if (raw.isNull())
                        Add(t, r, column, QStringLiteral("the row belongs to no material (NULL)"));
                    else if (Present(id) && !ids.count(id))
                        Add(t, r, column, QStringLiteral("material %1 does not exist in MATERIAL").arg(Num(id)));
                }
            }
        }
    }

    // Row indexes grouped by the values of the group columns (rows with a missing group value are left out).
    std::map<std::vector<double>, std::vector<int>> Group(const TNumbers& t, const QStringList& columns) const
    {
        std::map<std::vector<double>, std::vector<int>> groups;
        for (int r = 0; r < t.Rows(); ++r) {
            std::vector<double> key;
            bool complete = true;
            for (const QString& c : columns) {
                const double v = t.At(r, c);
                complete = complete && Present(v);
                key.push_back(v);
            }
            if (complete)
                groups[key].push_back(r);
        }
        return groups;
    }

    // Rows of each group ordered by x (rows without x or y left out; equal x keep their source order).
    std::vector<std::vector<int>> Curves(const TNumbers& t, const QStringList& groupColumns, const QString& x,
                                         const QString& y) const
    {
        std::vector<std::vector<int>> curves;
        for (auto& [key, rows] : Group(t, groupColumns)) {
            std::vector<int> points;
            for (int r : rows)
                if (Present(t.At(r, x)) && Present(t.At(r, y)))
                    points.push_back(r);
            std::stable_sort(points.begin(), points.end(), [&](int a, int b) { return t.At(a, x) < t.At(b, x); });
            curves.push_back(points);
        }
        return curves;
    }

    void CheckInitialPermeability()
    {
        const TNumbers& t = T("INITIAL_PERMEABILITY");
        if (!t.Data)
            return;
        // Rows of one material ordered by INP_ID trace the curve; GetMuiT brackets by temperature, so the
        // temperatures must rise with the identifier and never repeat.
        for (const auto& rows : Curves(t, {"INP_MAT_ID"}, "INP_ID", "INP_TEMP"))
            for (size_t i = 1; i < rows.size(); ++i) {
                const double prev = t.At(rows[i - 1], "INP_TEMP"), cur = t.At(rows[i], "INP_TEMP");
                if (!(cur > prev))
                    Add(t, rows[i], "INP_TEMP",
                        QStringLiteral("%1 °C does not rise above %2 °C of row %3 (rows ordered by INP_ID must follow the temperature)")
                            .arg(Num(cur), Num(prev)).arg(rows[i - 1] + 1));
            }
        // The material's µi is the initial permeability at 25 °C; the curve's 25 °C point should agree
        // within the usual ±30 % grade tolerance.
        const TNumbers& m = T("MATERIAL");
        QHash<double, double> ui;
        for (int r = 0; r < m.Rows(); ++r)
            if (m.At(r, "MAT_UI_VALUE") > 0 && Present(m.At(r, "MAT_ID")))
                ui.insert(m.At(r, "MAT_ID"), m.At(r, "MAT_UI_VALUE"));
        for (int r = 0; r < t.Rows(); ++r) {
            const double id = t.At(r, "INP_MAT_ID"), mu = t.At(r, "INP_UI_VALUE");
            if (t.At(r, "INP_TEMP") != 25 || !ui.contains(id) || !(mu > 0))
                continue;
            const double listed = ui.value(id);
            if (std::fabs(mu - listed) > 0.3 * listed)
                Add(t, r, "INP_UI_VALUE", QStringLiteral("µi %1 at 25 °C differs by more than 30 % from the material's MAT_UI_VALUE %2")
                                              .arg(Num(mu), Num(listed)));
        }
    }

    void CheckHysteresis()
    {
        const TNumbers& t = T("HYSTERESIS");
        const TNumbers& m = T("MATERIAL");
        if (!t.Data || !m.Data)
            return;
        QHash<double, std::pair<double, double>> bs;
        for (int r = 0; r < m.Rows(); ++r)
            if (Present(m.At(r, "MAT_ID")))
                bs.insert(m.At(r, "MAT_ID"), {m.At(r, "MAT_BS_25"), m.At(r, "MAT_BS_100")});
        for (int r = 0; r < t.Rows(); ++r) {
            const double id = t.At(r, "HST_MAT_ID"), temp = t.At(r, "HST_TEMP"), b = t.At(r, "HST_B_VALUE");
            if (!bs.contains(id) || !Present(temp) || !Present(b))
                continue;
            // Bs falls with temperature: the 25 °C value bounds loops from 25 °C up, the 100 °C value loops
            // from 100 °C up. Below 25 °C the material's figures give no bound.
            const auto [bs25, bs100] = bs.value(id);
            double limit = NaN;
            QString at;
            if (temp >= 100 && bs100 > 0) {
                limit = bs100;
                at = QStringLiteral("100");
            } else if (temp >= 25 && bs25 > 0) {
                limit = bs25;
                at = QStringLiteral("25");
            }
            if (Present(limit) && std::fabs(b) > 1.1 * limit)
                Add(t, r, "HST_B_VALUE", QStringLiteral("|B| = %1 mT exceeds 1.1 × Bs(%2 °C) = %3 mT")
                                             .arg(Num(std::fabs(b)), at, Num(1.1 * limit)));
        }
    }

    // Within each curve the y value must rise strictly with x; repeated x are reported apart.
    void CheckRising(const TNumbers& t, const QStringList& group, const QString& x, const QString& y,
                     const QString& why)
    {
        for (const auto& rows : Curves(t, group, x, y))
            for (size_t i = 1; i < rows.size(); ++i) {
                const int a = rows[i - 1], b = rows[i];
                if (t.At(a, x) == t.At(b, x))
                    continue;
                if (!(t.At(b, y) > t.At(a, y)))
                    Add(t, b, y, QStringLiteral("%1 does not rise above %2 of row %3 at %4 = %5 (%6)")
                                     .arg(Num(t.At(b, y)), Num(t.At(a, y))).arg(a + 1)
                                     .arg(x, Num(t.At(a, x)), why));
            }
    }

    void CheckPowerLoss()
    {
        const TNumbers& t = T("PV_T");
        if (!t.Data)
            return;
        CheckRising(t, {"PVT_MAT_ID", "PVT_B", "PVT_T"}, "PVT_F", "PVT_PV",
                    QStringLiteral("the loss grows with frequency at fixed B and T"));
        CheckRising(t, {"PVT_MAT_ID", "PVT_F", "PVT_T"}, "PVT_B", "PVT_PV",
                    QStringLiteral("the loss grows with flux density at fixed f and T"));

        // Measured points by material, temperature, frequency and flux density.
        std::map<std::vector<double>, int> points;
        for (int r = 0; r < t.Rows(); ++r) {
            const std::vector<double> key = {t.At(r, "PVT_MAT_ID"), t.At(r, "PVT_T"), t.At(r, "PVT_F"), t.At(r, "PVT_B")};
            if (std::none_of(key.begin(), key.end(), [](double v) { return std::isnan(v); }) && t.At(r, "PVT_PV") > 0)
                points.emplace(key, r);
        }

        // The Steinmetz table's sinusoidal loss is the measured loss of the same operating point.
        const TNumbers& s = T("PV_STEINMETZ");
        for (int r = 0; r < s.Rows(); ++r) {
            const auto it = points.find({s.At(r, "PVS_MAT_ID"), s.At(r, "PVS_T"), s.At(r, "PVS_F"), s.At(r, "PVS_B")});
            const double sin = s.At(r, "PVS_PV_SIN");
            if (it == points.end() || !(sin > 0))
                continue;
            const double measured = t.At(it->second, "PVT_PV");
            if (std::fabs(sin - measured) > 0.05 * measured)
                Add(s, r, "PVS_PV_SIN", QStringLiteral("%1 kW/m³ differs by more than 5 % from the measured %2 kW/m³ of PV_T row %3 at the same T, f and B")
                                            .arg(Num(sin), Num(measured)).arg(it->second + 1));
        }

        // The power-law fit ln Pv = C + X·ln B must reproduce the measured points it was fitted to: a fit off
        // by more than half the measured value has a wrong coefficient (a decimal logarithm, W/m³, T for mT).
        const TNumbers& e = T("PV_EXPO");
        for (int r = 0; r < e.Rows(); ++r) {
            const double id = e.At(r, "PVE_MAT_ID"), f = e.At(r, "PVE_F"), temp = e.At(r, "PVE_T");
            const double x = e.At(r, "PVE_X"), c = e.At(r, "PVE_C");
            if (!Present(id) || !Present(f) || !Present(temp) || !Present(x) || !Present(c))
                continue;
            double worst = 1;
            int worstRow = -1;
            for (auto it = points.lower_bound({id, temp, f, -Inf}); it != points.end(); ++it) {
                if (it->first[0] != id || it->first[1] != temp || it->first[2] != f)
                    break;
                const double measured = t.At(it->second, "PVT_PV");
                const double fitted = std::exp(c + x * std::log(it->first[3]));
                const double ratio = std::max(fitted / measured, measured / fitted);
                if (ratio > worst) {
                    worst = ratio;
                    worstRow = it->second;
                }
            }
            if (worstRow >= 0 && worst > 1.5)
                Add(e, r, "PVE_C", QStringLiteral("the fit gives %1 kW/m³ at B = %2 mT where PV_T row %3 holds %4 kW/m³ (off by more than a factor 1.5)")
                                       .arg(Num(std::exp(c + x * std::log(t.At(worstRow, "PVT_B")))), Num(t.At(worstRow, "PVT_B")))
                                       .arg(worstRow + 1)
                                       .arg(Num(t.At(worstRow, "PVT_PV"))));
        }
    }

    // µa over B (or H) rises from µi to one maximum and then falls towards saturation.
    void CheckSinglePeak(const TNumbers& t, const QString& matColumn, const QString& temp, const QString& x,
                         const QString& y, const QString& curve)
    {
        for (const auto& rows : Curves(t, {matColumn, temp}, x, y)) {
            int peak = -1;
            for (size_t i = 1; i < rows.size(); ++i) {
                const int a = rows[i - 1], b = rows[i];
                if (t.At(a, x) == t.At(b, x))
                    continue;
                if (t.At(b, y) < t.At(a, y)) {
                    if (peak < 0)
                        peak = a;
                } else if (t.At(b, y) > t.At(a, y) && peak >= 0) {
                    Add(t, b, y, QStringLiteral("µa rises again (%1 after %2) past its maximum %3 at %4 = %5 (row %6): %7 must have a single peak")
                                     .arg(Num(t.At(b, y)), Num(t.At(a, y)), Num(t.At(peak, y)), x, Num(t.At(peak, x)))
                                     .arg(peak + 1)
                                     .arg(curve));
                }
            }
        }
    }

    void CheckAmplitudePermeability()
    {
        if (const TNumbers& b = T("MUA_B"); b.Data)
            CheckSinglePeak(b, "UAB_MAT_ID", "UAB_TEMP", "UAB_B_VALUE", "UAB_UA_VALUE", QStringLiteral("µa(B)"));
        if (const TNumbers& h = T("MUA_H"); h.Data)
            CheckSinglePeak(h, "UAH_MAT_ID", "UAH_TEMP", "UAH_H_VALUE", "UAH_UA_VALUE", QStringLiteral("µa(H)"));
    }

    // A measured point stored twice makes the lookups that pick one row ambiguous.
    void CheckRepeats(const char* table, const QStringList& columns)
    {
        const TNumbers& t = T(table);
        if (!t.Data)
            return;
        for (const QString& c : columns)
            if (!t.Has(c))
                return;
        for (const auto& [key, rows] : Group(t, columns))
            for (size_t i = 1; i < rows.size(); ++i)
                Add(t, rows[i], columns.last(), QStringLiteral("repeats the point of row %1 (%2)")
                                                    .arg(rows[0] + 1).arg(columns.join(QStringLiteral(", "))));
    }

    void CheckRepeatedPoints()
    {
        CheckRepeats("PV_T", {"PVT_MAT_ID", "PVT_B", "PVT_T", "PVT_F"});
        CheckRepeats("PV_D", {"PVD_MAT_ID", "PVD_B", "PVD_T"});
        CheckRepeats("PV_EXPO", {"PVE_MAT_ID", "PVE_T", "PVE_F"});
        CheckRepeats("PV_STEINMETZ", {"PVS_MAT_ID", "PVS_T", "PVS_F", "PVS_B"});
        CheckRepeats("MUA_B", {"UAB_MAT_ID", "UAB_TEMP", "UAB_B_VALUE"});
        CheckRepeats("MUA_H", {"UAH_MAT_ID", "UAH_TEMP", "UAH_H_VALUE"});
        CheckRepeats("MU_COMPLEX", {"MUC_MAT_ID", "MUC_FREQUENCY"});
        CheckRepeats("ETAB_T", {"ETA_MAT_ID", "ETA_TEMPERATURE"});
        CheckRepeats("WIRE", {"WIR_AWG"});
        CheckRepeats("LITZ", {"LIT_STRAND_D", "LIT_STRANDS"});
        CheckRepeats("FOIL", {"FOI_THICKNESS"});
    }

    void CheckLitzWires()
    {
        const TNumbers& t = T("LITZ");
        if (!t.Data)
            return;
        for (int r = 0; r < t.Rows(); ++r) {
            const double n = t.At(r, "LIT_STRANDS"), d = t.At(r, "LIT_STRAND_D"), bundle = t.At(r, "LIT_BUNDLE_D");
            if (!(n > 0) || !(d > 0) || !(bundle > 0))
                continue;
            // Round strands fill at most π/(2√3) ≈ 0.907 of the bundle's circle (hexagonal packing).
            const double packing = n * d * d / (bundle * bundle);
            if (packing > 0.907)
                Add(t, r, "LIT_BUNDLE_D", QStringLiteral("%1 mm cannot hold %2 strands of %3 mm (copper share %4)")
                                              .arg(Num(bundle), Num(n), Num(d), Num(packing)));
        }
    }

    void CheckWires()
    {
        const TNumbers& t = T("WIRE");
        if (!t.Data)
            return;
        // A higher AWG number is a thinner wire.
        for (const auto& rows : Curves(t, {}, "WIR_AWG", "WIR_SIZE"))
            for (size_t i = 1; i < rows.size(); ++i) {
                const int a = rows[i - 1], b = rows[i];
                if (t.At(a, "WIR_AWG") != t.At(b, "WIR_AWG") && !(t.At(b, "WIR_SIZE") < t.At(a, "WIR_SIZE")))
                    Add(t, b, "WIR_SIZE", QStringLiteral("diameter %1 mm is not below %2 mm of AWG %3 (a higher AWG is thinner)")
                                              .arg(Num(t.At(b, "WIR_SIZE")), Num(t.At(a, "WIR_SIZE")), Num(t.At(a, "WIR_AWG"))));
            }
        for (int r = 0; r < t.Rows(); ++r) {
            const double d = t.At(r, "WIR_SIZE"), n = t.At(r, "WIR_N_PRO_MM2"), fcu = t.At(r, "WIR_FCU");
            if (!(d > 0) || !(n > 0))
                continue;
            // Even bare wires in hexagonal packing give no more than 2/√3 turns per d².
            const double most = 2.0 / std::sqrt(3.0) / (d * d);
            if (n > most * 1.01)
                Add(t, r, "WIR_N_PRO_MM2", QStringLiteral("%1 turns per mm² do not fit wires of %2 mm (at most %3)")
                                               .arg(Num(n), Num(d), Num(most)));
            // The copper share of the window is the turns per mm² times the copper section of one turn.
            if (fcu > 0) {
                const double copper = n * std::numbers::pi * d * d / 4.0;
                if (std::fabs(fcu - copper) > 0.1 * copper)
                    Add(t, r, "WIR_FCU", QStringLiteral("%1 differs by more than 10 % from turns per mm² × copper section = %2")
                                             .arg(Num(fcu), Num(copper)));
            }
        }
    }

    void CheckCores()
    {
        const TNumbers& t = T("CORE");
        if (!t.Data)
            return;
        auto listed = [&](int r) {
            const double v = t.At(r, "COR_VALID");
            return v == ListedCoreValid || v == UserCoreValid;
        };
        QHash<QString, int> listedNames;   // name -> first listed row
        QHash<QString, int> catalogueKinds; // name + variant flags -> first catalogue row
        for (int r = 0; r < t.Rows(); ++r) {
            const QString name = t.Data->Value(r, "COR_NAME");
            if (listed(r) && !name.isNull() && !listedNames.contains(name))
                listedNames.insert(name, r);
        }
        for (int r = 0; r < t.Rows(); ++r) {
            const QString name = t.Data->Value(r, "COR_NAME");
            const double valid = t.At(r, "COR_VALID"), id = t.At(r, "COR_ID");
            const double lp = t.At(r, "COR_LP"), loch = t.At(r, "COR_LOCH");
            if (t.Has("COR_NAME") && !name.isNull() && name.trimmed().isEmpty())
                Add(t, r, "COR_NAME", QStringLiteral("the name is empty"));
            if (valid == UserCoreValid && Present(id) && id <= UserCoreIdBase)
                Add(t, r, "COR_ID", QStringLiteral("a user core (COR_VALID = 5) needs an identifier above %1").arg(Num(UserCoreIdBase)));
            if (Present(valid) && !listed(r) && !name.isNull()) {
                // Such a row is reached only as the low-profile or with-hole variant of a listed core.
                if (!listedNames.contains(name) || !(lp == 1 || loch == 1))
                    Add(t, r, "COR_VALID", QStringLiteral("%1 keeps the core out of the list, and it is no low-profile or with-hole variant of a listed core named %2")
                                               .arg(Num(valid), name));
            }
            if (valid == ListedCoreValid && !name.isNull()) {
                const QString kind = QStringLiteral("%1|%2|%3").arg(name, Num(lp), Num(loch));
                if (catalogueKinds.contains(kind))
                    Add(t, r, "COR_NAME", QStringLiteral("repeats core %1 with the same low-profile and hole flags as row %2")
                                              .arg(name, QString::number(catalogueKinds[kind] + 1)));
                else
                    catalogueKinds.insert(kind, r);
            }
            const double ae = t.At(r, "COR_AE"), le = t.At(r, "COR_LE"), ve = t.At(r, "COR_VE"), amin = t.At(r, "COR_AMIN");
            if (listed(r)) {
                for (const char* column : {"COR_AE", "COR_LE", "COR_VE"})
                    if (!(t.At(r, column) > 0))
                        Add(t, r, column, QStringLiteral("a listed core needs a value > 0"));
            }
            // Ve = Ae·le by the definition of the effective parameters; catalogue figures are rounded.
            if (ae > 0 && le > 0 && ve > 0 && std::fabs(ve - ae * le) > 0.05 * ae * le)
                Add(t, r, "COR_VE", QStringLiteral("Ve = %1 mm³ differs by more than 5 % from Ae·le = %2 mm³")
                                        .arg(Num(ve), Num(ae * le)));
            if (ae > 0 && amin > 0 && amin > ae)
                Add(t, r, "COR_AMIN", QStringLiteral("Amin = %1 mm² exceeds Ae = %2 mm²").arg(Num(amin), Num(ae)));
            if (t.At(r, "COR_RTHANZEIGE") == 1 && !(t.At(r, "COR_RTH") > 0))
                Add(t, r, "COR_RTH", QStringLiteral("COR_RTHANZEIGE = 1 offers the core for the power calculation, which needs Rth > 0"));
            if (t.At(r, "COR_AN") > 0 && !(t.At(r, "COR_LN") > 0))
                Add(t, r, "COR_LN", QStringLiteral("a core with a winding cross-section (COR_AN > 0) needs the length of a turn"));
            // COR_HWICKEL is the coil former's winding width along the centre leg (the wire pitch m·h/N lays the
            // turns of a layer side by side over it), not the radial build An/h of the winding. A turn encircles
            // the centre leg and the winding's build, so lN > π·build = π·An/h: a width at or below π·An/lN is
            // the build or another short length. The former lies inside the window, which the magnetic path
            // crosses twice on a shell core (h < le/2) and once round a ring core (h < le).
            const double an = t.At(r, "COR_AN"), ln = t.At(r, "COR_LN"), width = t.At(r, "COR_HWICKEL");
            if (an > 0 && ln > 0 && width > 0) {
                const QString name = t.Data->Value(r, "COR_NAME");
                const bool ring = name.startsWith(QLatin1Char('R')) && !name.startsWith(QLatin1String("RM"));
                const double narrowest = std::numbers::pi * an / ln;
                if (width <= narrowest)
                    Add(t, r, "COR_HWICKEL",
                        QStringLiteral("winding width %1 mm is implausibly small: An/width = %2 mm of build would need "
                                       "a turn longer than lN = %3 mm (the width must exceed π·An/lN = %4 mm; is it the build?)")
                            .arg(Num(width), QString::number(an / width, 'g', 4), Num(ln),
                                 QString::number(narrowest, 'g', 4)));
                const double widest = ring ? le : le / 2;
                if (le > 0 && width >= widest)
                    Add(t, r, "COR_HWICKEL",
                        QStringLiteral("winding width %1 mm is wider than the winding window allows (%2 mm: %3)")
                            .arg(Num(width), Num(widest), ring ? QStringLiteral("le of the ring")
                                                               : QStringLiteral("half of le, which crosses the window twice")));
            }
            // AL = K1·s^K2 falls as the gap s grows, a little slower than 1/s because of fringing.
            const double k1 = t.At(r, "COR_K1"), k2 = t.At(r, "COR_K2");
            if (k1 > 0 && Present(k2) && !(k2 >= -1.5 && k2 <= -0.3))
                Add(t, r, "COR_K2", QStringLiteral("%1 is out of range: expected >= -1.5 and <= -0.3 with K1 > 0 (AL falls with the gap)")
                                        .arg(Num(k2)));
            // The K-factors' fitted gaps: both or neither, a range, and only beside K-factors.
            const double sMin = t.At(r, "COR_SMIN"), sMax = t.At(r, "COR_SMAX");
            if (Present(sMin) != Present(sMax))
                Add(t, r, Present(sMin) ? "COR_SMAX" : "COR_SMIN",
                    QStringLiteral("the K-factors' fitted gaps need both COR_SMIN and COR_SMAX"));
            else if (Present(sMin) && !(sMin < sMax))
                Add(t, r, "COR_SMAX", QStringLiteral("%1 mm is not above COR_SMIN = %2 mm").arg(Num(sMax), Num(sMin)));
            else if (Present(sMin) && !(k1 > 0))
                Add(t, r, "COR_SMIN", QStringLiteral("fitted gaps without K-factors (COR_K1)"));
            if (valid != UserCoreValid && !name.isNull())
                CheckKnownShape(t, r, name, lp == 1, loch == 1);
            if (k1 > 0 && Present(k2) && ae > 0 && le > 0)
                CheckFringeAl(t, r, ae, le, k1, k2);
        }
    }

    // A catalogue core of known dimensions: its effective parameters recomputed by IEC 60205.
    void CheckKnownShape(const TNumbers& t, int r, const QString& name, bool lowProfile, bool hole)
    {
        const auto it = KnownShapes().find(QStringLiteral("%1|%2|%3").arg(name).arg(lowProfile ? 1 : 0).arg(hole ? 1 : 0));
        if (it == KnownShapes().end())
            return;
        const TEffectiveParameters p = TCoreCalculator::Effective(it->second);
        const struct {
            const char* Column;
            const char* Quantity;
            const char* Unit;
            double Computed;
        } quantities[] = {{"COR_AE", "Ae", "mm²", p.Ae}, {"COR_LE", "le", "mm", p.Le}, {"COR_VE", "Ve", "mm³", p.Ve},
                          {"COR_AMIN", "Amin", "mm²", p.Amin}};
        for (const auto& q : quantities) {
            const double v = t.At(r, q.Column);
            if (Present(v) && std::fabs(v - q.Computed) > GeometryTolerance(it->second) * q.Computed)
                Add(t, r, QString::fromLatin1(q.Column),
                    QStringLiteral("%1 = %2 %3 differs by %4 % from %5 %3 computed (IEC 60205) from the dimensions of %6")
                        .arg(QString::fromLatin1(q.Quantity), Num(v), QString::fromUtf8(q.Unit),
                             QString::number(100 * (v - q.Computed) / q.Computed, 'f', 1), Num(TCoreCalculator::ThreeFigures(q.Computed)), name));
        }
        if (!TCoreCalculator::HasGapFactors(it->second))
            return;
        // The K-factors against the fringing model they are fitted to, over the gaps of the fit.
        const double k1 = t.At(r, "COR_K1"), k2 = t.At(r, "COR_K2");
        if (!(k1 > 0) || !Present(k2))
            return;
        const TGapFactors fit = TCoreCalculator::GapFactors(it->second, p);
        double worst = 0, at = 0;
        for (int i = 0; i <= 60; ++i) {
            const double gap = fit.FittedFrom * std::pow(fit.FittedTo / fit.FittedFrom, i / 60.0);
            const double model = TCoreCalculator::GappedAl(it->second, p, gap);
            const double d = (k1 * std::pow(gap, k2) - model) / model;
            if (std::fabs(d) > std::fabs(worst))
                worst = d, at = gap;
        }
        // The stated fitted gaps lie within those of the fit (the generator rounds them inwards to 0.01 mm).
        const double sMin = t.At(r, "COR_SMIN"), sMax = t.At(r, "COR_SMAX");
        if (Present(sMin) && Present(sMax) && (sMin < fit.FittedFrom - 0.005 || sMax > fit.FittedTo + 0.005))
            Add(t, r, QStringLiteral("COR_SMAX"),
                QStringLiteral("the fitted gaps %1 to %2 mm reach beyond those over which K1·s^K2 follows the fringing model of %3 within %4 % (%5 to %6 mm)")
                    .arg(Num(sMin), Num(sMax), name, Num(100 * FringeFitTolerance), QString::number(fit.FittedFrom, 'g', 3),
                         QString::number(fit.FittedTo, 'g', 3)));
        if (std::fabs(worst) > FringeFitTolerance)
            Add(t, r, QStringLiteral("COR_K1"),
                QStringLiteral("AL = K1·s^K2 differs by %1 % at s = %2 mm from the fringing model of %3 (McLyman's fringing factor), more than %4 % (fitted gaps %5 to %6 mm)")
                    .arg(QString::number(100 * worst, 'f', 1), QString::number(at, 'g', 3), name, Num(100 * FringeFitTolerance),
                         QString::number(fit.FittedFrom, 'g', 3), QString::number(fit.FittedTo, 'g', 3)));
    }

    // Fringing only adds permeance: the K-factor AL is at least the AL of the ideal gapped core (without fringe
    // flux) with the row's Ae and le, for the K-factor grades QA1 and QA2 of the catalogue, at every valid gap.
    void CheckFringeAl(const TNumbers& t, int r, double ae, double le, double k1, double k2)
    {
        const TNumbers& m = T("MATERIAL");
        if (!m.Data)
            return;
        double mu = 0;
        QString grade;
        for (int i = 0; i < m.Rows(); ++i) {
            const QString n = m.Data->Value(i, "MAT_NAME");
            const double v = m.At(i, "MAT_UI_VALUE");
            if ((n == QLatin1String("QA1") || n == QLatin1String("QA2")) && v > mu)
                mu = v, grade = n;
        }
        if (!(mu > 1))
            return;
        for (int i = 0; i <= 60; ++i) {
            const double gap = TCoreCalculator::MinValidGap * std::pow(TCoreCalculator::MaxValidGap / TCoreCalculator::MinValidGap, i / 60.0);
            // Without fringe flux: µe = 1/((s/le)·(1 − 1/µi) + 1/µi), AL = µ0·µe·Ae/le (AL in nH: 1e6·µ0·mm²/mm).
            const double ideal = 4e-7 * std::numbers::pi * 1e6 * ae / (gap * (1 - 1 / mu) + le / mu);
            const double fringe = k1 * std::pow(gap, k2);
            if (fringe < ideal * (1 - 1e-3)) {
                Add(t, r, QStringLiteral("COR_K1"),
                    QStringLiteral("AL with fringe flux K1·s^K2 = %1 nH is below the AL without fringe flux %2 nH at s = %3 mm (%4, µi %5): fringing only adds permeance")
                        .arg(QString::number(fringe, 'g', 4), QString::number(ideal, 'g', 4), QString::number(gap, 'g', 3), grade, Num(mu)));
                return;
            }
        }
    }

    const TCatalogueData& FData;
    QHash<QString, TNumbers> FNumbers;
    QHash<QString, std::vector<TFinding>> FFindings;
    int FSequence = 0;
};
} // namespace

QStringList CheckCatalogueData(const TCatalogueData& data)
{
    return TChecker(data).Run();
}

QStringList CheckCatalogue(const QString& source, const QString& key, QString* summary, bool keyRequired)
{
    const QFileInfo info(source);
    TCatalogueData data;
    QStringList findings;
    if (info.isDir()) {
        // A table without a file is built empty, as the builder does.
        data.LoadCsvFolder(source, &findings);
    } else if (info.isFile()) {
        QString error;
        if (!data.LoadDatabase(source, key, &findings, &error, keyRequired)) {
            if (summary)
                *summary = QStringLiteral("%1: cannot be read").arg(source);
            return {error};
        }
    } else if (info.exists()) {
        if (summary)
            *summary = QStringLiteral("%1: cannot be read").arg(source);
        return {QStringLiteral("%1: neither a catalogue file nor a CSV folder (a device or a pipe)").arg(source)};
    } else {
        if (summary)
            *summary = QStringLiteral("%1: not found").arg(source);
        return {QStringLiteral("%1: no such file or folder").arg(source)};
    }
    findings << CheckCatalogueData(data);
    if (summary) {
        if (findings.isEmpty())
            *summary = QStringLiteral("%1: catalogue OK (%2 tables, %3 rows checked)")
                           .arg(source).arg(data.Tables.size()).arg(data.RowCount());
        else
            *summary = QStringLiteral("%1: %2 finding(s) in %3 tables, %4 rows")
                           .arg(source).arg(findings.size()).arg(data.Tables.size()).arg(data.RowCount());
    }
    return findings;
}
