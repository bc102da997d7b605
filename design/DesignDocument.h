#pragma once
// A design as one value: what the two pages were set to (the core with its variant or a user core's data, the
// material, the temperature), every tab's inputs (the choke advisor's requirements are its tab's inputs) and the
// results as last calculated. Written as readable, diffable JSON; no widgets, no database.
//
// The file (UTF-8, two-space indent; the fixed keys in this order, the tabs and their fields sorted by name):
//   {
//     "format": "corvana-design",          the file's kind; anything else is refused
//     "version": 1,                        format version; a newer one is refused
//     "program": "3.2.0",                  the Corvana that wrote it
//     "catalogue": { "file": "cvn.sdb", "sha256": "<64 hex digits>" },
//     "selection": {
//       "page": "core",                    the page on view: "core" or "material"
//       "coreTab": "tsDCBias",             tab page object names
//       "materialTab": "tsMatSpec",
//       "core": { "name": "ETD 29", "id": 41, "lowProfile": false, "withHole": false },
//       "userCore": { "name": "My core", "ae": 76, "amin": 71, ... },   only for a user core: its numbers in the
//                                          catalogue's units (mm, mm², mm³, nH, K/W); a missing value is left out
//       "coreMaterial": { "name": "N87", "id": 4 },
//       "temperature": 25,                 °C, the selection strip's temperature
//       "material": "N87"                  the material page's material
//     },
//     "tabs": {
//       "tsDCBias": {                      key: the tab page's object name
//         "inputs":  { "neBiasL": "250", "cbBiasWire": "AWG 20", "rgAlInput1": "AL", "chkBiasFoo": "true" },
//         "results": { "neBiasN": 12, "edBiasNote": "Gap too large" }
//       }
//     }
//   }
// Inputs are texts as the C locale writes numbers (point decimal); a list its text, a radio group its chosen
// item's text, a check box "true"/"false". Results are numbers, or a text where the field shows one; a result that is
// out of date or was never calculated is left out. Every part but "format" and "version" may be missing.
#include "design/CatalogueRecords.h"
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <variant>

inline constexpr const char* DesignFormatName = "corvana-design";
inline constexpr int DesignFormatVersion = 1;

// A result as the field showed it: a number, or a text (a note, a field that shows no number).
using TDesignResult = std::variant<double, QString>;

struct TDesignTab {
    std::map<QString, QString> inputs;        // field object name -> value text (C locale)
    std::map<QString, TDesignResult> results; // field object name -> value as last calculated
    friend bool operator==(const TDesignTab&, const TDesignTab&) = default;
};

struct TDesignSelection {
    QString page;        // "core" or "material"; empty: not stated
    QString coreTab;     // object name of the core page's tab on view
    QString materialTab; // … of the material page's
    QString coreName;
    qint64 coreId = 0;   // 0: no core chosen
    bool lowProfile = false;
    bool withHole = false;
    std::optional<TCoreData> userCore; // a user core's data (name and numbers), so that it can be recognised
    QString coreMaterialName;
    qint64 coreMaterialId = 0;
    std::optional<int> temperature; // [°C]
    QString material;               // the material page's material
};
bool operator==(const TDesignSelection& a, const TDesignSelection& b);

struct TDesignDocument {
    QString programVersion;
    QString catalogueFile;   // file name of the catalogue the results were calculated with
    QString catalogueSha256; // its SHA-256, 64 lower-case hex digits
    TDesignSelection selection;
    std::map<QString, TDesignTab> tabs; // key: the tab page's object name
    friend bool operator==(const TDesignDocument&, const TDesignDocument&) = default;
};

// Largest design file read [bytes] and deepest nesting of objects and arrays: a design has 4 levels.
inline constexpr qsizetype DesignMaxBytes = 4 * 1024 * 1024;
inline constexpr int DesignMaxDepth = 8;

// The document as JSON text (ends with a newline).
QByteArray DesignDocumentJson(const TDesignDocument& design);
// Reads a design file's text; throws ECvnError naming what is wrong (not JSON, too large or too deeply nested,
// not a design, a newer format version, a value of the wrong type).
TDesignDocument ReadDesignDocument(const QByteArray& text);

// A result as the text a message shows ("12.5", or the text itself).
QString DesignResultText(const TDesignResult& result);
