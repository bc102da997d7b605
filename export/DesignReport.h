#pragma once
// The design report as data: a title block (design, core, material, temperature), one section per calculated
// tab with its inputs and results as rows (caption, value and unit as the tab shows them) and the chart it
// draws, the catalogue the numbers come from (file name and SHA-256 of the file), the program and the date.
// Built from the pages by forms/ReportWalker, printed by export/report/ReportPrinter; holds no widgets.
#include <QString>
#include <QVector>

struct TReportRow {
    QString group; // the group box the field sits in ("Inputs", "Results", "Winding")
    QString label; // the caption without its unit: "L"
    QString value; // the field's text as shown: "1.250"
    QString unit;  // the unit the caption or the field names: "mH"; empty when none
};

struct TReportSection {
    QString page;                // "Core calculations"
    QString tab;                 // "DC-BIAS"
    QVector<TReportRow> inputs;  // fields the user types or chooses
    QVector<TReportRow> results; // fields of the tab's current result groups
    QString chart;               // object name of the tab's chart; empty when it draws none
    QString note;                // what is left out and why ("2 results out of date: …"); empty when nothing
};

struct TDesignReport {
    QString design;                    // the design's name (its file name), or "Unsaved design"
    QVector<TReportRow> selection;     // Core, Material, Temperature as the strips show them
    QVector<TReportSection> sections;  // calculated tabs in page and tab order
    QStringList leftOut;               // tabs not reported, each with the reason ("AL value: not calculated")
    QString catalogueFile;             // "cvn.sdb"
    QString catalogueSha256;           // 64 hex digits; empty when the file cannot be read
    QString program;                   // "Corvana 1.0.0.0"
    QString date;                      // "03.01.2027 16:40"
};

// A field's caption split into label and unit: "L [mH]" gives "L" and "mH", "d1 [mm] (AWG)" gives "d1 (AWG)" and "mm",
// "Number of turns N" gives itself and no unit. The mnemonic marker and a trailing colon are dropped.
TReportRow SplitCaption(const QString& caption);
