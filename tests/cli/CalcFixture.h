#pragma once
// The catalogue of corvana-calc's tests and a runner of the program. The catalogue is the one the core page's
// design-tab tests use (cores "E 30/15/7", "W 10", "N 5", "T 20", "Z noAe"; materials BA1, BA2, BA3, BN0; wires
// AWG 17 … 40) with a ring core and measured material curves added for the material lookups.
#include "support/TestSupport.h"
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

QMap<QString, QString> CalcTables();

struct TCalcRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built corvana-calc with args (and stdin text when given); fails the test when it does not end.
TCalcRun RunCalc(const QStringList& args);

// A fixture catalogue folder made once for a test suite.
class TCalcCatalogue
{
public:
    static const TFixtureFolder& Folder();
    static QString Path() { return Folder().CataloguePath(); }
};
