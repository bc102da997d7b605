#pragma once
// The typed inputs of a page's tabs as application.ini kept them between runs before the session became a
// design file (last-session.cvnd): each number field that is not a result and each drop-down list with an object
// name, under its name in one section. Number fields were kept with a point as decimal separator, whatever the
// locale; a list its text (an editable one what was typed). Read once, at the first start after the change.
#include <QList>
#include <QString>

class QSettings;
class QWidget;

// Puts the kept values back into the fields of pages; a name no longer found, a list item no longer offered or
// a text that is no number leaves the field as it is.
void RestoreTypedInputs(QSettings& settings, const QString& section, const QList<QWidget*>& pages);
