#pragma once
// A small catalogue with hand-checkable curves and a fixture that shows the material page on it.
//
// Materials: QA1 (id 1, Tc stored as 0, density 4800), QA2 (id 2, a pure power-law loss grid), QB1 (id 3,
// high-µ grade without amplitude data, ηb missing), QC9 (id 4, no curves at all), QX0 (id 5, not valid).
//
// QA2's loss: Pv = K(T) · (f/100 kHz)^1.5 · (B/100 mT)^2 kW/m³ with K(25 °C) = 160, K(30 °C) = 150 and
// K(100 °C) = 100, on f ∈ {25, 100, 200} kHz and B ∈ {100, 200} mT; its fits at 100 °C are therefore
// ln Pv = C + 2 · ln B with e^C = K · (f/100)^1.5 / 100².
#include "support/TestSupport.h"
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include <gtest/gtest.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;
class QListWidget;
class TCvnChart;
class TfrmMaterialProp;

QMap<QString, QString> MaterialFixtureTables();

// Runs the posted events until the layouts have settled: hiding a control on a tab change asks for a new
// layout, whose resize of the charts arrives one round later.
void SettleLayout();

class TMaterialFormTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The user picks a material in the drop-down list; false when the list does not hold it.
    bool PickMaterial(const QString& name);
    // The user clicks the tab (through the tab bar).
    void ClickTab(int index);
    // The user clicks the entry of a parameter list.
    bool ClickListEntry(QListWidget* list, const QString& text);
    QStringList ComboItems() const;
    QStringList ListEntries(const QListWidget* list) const;
    QStringList SeriesTitles(const TCvnChart* chart) const;
    // Messages presented since the last call, as "caption: text".
    QStringList TakeMessages();

    static std::unique_ptr<TFixtureFolder> FFolder;
    std::unique_ptr<TDm> FDm;
    QWidget* FOwner = nullptr;
    TfrmMaterialProp* FForm = nullptr;
    QList<TMessageRequest> FMessages;
};
