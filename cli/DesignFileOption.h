#pragma once
// corvana-calc --design FILE and --save-design FILE: a command's options read from a design file (the window's,
// design/DesignDocument.h) and written to one. One table maps each option of the commands that have a tab to
// the field of that tab (its object name), and the selection options (core, variant, material, temperature) to
// the design's selection; options typed on the command line override the file.
#include "cli/CalcResult.h"
#include "cli/Commands.h"
#include "design/DesignDocument.h"
#include <string>

class TCalcSession;

// Reads a design file (at most DesignMaxBytes); throws ECvnError naming what is wrong.
TDesignDocument ReadDesignFileText(const std::string& path);

// The command's inputs from the design: the selection and, for a command with a tab in the table, the tab's
// inputs; given (the options typed) override them. A core or material that the design names and the catalogue
// lacks throws ECalcRefusal naming it (exit code 1).
TRawInputs InputsWithDesign(const TCommandInfo& command, const TDesignDocument& design, const TRawInputs& given,
                            TCalcSession& session);

// Whether --save-design can write the command's tab (ptrans, dc-bias, wire, harmonic, mue-t).
bool SavesDesign(const std::string& command);
// The design of one run: the selection, the tab's inputs (every option of the table, typed or its default, in
// the field's unit) and its results as the tab shows them, the catalogue's file name and SHA-256.
TDesignDocument DesignOfRun(const TCommandInfo& command, const TRawInputs& raw, const TCalcResult& result,
                            const std::string& cataloguePath);
// Writes the design file by replacing it whole; ECvnError when it cannot be written.
void WriteDesignFileText(const std::string& path, const TDesignDocument& design);
