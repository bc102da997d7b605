#pragma once
// A small catalogue for the core page's tests, the data module over it and the core page itself, with every
// message recorded instead of shown.
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include "support/TestSupport.h"
#include <QMap>
#include <QString>
#include <QVector>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "[" << list.join(", ").toStdString() << "]"; }

class QWidget;

class TfrmCore;

// Catalogue cores, by COR_ID (see CoreFixture.cpp for their rows).
namespace FixtureCore {
constexpr qint64 Asm100 = 20;        // "ASM 100": Ae 100, Amin 90, le 50, Ve 5000; no Rth, no K-factors
constexpr qint64 E14 = 3;            // "E 14/3.5/5": the catalogue row is the low-profile one
constexpr qint64 E14Standard = 4;    //   its variant without low profile (COR_VALID 0)
constexpr qint64 E14LowHole = 5;     //   low profile with hole (COR_VALID 0)
constexpr qint64 E14Hole = 6;        //   with hole, not low profile (COR_VALID 0)
constexpr qint64 E20 = 1;            // "E 20/10/6": K-factors, Rth
constexpr qint64 E20LowProfile = 2;  //   its low-profile variant (COR_VALID 0)
constexpr qint64 NoLe = 11;          // "EZ noLe": le missing
constexpr qint64 Pot = 9;            // "P 18/11"
constexpr qint64 Ring10 = 7;         // "R 10/6/4"
constexpr qint64 Ring20 = 10;        // "R 20/10/7": Rth
constexpr qint64 Rm8 = 8;            // "RM 8": Rth
constexpr qint64 Invalid = 12;       // "X invalid": COR_VALID 0, never listed
} // namespace FixtureCore

namespace FixtureMaterial {
constexpr qint64 AB1 = 8;  // first by name; dT 10, no µa data, no µi(T) rows
constexpr qint64 QA1 = 1;  // µi 2000; µi(T): -40 1500, 0 1800, 25 2000, 60 2400, 100 3000, 120 150, 140 0
constexpr qint64 QA2 = 2;  // µi 2500; dT 30; µa data
constexpr qint64 QA3 = 3;  // µi 3000; dT 0
constexpr qint64 QA4 = 4;  // µi 1800; dT 20
constexpr qint64 QB9 = 5;  // µi 5000; dT 25; µa data
constexpr qint64 QX0 = 6;  // MAT_VALID 0
constexpr qint64 qa1 = 7;  // "qa1": QA1's name in lower case
} // namespace FixtureMaterial

// withUserCore: the catalogue also holds one user core, "Mine 1" (COR_ID 1000005, COR_VALID 5).
QMap<QString, QString> CoreFixtureTables(bool withUserCore = true);
constexpr qint64 FixtureUserCore = 1000005;

// Records every message request and answers with `answer`.
struct TMessageLog {
    QVector<TMessageRequest> requests;
    int answer = mrOk;
    QStringList Texts() const;
    int Count(const QString& text) const;
    void Clear() { requests.clear(); }
};

// Catalogue, data module and message recorder (no form).
class TCoreDataFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    virtual QMap<QString, QString> Tables() const { return CoreFixtureTables(true); }
    // Rows of a statement, each row's fields joined by '|' (NULL as "<null>").
    QStringList Rows(const QString& sql) const;
    QString Scalar(const QString& sql) const;

    std::unique_ptr<TFixtureFolder> FFolder;
    std::unique_ptr<TDm> FDm;
    TMessageLog FMessages;
};

// The same with the core page created inside a panel, as the main window creates it.
class TCoreFormFixture : public TCoreDataFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Selects a tab as the main window does: current index, then the tab-change handler.
    void SelectTab(int index);
    qint64 HeadCoreId() const;
    qint64 CalculationCoreId() const;
    qint64 SelectedMaterialId() const;
    QStringList CoreComboTexts() const;
    QStringList MaterialComboTexts() const;

    std::unique_ptr<QWidget> FPanel;
    TfrmCore* FForm = nullptr;
};
