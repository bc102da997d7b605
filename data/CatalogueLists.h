#pragma once
// The catalogue's core and material lists, read once with typed columns and filtered in memory. Each filter
// admits exactly the rows of the list statement it replaces, in that statement's order (by name; rows of equal
// name by key), so switching a page's list costs no database round trip.
#include "design/CatalogueRecords.h"
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

class TCvnConnection;

// Every row of CORE (catalogue cores, their variant rows and user cores), by COR_NAME and COR_ID.
std::vector<TCoreData> ReadCores(TCvnConnection& connection);
// The same rows as the selection lists need them: without the numbers, the names in one text kept with them.
std::shared_ptr<const std::vector<TCoreListEntry>> ReadCoreList(TCvnConnection& connection);
// The rows of CORE of one name (a core and its variant rows; a user core may share the name), by COR_ID.
std::vector<TCoreData> ReadCoresNamed(TCvnConnection& connection, const QString& name);
// Every row of MATERIAL, by MAT_NAME and MAT_ID.
std::vector<TMaterialData> ReadMaterials(TCvnConnection& connection);

// Which cores a page offers.
enum class TCoreListKind {
    clValid,                 // catalogue and user cores: COR_VALID 1 or 5
    clWithThermalResistance, // valid cores with a usable Rth: COR_VALID 1 or 5 and COR_RTHANZEIGE = 1
    clRing                   // ring cores: valid, the name begins with "R" but not "RM" (any case)
};

// Which materials a page offers; every list holds valid materials only (MAT_VALID = 1).
enum class TMaterialListKind {
    mlValid,
    mlWithTemperatureRise,       // MAT_DT > 0
    mlWithAmplitudePermeability, // MAT_UA = 1
    mlNonSinusoidal,             // the five grades of the non-sinusoidal core-loss calculation
    mlWithAmplitudeCurves,       // MAT_UA > 0 (the material page's µa tab)
    mlWithLossData               // MAT_PV > 0 (the material page's power-loss tab)
};

bool CoreAdmitted(TCoreListKind kind, const TCoreListEntry& core);
bool CoreAdmitted(TCoreListKind kind, const TCoreData& core);
bool MaterialAdmitted(TMaterialListKind kind, const TMaterialData& material);

// The grades of the non-sinusoidal core-loss calculation: QA3, QA2, QA4, QA5, QA6.
QStringList NonSinusoidalMaterialNames();

// The rows admits lets through for kind, in their order (admits: CoreAdmitted or MaterialAdmitted).
template <typename TRow, typename TKind>
std::vector<const TRow*> FilterRows(const std::vector<TRow>& rows, TKind kind, bool (*admits)(TKind, const TRow&))
{
    std::vector<const TRow*> admitted;
    // Counted first: a list of thousands of rows grown step by step leaves its outgrown buffers behind.
    admitted.reserve(
        size_t(std::count_if(rows.begin(), rows.end(), [&](const TRow& row) { return admits(kind, row); })));
    for (const TRow& row : rows)
        if (admits(kind, row))
            admitted.push_back(&row);
    return admitted;
}

// The variant check boxes of a chosen core's name: a box is offered when any row of the name has that feature,
// and pre-checked when a listed row (COR_VALID 1) has it.
struct TCoreVariantOptions {
    bool lowProfileOffered = false;
    bool lowProfileChecked = false;
    bool withHoleOffered = false;
    bool withHoleChecked = false;
};
TCoreVariantOptions CoreVariantOptions(const std::vector<TCoreData>& cores, QStringView coreName);

// The calculation rows of a chosen core: the rows of its name, narrowed by the variant check boxes. As soon
// as one box is checked both features are fixed (low profile and hole as the boxes say); with neither box
// checked a row must be listed (a usable Rth on the transmissible-power tab, otherwise a valid core). The
// chosen head row comes first, so a user core that shares a catalogue core's name computes with its own data.
std::vector<const TCoreData*> CoreVariantRows(const std::vector<TCoreData>& cores, QStringView coreName,
                                              bool lowProfile, bool withHole, bool thermalTab, qint64 headCoreId);
