#pragma once
// The command line of corvana-calc: subcommands from the command table, global options, the batch mode, the
// catalogue lists and the man page. Exit codes: 0 done, 1 a calculation the page refuses (its message on the
// error stream), 2 a command line or input that cannot be read (with a short hint).
#include <ostream>
#include <string>

// programFolder: where cvn.sdb is looked for when no --catalogue is given.
int RunCommandLine(int argc, const char* const* argv, const std::string& programFolder, std::ostream& out,
                   std::ostream& err);

// The man page corvana-calc.1 (roff), made from the same texts as --help.
std::string ManPage();
