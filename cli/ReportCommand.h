#pragma once
// corvana-calc report: the design report of a design file as a PDF. The report is drawn by the window's own
// pages, which need Qt Gui and Widgets; corvana-calc links neither, so it hands the process over (exec) to
// corvana-report, installed beside it, with the design, the output file and the catalogue.
#include <ostream>
#include <string>

namespace CLI {
class App;
}

struct TReportOptions {
    std::string out; // the PDF to write
};

// What the subcommand does, for its --help and the man page.
const char* ReportCommandText();

// Registers the subcommand "report" (its design comes from the global --design FILE).
CLI::App* AddReportCommand(CLI::App& app, TReportOptions& options);

// Replaces the process with corvana-report from programFolder; returns only when that fails (exit status 1, the
// reason on err).
int RunReport(const TReportOptions& options, const std::string& design, const std::string& catalogue,
              const std::string& programFolder, std::ostream& err);
