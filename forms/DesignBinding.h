#pragma once
// Between a tab page's fields and its part of the design document (design/DesignDocument.h), by the fields'
// object names, the same way for every tab of both pages:
// - inputs: editable line and number fields (numbers as the C locale writes them), drop-down lists (their
//   text), radio groups (the chosen item's text), check boxes and spin boxes, each with an object name;
// - results: the fields of the tab's result groups (TResultFreshness) with an object name, once a calculation
//   gave them; a result that is out of date, never calculated or empty is left out, so a stale number never
//   enters a design.
#include "design/DesignDocument.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QTabWidget;
class QWidget;
class TResultFreshness;

// The inputs of a page; the fields of its result groups are results, also where the user may type in them (the
// µa(B) tab's µa and H).
std::map<QString, QString> CaptureInputs(QWidget* page, const QList<TResultFreshness*>& groups = {});
std::map<QString, TDesignResult> CaptureResults(QWidget* page, const QList<TResultFreshness*>& groups);
TDesignTab CaptureTab(QWidget* page, const QList<TResultFreshness*>& groups);

// Puts inputs back into the page's fields as the user would set them (a list's choice, a radio item's click, a
// field's text), so that the tab's own handlers follow. Returns the names of the inputs that could not be put
// back: no such field, a list item no longer offered, a text that is no number.
QStringList ApplyInputs(QWidget* page, const std::map<QString, QString>& inputs);

// The value text of one input field (what CaptureInputs keeps), and putting it back; false when the text does
// not fit the field.
QString InputValue(const QWidget* field);
bool SetInputValue(QWidget* field, const QString& value);
// Whether a widget is an input CaptureInputs keeps.
bool IsDesignInput(const QWidget* widget);

// Runs the page's calculation: its default buttons, else what Enter on the page runs.
void RecalculatePage(QWidget* page);

// Puts a design's tabs back onto one page's tab set: each tab's inputs, and the calculation of each tab that
// had results (on view, its lists narrowed as the user sees them). The saved tab comes last, so that it stays on
// view. A tab is entered (show) only where that is harmless: always the saved tab; with a complete selection
// (core and material found) a tab to be calculated, and with enterEveryTab any tab of the design before its
// inputs go in (a material tab resets its choices on entering). A page whose selection is incomplete is not
// calculated. Inputs that could not be put back are added to missing by the tab's caption.
struct TTabsRestore {
    QTabWidget* tabs = nullptr;
    int saved = -1;     // index of the tab on view in the design; -1 none
    bool complete = true;
    bool enterEveryTab = false;
    std::function<void(int)> show;
};
void RestoreDesignTabs(const TTabsRestore& page, const std::map<QString, TDesignTab>& tabs, QStringList& missing);

// One result that came out different from the saved one.
struct TResultChange {
    QString tab, field;
    QString before, after; // texts as a message shows them; after is empty when the result is out of date now
};
// The saved results of saved that differ in now (numbers beyond a relative 1e-9, texts exactly, or now absent).
QList<TResultChange> ChangedResults(const TDesignDocument& saved, const TDesignDocument& now);
