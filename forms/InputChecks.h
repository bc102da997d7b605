#pragma once
// Range checks of typed inputs on Calculate: each field names its quantity and range (design/InputRange.h); the
// first field out of range turns the invalid colour, takes the focus and one warning says what is wrong, and the
// calculation changes no output. Fields in range wear the field colour again.
#include "design/InputRange.h"
#include <QString>
#include <initializer_list>

class QWidget;

struct TInputRule {
    QWidget* field; // a number field, or an editable drop-down list whose text is the number
    TInputRange range;
    QString quantity; // e.g. "The air gap s [mm]"
    bool required = false; // a field marked with the red asterisk: empty is refused even where 0 is allowed
};

// True when every enabled field of rules lies in its range; otherwise the refusal above, shown with owner as the
// message's owner, and false.
bool CheckInputRanges(QWidget* owner, std::initializer_list<TInputRule> rules);
