#include "data/CatalogueSchema.h"

namespace {
using K = TColumnKind;

TCatalogueColumn Col(const char* name, TColumnKind kind, bool required = false, int length = 0)
{
    TCatalogueColumn c;
    c.Name = QString::fromLatin1(name);
    c.Kind = kind;
    c.Required = required;
    c.Length = length;
    return c;
}

// A column added after the first catalogues were shipped (read as missing from older catalogues).
TCatalogueColumn LaterCol(const char* name, TColumnKind kind)
{
    TCatalogueColumn c = Col(name, kind);
    c.Later = true;
    return c;
}

TCatalogueColumn KeyCol(const char* name)
{
    TCatalogueColumn c = Col(name, K::ckInteger, true);
    c.Key = true;
    return c;
}

QVector<TCatalogueTable> MakeTables()
{
    QVector<TCatalogueTable> t;

    // One row per ferrite material. Temperatures °C, frequencies kHz, flux densities mT, field strengths A/m.
    t.push_back({"MATERIAL",
                 {KeyCol("MAT_ID"), Col("MAT_NAME", K::ckString, true, 100), Col("MAT_UI_VALUE", K::ckFloat),
                  Col("MAT_BS_25", K::ckFloat), Col("MAT_BS_100", K::ckFloat), Col("MAT_HC_25", K::ckFloat),
                  Col("MAT_HC_100", K::ckFloat), Col("MAT_TC", K::ckFloat), Col("MAT_FMIN", K::ckFloat),
                  Col("MAT_FMAX", K::ckFloat), Col("MAT_TANDMUEI", K::ckFloat), Col("MAT_ETAB", K::ckFloat),
                  Col("MAT_ALFAF", K::ckFloat), Col("MAT_DICHTE_VALUE", K::ckFloat),
                  Col("MAT_DC_RESIST", K::ckFloat), Col("MAT_PV", K::ckFloat), Col("MAT_F", K::ckFloat),
                  Col("MAT_B", K::ckFloat), Col("MAT_T", K::ckFloat), Col("MAT_DT", K::ckFloat),
                  Col("MAT_UA", K::ckInteger), Col("MAT_FTYP", K::ckFloat), Col("MAT_IS_POWERED", K::ckInteger),
                  Col("MAT_VALID", K::ckInteger)}});

    t.push_back({"INITIAL_PERMEABILITY",
                 {KeyCol("INP_ID"), Col("INP_MAT_ID", K::ckNumber), Col("INP_TEMP", K::ckInteger, true),
                  Col("INP_UI_VALUE", K::ckFloat, true), Col("INP_VALID", K::ckNumber)}});

    t.push_back({"HYSTERESIS",
                 {KeyCol("HST_ID"), Col("HST_MAT_ID", K::ckNumber), Col("HST_TEMP", K::ckNumber),
                  Col("HST_H_VALUE", K::ckFloat, true), Col("HST_B_VALUE", K::ckFloat, true)}});

    t.push_back({"PV_T",
                 {Col("PVT_MAT_ID", K::ckNumber), Col("PVT_F", K::ckFloat, true), Col("PVT_B", K::ckNumber),
                  Col("PVT_T", K::ckNumber), Col("PVT_PV", K::ckFloat, true)}});

    t.push_back({"PV_D",
                 {Col("PVD_MAT_ID", K::ckNumber), Col("PVD_B", K::ckNumber), Col("PVD_T", K::ckNumber),
                  Col("PVD_PV", K::ckFloat, true)}});

    t.push_back({"PV_EXPO",
                 {Col("PVE_MAT_ID", K::ckNumber), Col("PVE_F", K::ckNumber), Col("PVE_T", K::ckNumber),
                  Col("PVE_X", K::ckNumber), Col("PVE_C", K::ckNumber)}});

    t.push_back({"PV_STEINMETZ",
                 {Col("PVS_MAT_ID", K::ckNumber), Col("PVS_T", K::ckFloat, true), Col("PVS_F", K::ckNumber),
                  Col("PVS_B", K::ckNumber), Col("PVS_PV_SIN", K::ckFloat), Col("PVS_PV_A", K::ckFloat),
                  Col("PVS_PV_B", K::ckFloat)}});

    t.push_back({"MUA_B",
                 {Col("UAB_MAT_ID", K::ckNumber), Col("UAB_TEMP", K::ckNumber),
                  Col("UAB_B_VALUE", K::ckFloat, true), Col("UAB_UA_VALUE", K::ckFloat, true)}});

    t.push_back({"MUA_H",
                 {Col("UAH_MAT_ID", K::ckNumber), Col("UAH_TEMP", K::ckNumber),
                  Col("UAH_H_VALUE", K::ckFloat, true), Col("UAH_UA_VALUE", K::ckFloat, true)}});

    t.push_back({"MU_COMPLEX",
                 {Col("MUC_MAT_ID", K::ckNumber), Col("MUC_FREQUENCY", K::ckFloat, true),
                  Col("MUC_REAL_PART", K::ckFloat, true), Col("MUC_IMAGINARY_PART", K::ckFloat, true)}});

    t.push_back({"ETAB_T",
                 {Col("ETA_MAT_ID", K::ckNumber), Col("ETA_TEMPERATURE", K::ckFloat, true),
                  Col("ETA_ETAB_VALUE", K::ckFloat, true)}});

    t.push_back({"WIRE",
                 {Col("WIR_AWG", K::ckInteger, true), Col("WIR_SIZE", K::ckFloat, true),
                  Col("WIR_N_PRO_MM2", K::ckFloat, true), Col("WIR_FCU", K::ckFloat, true),
                  Col("WIR_VALID", K::ckNumber)}});

    // Litz wires: LIT_STRANDS strands of copper diameter LIT_STRAND_D [mm] in a bundle of outer diameter
    // LIT_BUNDLE_D [mm].
    t.push_back({"LITZ",
                 {Col("LIT_STRANDS", K::ckInteger, true), Col("LIT_STRAND_D", K::ckFloat, true),
                  Col("LIT_BUNDLE_D", K::ckFloat, true), Col("LIT_VALID", K::ckNumber)}});

    // Copper foils for windings: thickness [mm].
    t.push_back({"FOIL", {Col("FOI_THICKNESS", K::ckFloat, true), Col("FOI_VALID", K::ckNumber)}});

    // Core shapes: lengths mm, areas mm², volumes mm³. COR_A*, COR_L* and COR_BNR are carried, not used.
    // COR_SMIN, COR_SMAX: the air gaps [mm] the K-factors COR_K1, COR_K2 are fitted over (older catalogues lack
    // them; their K-factors then hold for 0.1 to 3.5 mm).
    t.push_back({"CORE",
                 {KeyCol("COR_ID"), Col("COR_NAME", K::ckString, true, 20), Col("COR_AE", K::ckFloat),
                  Col("COR_LE", K::ckFloat), Col("COR_VE", K::ckFloat), Col("COR_AMIN", K::ckFloat),
                  Col("COR_AN", K::ckFloat), Col("COR_LN", K::ckFloat), Col("COR_HWICKEL", K::ckFloat),
                  Col("COR_K1", K::ckFloat), Col("COR_K2", K::ckFloat), Col("COR_CDF", K::ckFloat),
                  Col("COR_RTH", K::ckFloat), Col("COR_RTHANZEIGE", K::ckInteger), Col("COR_LP", K::ckInteger),
                  Col("COR_LOCH", K::ckInteger), Col("COR_A1", K::ckFloat), Col("COR_A2", K::ckFloat),
                  Col("COR_A3", K::ckFloat), Col("COR_A4", K::ckFloat), Col("COR_A5", K::ckFloat),
                  Col("COR_AR", K::ckFloat), Col("COR_L1", K::ckFloat), Col("COR_L2", K::ckFloat),
                  Col("COR_L3", K::ckFloat), Col("COR_L4", K::ckFloat), Col("COR_L5", K::ckFloat),
                  Col("COR_BNR", K::ckFloat), Col("COR_VALID", K::ckInteger, true),
                  Col("COR_LUP", K::ckDateTime), Col("COR_LUS", K::ckString, false, 20),
                  LaterCol("COR_SMIN", K::ckFloat), LaterCol("COR_SMAX", K::ckFloat)}});
    return t;
}

// Indexes for the lookups: every curve is read by material (and temperature, then abscissa), the stored
// temperatures of the initial permeability over all valid curves (the harmonic-distortion tab's list), wires by AWG
// and by diameter (the thinnest wire thicker than a size), cores by name and by validity flag.
QVector<TCatalogueIndex> MakeIndexes()
{
    return {
        {"IX_MATERIAL_NAME", "MATERIAL", {"MAT_NAME"}},
        {"IX_INITIAL_PERMEABILITY_MAT", "INITIAL_PERMEABILITY", {"INP_MAT_ID", "INP_TEMP"}},
        {"IX_INITIAL_PERMEABILITY_TEMP", "INITIAL_PERMEABILITY", {"INP_VALID", "INP_TEMP"}, true},
        {"IX_HYSTERESIS_MAT", "HYSTERESIS", {"HST_MAT_ID", "HST_TEMP"}},
        {"IX_PV_T_MAT", "PV_T", {"PVT_MAT_ID", "PVT_B", "PVT_T", "PVT_F"}},
        {"IX_PV_D_MAT", "PV_D", {"PVD_MAT_ID", "PVD_B", "PVD_T"}},
        {"IX_PV_EXPO_MAT", "PV_EXPO", {"PVE_MAT_ID", "PVE_T", "PVE_F"}},
        {"IX_PV_STEINMETZ_MAT", "PV_STEINMETZ", {"PVS_MAT_ID", "PVS_T", "PVS_F", "PVS_B"}},
        {"IX_MUA_B_MAT", "MUA_B", {"UAB_MAT_ID", "UAB_TEMP", "UAB_B_VALUE"}},
        {"IX_MUA_H_MAT", "MUA_H", {"UAH_MAT_ID", "UAH_TEMP", "UAH_H_VALUE"}},
        {"IX_MU_COMPLEX_MAT", "MU_COMPLEX", {"MUC_MAT_ID", "MUC_FREQUENCY"}},
        {"IX_ETAB_T_MAT", "ETAB_T", {"ETA_MAT_ID", "ETA_TEMPERATURE"}},
        {"IX_WIRE_AWG", "WIRE", {"WIR_AWG"}},
        {"IX_WIRE_SIZE", "WIRE", {"WIR_SIZE"}},
        {"IX_CORE_NAME", "CORE", {"COR_NAME"}},
        {"IX_CORE_VALID", "CORE", {"COR_VALID"}},
    };
}
} // namespace

QString TCatalogueColumn::DeclaredType() const
{
    switch (Kind) {
    case K::ckInteger:
        return QStringLiteral("INTEGER");
    case K::ckLargeInt:
        return QStringLiteral("BIGINT");
    case K::ckFloat:
        return QStringLiteral("FLOAT");
    case K::ckString:
        return QStringLiteral("VARCHAR(%1)").arg(Length);
    case K::ckNumber:
        return QStringLiteral("NUMERIC");
    case K::ckDateTime:
        return QStringLiteral("DATETIME");
    }
    return QStringLiteral("NUMERIC");
}

bool TCatalogueColumn::IsNumeric() const
{
    return Kind == K::ckInteger || Kind == K::ckLargeInt || Kind == K::ckFloat || Kind == K::ckNumber;
}

bool TCatalogueColumn::IsWholeNumber() const { return Kind == K::ckInteger || Kind == K::ckLargeInt; }

const TCatalogueColumn* TCatalogueTable::Column(const QString& name) const
{
    const int i = ColumnIndex(name);
    return i < 0 ? nullptr : &Columns[i];
}

int TCatalogueTable::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TCatalogueTable::ColumnNames() const
{
    QStringList names;
    for (const auto& c : Columns)
        names << c.Name;
    return names;
}

const TCatalogueColumn* TCatalogueTable::KeyColumn() const
{
    for (const auto& c : Columns)
        if (c.Key)
            return &c;
    return nullptr;
}

namespace {
QString CreateText(const TCatalogueTable& table, bool withLater)
{
    QStringList defs;
    for (const auto& c : table.Columns) {
        if (c.Later && !withLater)
            continue;
        QString def = c.Name + ' ' + c.DeclaredType();
        if (c.Required)
            def += QStringLiteral(" NOT NULL");
        if (c.Key)
            def += QStringLiteral(" PRIMARY KEY");
        defs << def;
    }
    // A plain rowid table: SQLCipher 3.4 reads neither STRICT nor WITHOUT ROWID tables of newer engines.
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.Name, defs.join(QStringLiteral(",\n  ")));
}
} // namespace

QString TCatalogueTable::CreateStatement() const { return CreateText(*this, true); }

QString TCatalogueTable::LegacyCreateStatement() const
{
    for (const auto& c : Columns)
        if (c.Later)
            return CreateText(*this, false);
    return QString();
}

QString TCatalogueIndex::CreateStatement() const
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(Name, Table, Columns.join(QStringLiteral(", ")));
}

const QVector<TCatalogueTable>& TCatalogueSchema::Tables()
{
    static const QVector<TCatalogueTable> tables = MakeTables();
    return tables;
}

const TCatalogueTable* TCatalogueSchema::Table(const QString& name)
{
    for (const auto& t : Tables())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const QVector<TCatalogueIndex>& TCatalogueSchema::Indexes()
{
    static const QVector<TCatalogueIndex> indexes = MakeIndexes();
    return indexes;
}

QStringList TCatalogueSchema::CreateStatements()
{
    QStringList statements;
    for (const auto& t : Tables())
        statements << t.CreateStatement();
    for (const auto& i : Indexes())
        statements << i.CreateStatement();
    return statements;
}
