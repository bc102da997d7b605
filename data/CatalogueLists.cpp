#include "data/CatalogueLists.h"
#include "compute/CvnError.h"
#include "data/CvnStatement.h"
#include "data/SchemaObjects.h"
#include "compute/CoreNameOrder.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace {
TCatalogueValue OptionalNumber(const TCvnStatement& row, int column) { return row.OptDouble(column); }

// A name as the lists show it: a missing one reads as an empty text.
QString NameText(QByteArrayView utf8)
{
    const QString name = QString::fromUtf8(utf8);
    return name.isNull() ? QString("") : name;
}

// The names of rows being read, as the engine stores them (UTF-8), kept in one buffer for the sort.
class TNameKeys
{
public:
    void Add(QByteArrayView utf8)
    {
        FStarts.push_back(FBytes.size());
        FBytes.append(utf8.data(), size_t(utf8.size()));
    }
    std::string_view Name(size_t row) const
    {
        const size_t end = row + 1 < FStarts.size() ? FStarts[row + 1] : FBytes.size();
        return std::string_view(FBytes).substr(FStarts[row], end - FStarts[row]);
    }

private:
    std::string FBytes;
    std::vector<size_t> FStarts;
};

// ORDER BY name, id as the catalogue engine sorts: names by their UTF-8 bytes; with sortKeys (one per row, e.g.
// CoreNameSortKey) by those keys first, so rows of one name still stay together, ordered by key. Sorting the
// rows read in table order is much cheaper than the engine's walk through the name index with a page read per
// row. The rows come without their names, which are given once the rows are sorted; returns where each sorted
// row was read.
template <typename TRow>
std::vector<size_t> SortByNameAndId(std::vector<TRow>& rows, const TNameKeys& names,
                                    const TNameKeys* sortKeys = nullptr)
{
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sortKeys) {
            const int byKey = sortKeys->Name(a).compare(sortKeys->Name(b));
            if (byKey != 0)
                return byKey < 0;
        }
        const int byName = names.Name(a).compare(names.Name(b));
        return byName != 0 ? byName < 0 : rows[a].id < rows[b].id;
    });
    // The rows move into their sorted places in place, cycle by cycle: a sorted second copy of a list of
    // thousands of rows would cost fresh memory pages at start-up.
    std::vector<bool> placed(rows.size(), false);
    for (size_t start = 0; start < rows.size(); ++start) {
        if (placed[start])
            continue;
        TRow first = std::move(rows[start]);
        size_t to = start;
        for (size_t from = order[to]; from != start; from = order[to]) {
            rows[to] = std::move(rows[from]);
            placed[to] = true;
            to = from;
        }
        rows[to] = std::move(first);
        placed[to] = true;
    }
    return order;
}

// True when sorted row i has the name of the row before it (a core's variant rows follow it).
bool SameNameAsBefore(const TNameKeys& names, const std::vector<size_t>& order, size_t i)
{
    return i > 0 && names.Name(order[i]) == names.Name(order[i - 1]);
}

// The sorted rows' names; rows of one name (a core and its variant rows) share one text.
template <typename TRow>
void GiveNames(std::vector<TRow>& rows, const TNameKeys& names, const std::vector<size_t>& order)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view name = names.Name(order[i]);
        rows[i].name = SameNameAsBefore(names, order, i) ? rows[i - 1].name
                                                         : NameText(QByteArrayView(name.data(), name.size()));
    }
}

// Cores are listed as an engineer reads their names (family, then the dimensions as numbers).
std::string CoreSortKeyOf(QByteArrayView utf8)
{
    return CoreNameSortKey(std::string_view(utf8.data(), size_t(utf8.size())));
}

// A core row's columns: the list entry's first, then the numbers.
const QString CoreEntryColumns = QStringLiteral("COR_ID, COR_NAME, COR_RTHANZEIGE, COR_VALID");
const QString CoreNumberColumns = QStringLiteral("COR_AE, COR_AMIN, COR_AN, COR_AR, COR_CDF, COR_HWICKEL, "
                                                 "COR_K1, COR_K2, COR_LE, COR_LN, COR_RTH, COR_VE, COR_LOCH, COR_LP");

// The numbers and the K-factors' fitted gaps; catalogues written before the gaps were stored have no such
// columns, NULL stands in.
QString CoreNumberColumnsOf(TCvnConnection& connection)
{
    return CoreNumberColumns + (CatalogueHasColumn(connection, QStringLiteral("CORE"), QStringLiteral("COR_SMIN"))
                                    ? QStringLiteral(", COR_SMIN, COR_SMAX")
                                    : QStringLiteral(", NULL, NULL"));
}

// A core row's columns but the name.
template <typename TCore> void ReadCoreEntry(const TCvnStatement& row, TCore& c)
{
    c.id = row.Int64(0);
    c.showsRth = row.Int64(2) == 1;
    c.valid = row.Int32(3);
}

// The core's geometry as a calculation may use it: every dimension (Ae, Amin, An, Ve, le, lN, coil height), the
// ungapped AL, the distortion factor and Rth is 0 or missing (no data) or a positive number of a real core, and
// the fringe-flux factors are finite. A row that holds a negative, tiny (below 1e-6 of its unit) or huge
// (above 1e9) value, as only a damaged or crafted file does, has no usable geometry: all of it reads as
// missing, so that each calculation refuses the core with its invalid-core message instead of computing
// negative gaps or overflowing. The largest real ferrite cores stay far inside: E 100 has Ve ≈ 2e5 mm³.
bool UsableGeometry(const TCoreData& c)
{
    constexpr double Smallest = 1e-6;
    constexpr double Largest = 1e9;
    for (const TCatalogueValue v : {c.ae, c.amin, c.an, c.ar, c.cdf, c.coilHeight, c.le, c.ln, c.rth, c.ve})
        if (v && *v != 0 && !(*v >= Smallest && *v <= Largest))
            return false;
    for (const TCatalogueValue v : {c.k1, c.k2})
        if (v && !(std::abs(*v) <= Largest))
            return false;
    return true;
}

void DropGeometry(TCoreData& c)
{
    for (TCatalogueValue* v : {&c.ae, &c.amin, &c.an, &c.ar, &c.cdf, &c.coilHeight, &c.k1, &c.k2, &c.le, &c.ln,
                               &c.rth, &c.ve})
        v->reset();
}

TCoreData ReadCoreRow(const TCvnStatement& row)
{
    TCoreData c;
    ReadCoreEntry(row, c);
    // An infinite dimension makes the geometry unusable like a negative one, rather than the whole catalogue.
    bool finite = true;
    const auto geometry = [&](int column) -> TCatalogueValue {
        try {
            return OptionalNumber(row, column);
        } catch (const ECvnError&) {
            finite = false;
            return std::nullopt;
        }
    };
    c.ae = geometry(4);
    c.amin = geometry(5);
    c.an = geometry(6);
    c.ar = geometry(7);
    c.cdf = geometry(8);
    c.coilHeight = geometry(9);
    c.k1 = geometry(10);
    c.k2 = geometry(11);
    c.le = geometry(12);
    c.ln = geometry(13);
    c.rth = geometry(14);
    c.ve = geometry(15);
    c.withHole = row.IsNull(16) ? -1 : row.Int32(16);
    c.lowProfile = row.IsNull(17) ? -1 : row.Int32(17);
    if (!finite || !UsableGeometry(c))
        DropGeometry(c);
    // The K-factors' fitted gaps: an unreadable pair reads as missing (KFactorGapRange then takes the general
    // range), as the pair of an older catalogue without the columns does.
    finite = true;
    c.kGapMin = geometry(18);
    c.kGapMax = geometry(19);
    if (!finite)
        c.kGapMin.reset(), c.kGapMax.reset();
    return c;
}
} // namespace

std::vector<TCoreData> ReadCores(TCvnConnection& connection)
{
    TCvnStatement row(connection,
                      QStringList{"SELECT", CoreEntryColumns + ',', CoreNumberColumnsOf(connection), "FROM CORE"});
    std::vector<TCoreData> cores;
    TNameKeys names;
    TNameKeys sortKeys;
    while (row.Next()) {
        names.Add(row.Utf8(1));
        sortKeys.Add(CoreSortKeyOf(row.Utf8(1)));
        cores.push_back(ReadCoreRow(row));
    }
    GiveNames(cores, names, SortByNameAndId(cores, names, &sortKeys));
    return cores;
}

std::shared_ptr<const std::vector<TCoreListEntry>> ReadCoreList(TCvnConnection& connection)
{
    // The entries and the one text their names view, kept and released together.
    struct TList {
        QString names;
        std::vector<TCoreListEntry> rows;
    };
    auto list = std::make_shared<TList>();
    TNameKeys keys;
    TNameKeys sortKeys;
    {
        TCvnStatement row(connection, QStringList{"SELECT", CoreEntryColumns, "FROM CORE"});
        while (row.Next()) {
            keys.Add(row.Utf8(1));
            sortKeys.Add(CoreSortKeyOf(row.Utf8(1)));
            ReadCoreEntry(row, list->rows.emplace_back());
        }
    }
    std::vector<TCoreListEntry>& rows = list->rows;
    const std::vector<size_t> order = SortByNameAndId(rows, keys, &sortKeys);
    // Each name once, in list order. A name's UTF-16 text has at most as many units as its UTF-8 bytes, so the
    // text is allocated once; the views are taken when it is complete all the same.
    size_t bytes = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        bytes += SameNameAsBefore(keys, order, i) ? 0 : keys.Name(order[i]).size();
    list->names.reserve(qsizetype(bytes));
    std::vector<std::pair<qsizetype, qsizetype>> spans(rows.size()); // start and length in the text
    for (size_t i = 0; i < rows.size(); ++i) {
        if (SameNameAsBefore(keys, order, i)) {
            spans[i] = spans[i - 1];
            continue;
        }
        const std::string_view name = keys.Name(order[i]);
        const qsizetype start = list->names.size();
        list->names += QString::fromUtf8(name.data(), qsizetype(name.size()));
        spans[i] = {start, list->names.size() - start};
    }
    const QStringView text(list->names);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].name = text.mid(spans[i].first, spans[i].second);
    return std::shared_ptr<const std::vector<TCoreListEntry>>(list, &list->rows);
}

std::vector<TCoreData> ReadCoresNamed(TCvnConnection& connection, const QString& name)
{
    TCvnStatement row(connection, QStringList{"SELECT", CoreEntryColumns + ',', CoreNumberColumnsOf(connection), "FROM CORE",
                                              "WHERE COR_NAME = :Name", "ORDER BY COR_ID"});
    row.Bind(QStringLiteral("Name"), name);
    std::vector<TCoreData> cores;
    while (row.Next()) {
        cores.push_back(ReadCoreRow(row));
        cores.back().name = name;
    }
    return cores;
}

std::vector<TMaterialData> ReadMaterials(TCvnConnection& connection)
{
    TCvnStatement row(connection, QStringList{
        "SELECT MAT_ID, MAT_NAME, MAT_UI_VALUE, MAT_DICHTE_VALUE, MAT_BS_25, MAT_BS_100, MAT_DT, MAT_PV,",
        "MAT_F, MAT_B, MAT_T, MAT_UA, MAT_VALID", "FROM MATERIAL"});
    std::vector<TMaterialData> materials;
    TNameKeys names;
    while (row.Next()) {
        TMaterialData m;
        m.id = row.Int64(0);
        names.Add(row.Utf8(1));
        m.mui = OptionalNumber(row, 2);
        m.density = OptionalNumber(row, 3);
        m.bs25 = OptionalNumber(row, 4);
        m.bs100 = OptionalNumber(row, 5);
        m.dt = OptionalNumber(row, 6);
        m.pv = OptionalNumber(row, 7);
        m.f = OptionalNumber(row, 8);
        m.b = OptionalNumber(row, 9);
        m.t = OptionalNumber(row, 10);
        m.mua = row.Int32(11);
        m.valid = row.Int32(12);
        materials.push_back(std::move(m));
    }
    GiveNames(materials, names, SortByNameAndId(materials, names));
    return materials;
}

namespace {
bool CoreAdmittedAs(TCoreListKind kind, int validity, bool showsRth, QStringView name)
{
    const bool valid = validity == 1 || validity == 5;
    switch (kind) {
    case TCoreListKind::clValid:
        return valid;
    case TCoreListKind::clWithThermalResistance:
        // A hidden row stays hidden, also when it carries a thermal resistance.
        return valid && showsRth;
    case TCoreListKind::clRing:
        // LIKE 'R%' as the catalogue engine reads it: case-insensitive for ASCII letters.
        return valid && name.startsWith(QLatin1String("R"), Qt::CaseInsensitive) &&
               !name.startsWith(QLatin1String("RM"), Qt::CaseInsensitive);
    }
    return false;
}
} // namespace

bool CoreAdmitted(TCoreListKind kind, const TCoreListEntry& core)
{
    return CoreAdmittedAs(kind, core.valid, core.showsRth, core.name);
}

bool CoreAdmitted(TCoreListKind kind, const TCoreData& core)
{
    return CoreAdmittedAs(kind, core.valid, core.showsRth, core.name);
}

QStringList NonSinusoidalMaterialNames()
{
    return {QStringLiteral("QA3"), QStringLiteral("QA2"), QStringLiteral("QA4"), QStringLiteral("QA5"),
            QStringLiteral("QA6")};
}

bool MaterialAdmitted(TMaterialListKind kind, const TMaterialData& material)
{
    if (material.valid != 1)
        return false;
    switch (kind) {
    case TMaterialListKind::mlValid:
        return true;
    case TMaterialListKind::mlWithTemperatureRise:
        return Value(material.dt) > 0;
    case TMaterialListKind::mlWithAmplitudePermeability:
        return material.mua == 1;
    case TMaterialListKind::mlWithAmplitudeCurves:
        return material.mua > 0;
    case TMaterialListKind::mlWithLossData:
        return Value(material.pv) > 0;
    case TMaterialListKind::mlNonSinusoidal: {
        static const QStringList names = NonSinusoidalMaterialNames();
        return names.contains(material.name, Qt::CaseSensitive);
    }
    }
    return false;
}

TCoreVariantOptions CoreVariantOptions(const std::vector<TCoreData>& cores, QStringView coreName)
{
    TCoreVariantOptions options;
    for (const TCoreData& row : cores) {
        if (row.name != coreName)
            continue;
        const bool valid = row.valid == 1;
        if (row.lowProfile == 1) {
            options.lowProfileOffered = true;
            options.lowProfileChecked = options.lowProfileChecked || valid;
        }
        if (row.withHole == 1) {
            options.withHoleOffered = true;
            options.withHoleChecked = options.withHoleChecked || valid;
        }
    }
    return options;
}

std::vector<const TCoreData*> CoreVariantRows(const std::vector<TCoreData>& cores, QStringView coreName,
                                              bool lowProfile, bool withHole, bool thermalTab, qint64 headCoreId)
{
    std::vector<const TCoreData*> rows;
    for (const TCoreData& core : cores) {
        if (core.name != coreName)
            continue;
        if (lowProfile || withHole) {
            if (core.lowProfile != (lowProfile ? 1 : 0) || core.withHole != (withHole ? 1 : 0))
                continue;
        } else if (!CoreAdmitted(thermalTab ? TCoreListKind::clWithThermalResistance : TCoreListKind::clValid, core)) {
            continue;
        }
        rows.push_back(&core);
    }
    std::stable_partition(rows.begin(), rows.end(), [headCoreId](const TCoreData* c) { return c->id == headCoreId; });
    return rows;
}
