#include "cli/ReportCommand.h"
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>
#include <vector>

const char* ReportCommandText()
{
    return "The design report of the design file --design FILE as a PDF: the design is opened on the window's "
           "pages (offscreen, no display needed) by corvana-report, installed beside corvana-calc, every tab that "
           "had results is calculated again, and the report of the calculated tabs (inputs, results, charts, the "
           "catalogue's name and SHA-256, program and date) is written to --out. A core or material the catalogue "
           "lacks, a damaged design file or a file that cannot be written: exit code 1 with the reason. Example: "
           "corvana-calc --design choke.cvn report --out choke.pdf";
}

CLI::App* AddReportCommand(CLI::App& app, TReportOptions& options)
{
    CLI::App* report = app.add_subcommand(
        "report", "the design report of a design file (--design FILE) as a PDF, written by corvana-report");
    report->footer(ReportCommandText());
    report->add_option("--out", options.out, "the PDF file to write")->required();
    return report;
}

int RunReport(const TReportOptions& options, const std::string& design, const std::string& catalogue,
              const std::string& programFolder, std::ostream& err)
{
    if (design.empty()) {
        err << "corvana-calc report: --design FILE is needed (the design to report)\n";
        return 1;
    }
    const std::string program = programFolder + "/corvana-report";
    std::vector<std::string> words{program, "--design", design, "--out", options.out, "--catalogue", catalogue};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // What this process wrote must be out before another program takes its place.
    std::cout.flush();
    std::cerr.flush();
    err.flush();
    ::execv(program.c_str(), argv.data());
    err << "corvana-calc report: cannot start " << program << " (" << std::strerror(errno)
        << "); it is installed beside corvana-calc\n";
    return 1;
}
