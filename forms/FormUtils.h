#pragma once
// User-interface helpers shared by every form: control colours and enabling, actions, group-box fonts, lists
// filled from queries with an integer attached to each item, input validation and chart series. None of them
// keeps state between calls.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QObject;
class QWidget;
class QCPAbstractPlottable;
class TCvnChart;
class TCvnQuery;
class TRadioGroup;

// Colours.
QColor DisabledColor();      // info (tool-tip) background: disabled input controls
QColor ValidColor();         // window background of input fields: enabled and validated controls
QColor InvalidColor();       // RGB(255, 98, 98): failed validation or required field left empty
QColor CheckBoxValidColor(); // button face: a validated custom check box

// Background colour of a control. Input fields (line edits, drop-down lists, spin and date edits, lists,
// tables and trees) paint it behind their text; other controls fill their area with it.
void SetControlColor(QWidget* control, const QColor& colour);
QColor ControlColor(const QWidget* control);

void DisableControl(QWidget* control);
void EnableControl(QWidget* control);
// A data-bound field that must not be edited: disabled and painted with the disabled colour.
void LockEdit(QLineEdit* edit);
// EnableControl or DisableControl on every direct child control of the group that is not a label.
void SetGroupEnabled(QGroupBox* group, bool enabled);

void DisableAction(QAction* action);
void EnableAction(QAction* action);
// Every action whose "category" property equals category (ignoring case), or every action when category is
// empty, is disabled or enabled.
void SetActionCategoryDisabled(const QList<QAction*>& actions, const QString& category, bool disabled);

// Every control of the form keeps the font it has now instead of following its parent's; then every group box
// whose "tag" property is 0 (or unset) gets a bold caption of the group-box font size.
void ApplyGroupBoxFonts(QWidget* form);

// Lists from queries. displaySpec names the field shown, or two fields "A;B" shown as "A - B". idField names an
// integer field attached to each item (Qt::UserRole data); empty or "{No ID}" attaches nothing. A row whose id
// is -1 is left out. An open query is read from its first row and stays open; a closed one is opened and
// closed again. Database errors pass through.
void FillStringsFromQuery(QStringList& strings, QVector<int>& ids, TCvnQuery* query, const QString& displaySpec,
                          const QString& idField);
// Items of a drop-down list or list box: the list is cleared and filled; nothing is selected afterwards.
void FillComboFromQuery(QComboBox* combo, TCvnQuery* query, const QString& displaySpec, const QString& idField);
void FillListFromQuery(QListWidget* list, TCvnQuery* query, const QString& displaySpec, const QString& idField);

// The temperature choice: one item per entry of the temperature table, each carrying its value in °C; the
// first is selected.
void FillTemperatureRadioGroup(TRadioGroup* group);

// Integer attached to the selected item of a drop-down list, list box, item view or radio group; -1 when the
// control is absent, nothing is selected or the item carries no integer.
int GetSelectedItemId(const QWidget* listControl);
int GetComboItemValue(const QComboBox* combo);
int GetRadioGroupItemValue(const TRadioGroup* group);
// Selects the first item carrying value; false when there is none or the control is absent.
bool SelectItemByObject(QComboBox* combo, int value);
bool SelectItemByObject(QListWidget* list, int value);
// Selects the first item whose text equals text; false when there is none or the list is absent.
bool SelectComboText(QComboBox* combo, const QString& text);
// Sorts alphabetically ignoring case, when there is more than one item; attached integers move with their
// texts and the selected item stays selected.
void SortStrings(QStringList* strings);
void SortStrings(QComboBox* combo);

// Required field: an empty line edit or drop-down list shows "This field must be filled!" (caption "Warning",
// warning icon), is painted with the invalid colour and focused; the result is false. Other controls pass.
bool CheckFieldFilled(QWidget* control);
// Whether the control holds a usable value; a failing control is painted with the invalid colour and focused,
// without a message. Disabled controls are valid.
bool ValidateControl(QWidget* control);
// ValidateControl in order, stopping at the first invalid control; an empty list is valid.
bool ValidateControls(std::initializer_list<QWidget*> controls);
bool ValidateControls(const QList<QWidget*>& controls);
void SetValidationColor(QWidget* control, const QColor& colour);

// Gives the keyboard focus to the first input of area in its Tab order (an editable field, a drop-down list or a
// spin box that is shown and enabled; results and buttons are skipped) and returns it; nullptr and no change
// when area holds none.
QWidget* FocusFirstInput(QWidget* area);

// Chart series: nullptr for an absent chart or a kind other than 1, 2 or 3.
QCPAbstractPlottable* AddLineSeries(TCvnChart* chart, int kind, const QString& title, int tag);
// Deletes every series of the chart, one by one; an absent chart is left alone.
void ClearSeries(TCvnChart* chart);
