#pragma once
// The catalogue's schema objects as the program knows them: exactly the tables and indexes of
// TCatalogueSchema, no views and no triggers (a view or trigger in a downloaded file would run statements
// the program never wrote whenever it reads or writes the catalogue).
#include <QString>

class TCvnConnection;

// Throws ECvnError naming the first object that is missing, foreign or of a kind the catalogue never holds.
// The engine's own objects (automatic indexes of key columns, statistics) are allowed.
void CheckSchemaObjects(TCvnConnection& connection);
