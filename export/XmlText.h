#pragma once
// Text bound for an XML file (the XML data file, the HTML table, the OpenDocument sheet): XML 1.0 allows
// only tab, line feed, carriage return and the characters from U+0020 on, without the surrogate code units
// and U+FFFE / U+FFFF. Captions and cells come from the catalogue and from user input and may hold anything.
#include <QString>

// The text without the characters XML 1.0 forbids: control characters other than tab, line feed and carriage
// return, lone surrogates (a complete surrogate pair, a character beyond the basic plane, stays) and the
// non-characters U+FFFE and U+FFFF. Everything else is kept in order.
QString XmlSafe(const QString& text);
