#pragma once
// MAS (Magnetic Agnostic Structure, the open magnetics interchange format of the OpenMagnetics project) for
// Corvana: a designed DC-bias choke written as a MAS document, and core shapes and materials read from MAS
// documents. SI units as MAS has them (m, m², m³, H, T, Hz, W, Ω·m; temperatures °C); Corvana's units (mm, mT,
// kHz, kW/m³) are converted here. No widgets, no database.
#include "design/ChokeExport.h"
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// The MAS version the export declares.
inline constexpr const char* MasVersion = "1.0.0";

// Facts of the catalogue the advisor's design does not carry.
struct TMasMaterialFacts {
    std::optional<double> resistivity; // DC resistivity [Ω·m]; MAS needs one with the material's data
};

// The local Steinmetz law Pv = k·f^α·B^β (SI: W/m³, Hz, T) of the loss table at (f [kHz], B [mT], T [°C]):
// α and β from the losses at f·1.25^±1 and B·1.25^±1 (one side where the data end); none where the table gives
// no loss at the point or on either side of it.
struct TSteinmetzFit {
    double k = 0, alpha = 0, beta = 0;
    double fMin = 0, fMax = 0; // range of the fit [Hz]
};
std::optional<TSteinmetzFit> LocalSteinmetz(const TCoreLossTable& loss, double f, double b, double t);

// The MAS family of a Corvana core name ("ETD 29" → "etd", "R 16/10/6" → "t"); empty when MAS has none.
QString MasShapeFamily(const QString& coreName);

// The document: inputs (the required inductance, the operating point with the triangular current of the
// ripple on Idc at the ambient temperature), magnetic (the core with its shape by name and family and the
// effective parameters, the material with µi, Bs and the local Steinmetz law when its resistivity is known, else
// by name; the air gap; the coil with its round wire), outputs (inductance, core and winding losses and the
// reached temperature). notes: what could not be written, for the caller to say.
nlohmann::ordered_json MasChokeDocument(const TDesignedChoke& c, const TMasMaterialFacts& facts, QStringList* notes);

// The document as a file holds it: indented by four, with a closing line break (corvana-calc and the window
// write the same text).
std::string MasChokeText(const TDesignedChoke& c, const TMasMaterialFacts& facts, QStringList* notes);

// ---- Import ------------------------------------------------------------------------------------------------

// Effective parameters of a core set by IEC 60205: C1 = Σ l/A, C2 = Σ l/A², le = C1²/C2, Ae = C1/C2,
// Ve = C1³/C2², and Amin the smallest section. Lengths mm, areas mm², volumes mm³.
struct TIecEffective {
    double c1 = 0, c2 = 0; // [1/mm], [1/mm³]
    double le = 0, ae = 0, ve = 0, amin = 0;
};
// E core set of two halves from the IEC 62317 letters [mm]: A width, B height of a half, C depth, D window
// height of a half, E window width, F centre-leg width. Per half, with h = B − D (yoke), p = (A − E)/2 (outer
// leg), s = F/2: the legs D with the areas 2pC (both outer legs) and FC (centre leg), the yoke (E − F)/2 with 2hC,
// the corners π/8·(p + h) and π/8·(s + h) with the mean of their neighbours' areas; both halves counted.
// None when a dimension is missing or the shape is not physical. Both compute with IecEffectiveParameters
// (design/CoreGeometry.h), as the catalogue generator does.
std::optional<TIecEffective> IecEffectiveECore(double a, double b, double c, double d, double e, double f);
// Ring core of outer diameter D, inner diameter d and height h [mm]: C1 = 2π/(h·ln(D/d)),
// C2 = 4π·(1/d − 1/D)/(h²·ln³(D/d)) (the rectangular section integrated over the radius); Amin = Ae, as the
// catalogue takes it: the flux crowds towards the inner edge, and the section that carries it evenly is Ae,
// smaller than the geometric h·(D − d)/2.
std::optional<TIecEffective> IecEffectiveRing(double outer, double inner, double height);

// A core shape read from MAS as Corvana's user-core data.
struct TMasCoreImport {
    QString name;
    QString family;
    TIecEffective effective;
    QString source; // "IEC 60205 from the dimensions" or "the document's effective parameters"
};
// A material read from MAS.
struct TMasMaterialImport {
    QString name;
    std::optional<double> mui;
    std::vector<std::pair<double, double>> saturation; // (temperature [°C], Bs [mT])
    std::optional<double> resistivity;                  // [Ω·m]
    struct TRange {
        double fMin = 0, fMax = 0; // [Hz]; 0: not stated
        double k = 0, alpha = 0, beta = 0;
    };
    std::vector<TRange> steinmetz; // SI: Pv [W/m³] = k·f^α·B^β
};

struct TMasImport {
    std::vector<TMasCoreImport> cores;
    std::vector<TMasMaterialImport> materials;
    QStringList unused;   // what was found but could not be used, and why
    QString refusal;      // the whole document refused (not JSON, too large, too deep, not an object)
};

// Limits of a document the import reads.
inline constexpr size_t MasMaxBytes = 16u * 1024u * 1024u;
inline constexpr int MasMaxDepth = 64;

// Reads core shapes and materials from a MAS document (a whole MAS, a magnetic, a core, a shape or a material,
// or one shape per line as in MAS's shape lists): the IEC 60205 parameters for E and ring shapes with their
// dimensions, the document's effective parameters where it gives them, µi, Bs, resistivity and Steinmetz ranges.
// Older spellings are accepted (family and type names in any case, "toroidal" shapes as "t", "steinmetz" method
// names in any case, dimensions as a bare number, a {minimum, maximum} pair or with a nominal value).
TMasImport ReadMasDocument(const std::string& text);
