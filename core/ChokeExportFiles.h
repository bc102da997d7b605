#pragma once
// The export of a designed choke from a tab of the core page: the file asked for through the save-file seam,
// the SPICE netlist or the MAS document written through export/'s replacing file (complete or not at all), and
// one message that says where it went and what the export could not carry. The texts are those corvana-calc
// spice and mas export write for the same design.
#include "design/ChokeExport.h"
#include <QString>
#include <QStringList>

class QWidget;
class TDm;

// The subcircuit's name (corvana-calc spice's default of --name).
inline constexpr const char* ChokeSpiceName = "choke";

// Asks for the file and writes the netlist; notes are added to the message. A design the model refuses, and a
// file that cannot be written, give an error message and write nothing. Returns the path written, or empty.
QString ExportChokeSpice(QWidget* owner, const TDesignedChoke& choke, const QStringList& notes);

// The same with the MAS document (the material's resistivity read from dm, as corvana-calc does).
QString ExportChokeMas(QWidget* owner, TDm& dm, const TDesignedChoke& choke, const QStringList& notes);
