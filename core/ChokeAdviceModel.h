#pragma once
// The choke advisor's designs as a table: the feasible designs first (ranked by the objective, or by the column
// the user sorts), the refused ones below with their reason. Sorting by any column keeps the feasible designs above
// the refused ones. The table also gives itself as a data table for the exports and the print-out.
#include "design/ChokeAdvisor.h"
#include "export/DataTable.h"
#include <QAbstractTableModel>

class QTableView;
#include <memory>
#include <vector>

class TChokeAdviceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns of the command line (ChokeColumns), in its order.
    enum TColumn {
        colRank,
        colCore,
        colMaterial,
        colResult,
        colTurns,
        colGap,
        colGapFringe,
        colAl,
        colWinding,
        colWire, // conductor: wire, strand or foil thickness [mm]
        colStrands,
        colLayers,
        colFill,
        colJ,
        colRdc,
        colRac,
        colDeltaB,
        colPeakB,
        colBs,
        colMargin,
        colPv,
        colCoreLoss,
        colCopperLoss,
        colTotal,
        colTemperature,
        colRise,
        colVolume,
        colNote,
        ColumnCount
    };
    // The numbers of a cell for sorting and export (Qt::DisplayRole gives the rounded text).
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit TChokeAdviceModel(QObject* parent = nullptr);

    // A new advice on its catalogue; rows in the advice's order (ranked by loss).
    void SetAdvice(std::shared_ptr<const TChokeCatalogue> catalogue, TChokeAdvice advice);
    void Clear();
    const TChokeAdvice& Advice() const { return FAdvice; }
    const TChokeCatalogue* Catalogue() const { return FCatalogue.get(); }
    // The design shown in a row; nullptr outside the rows.
    const TChokeDesign* DesignAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The rows as shown, for the data exports: numbers as numbers, empty where the design did not get that far.
    TDataTable DataTable() const;
    // The same with the given columns only, in their order (the print-out: a page holds about twenty).
    TDataTable DataTable(const std::vector<int>& columns) const;
    static const std::vector<int>& PrintedColumns();
    // Rows (in the view's order) as tab-separated text with the header line, cells as shown.
    QString RowsAsText(const std::vector<int>& rows) const;

private:
    QVariant Number(const TChokeDesign& d, int column) const;
    QString Text(const TChokeDesign& d, int column) const;
    int RankOf(const TChokeDesign& d) const;
    std::shared_ptr<const TChokeCatalogue> FCatalogue;
    TChokeAdvice FAdvice;
    std::vector<int> FOrder; // row → index into FAdvice.designs
};

// The advice's table view as the page shows it: every row of the font's height (no row measured), sorted by a
// click on a header.
void SetUpAdviceTable(QTableView* view);
// The column widths from the header and a sample of rows: the first rows (the best designs, what the user sees
// first) and rows evenly spread over the rest (the refused designs with their reasons and notes), each cell's
// shown text measured with the view's font. Sizing over every row takes tens of milliseconds on a large advice
// and holds the window; the sample takes the same widths wherever its texts are the widest, and a wider cell
// elsewhere is elided.
void SizeAdviceColumns(QTableView* view);
