#pragma once
// The first frame's widgets as text, so that the baseline window (baseline_window_probe) can show the same
// widgets without any data: one line per visible widget, parents before children, fields separated by tabs:
//   depth kind x y width height text
// kind is one of window, widget, frame, label, button, check, radio, group, edit, combo, tabbar, table, plot,
// statusbar; text holds the caption (tab captions and table column captions separated by '|'). The first line
// is "style <name>" with the application style's name. Geometry is relative to the parent.
#include <QString>

class QWidget;

QString DumpWidgetTree(QWidget* window);
// Builds the widgets of a dump as plain Qt widgets, the window included; returns the window (not shown).
QWidget* BuildWidgetTree(const QString& dump);
// An empty plain QWidget of the dump's window size (the dump's style and widgets left out); not shown.
QWidget* BuildEmptyWindow(const QString& dump);
