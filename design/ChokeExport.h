#pragma once
// A choke as the advisor designs it for one core and material, gathered for export (SPICE model, MAS document):
// the catalogue rows it is made of, the requirements, the design, and the winding model's resistance over
// frequency. No widgets, no database.
#include "design/ChokeAdvisor.h"
#include "design/SpiceModel.h"
#include "design/WireDesign.h"
#include <QString>
#include <optional>

struct TDesignedChoke {
    const TCoreData* core = nullptr;
    const TChokeMaterial* material = nullptr;
    const TWireData* wire = nullptr; // none when the design has no winding
    TChokeRequirements req;
    TChokeDesign design;
    double duty = 0.5; // duty cycle of the rising ripple current
    // A litz or foil winding of the design's turns given instead of the advisor's round wire (its width the coil
    // height): then Rdc and Rac(f) are this winding's at the reached temperature.
    std::optional<TWindingSpec> winding;
};

// The advisor's design of the core and material with index core and material of the catalogue. refusal is set
// (and the result has no winding) when the design stops before its losses are known; a design refused later
// (temperature rise, saturation) is returned with its refusal for the caller to warn about.
TDesignedChoke DesignedChoke(const TChokeCatalogue& catalogue, int core, int material, const TChokeRequirements& req,
                             double duty, QString* refusal);

// The same for the core and material of the given keys (COR_ID, MAT_ID): refused, with the reason in refusal
// and no core in the result, when either is not in the catalogue or the material has no loss data. The one
// design of a choke for export, from the command line and from the window alike.
TDesignedChoke DesignedChokeOfKeys(const TChokeCatalogue& catalogue, qint64 coreId, qint64 materialId,
                                   const TChokeRequirements& req, double duty, QString* refusal);

// Saturation flux density [mT] of the DC-bias design's temperature: the Bs of the operating point Bdc = Bs·L(r).
double ChokeDesignBs(const TDesignedChoke& c);

// Rdc [Ω] of the winding at the reached temperature: the advisor's, or the given winding's (IEC 60028 copper).
double ChokeDcResistance(const TDesignedChoke& c);
// Rac [Ω] of the winding at f [kHz] and the reached temperature: Rdc(T) times Dowell's round-wire factor with
// the wire tab's resistivity, as the advisor gives Rac at the switching frequency; for a given winding its
// WindingAcFactor at the resistivity of the reached temperature.
double ChokeAcResistance(const TDesignedChoke& c, double f);

// The gapped core on the Langevin model in SI units.
TLangevinChoke ChokeLangevinCore(const TDesignedChoke& c);

// The SPICE model's inputs: the Langevin core, Rdc and Rac at the ladder's fit frequencies, the ripple and the
// advisor's core loss.
TSpiceChokeInputs ChokeSpiceInputs(const TDesignedChoke& c, const QString& name);
