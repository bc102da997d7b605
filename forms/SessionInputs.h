#pragma once
// The typed inputs of a page's tabs kept between runs: each number field that is not a result and each
// drop-down list with an object name, under its name in one section of application.ini. Number fields are kept
// with a point as decimal separator, whatever the locale; a list keeps its text (an editable one what was typed).
#include <QList>
#include <QString>

class QSettings;
class QWidget;

void SaveTypedInputs(QSettings& settings, const QString& section, const QList<QWidget*>& pages);
// Puts the kept values back into the fields of pages; a name no longer found, a list item no longer offered or
// a text that is no number leaves the field as it is.
void RestoreTypedInputs(QSettings& settings, const QString& section, const QList<QWidget*>& pages);
