#pragma once
// Tool tips of the input and result fields of both pages, in one table: the field's object name → what the
// value means and its unit. A radio group's items may carry their own text under "<group>/<item index>".
#include <QString>

class QWidget;

// The tip of a field or radio item, empty when the table has none.
QString FieldTip(const QString& key);

// Gives every widget below root whose object name the table knows its tip (the table wins over a tip set
// before), and each radio item of a TRadioGroup its item's tip or, without one, the group's. The tip also
// becomes the status-bar hint. Returns the number of widgets that got a tip.
int ApplyFieldTips(QWidget* root);
