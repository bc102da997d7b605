#pragma once
// Reads one calculation tab into a section of the design report (export/DesignReport.h): its inputs and its
// current results as the fields show them, caption split into label and unit, and the chart it draws.
#include "export/DesignReport.h"
#include <QList>
#include <QString>
#include <optional>

class QWidget;
class TCvnChart;
class TResultFreshness;

// The section of a tab, or nothing when none of its result groups holds a current calculation (never
// calculated, or out of date since); then *leftOut says why ("not calculated", "out of date: <reason>").
// Results of the tab's other groups that are out of date are left out and counted in the section's note.
// Data-point readers (group boxes named "…Reader…") and empty fields are left out; a radio group gives its
// chosen item as an input.
std::optional<TReportSection> ReportSectionOf(const QString& page, const QString& tab, const QWidget* tabPage,
                                              const QList<TResultFreshness*>& groups, const TCvnChart* chart,
                                              QString* leftOut = nullptr);

// A field's text as the report prints it: a line edit's or drop-down's text, a check box as "yes"/"no".
QString ReportFieldText(const QWidget* field);
