#include "core/ChokeAdviceModel.h"
#include "design/ReadoutDesign.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

// The page's captions of the command line's columns (ChokeColumns), with its units and symbols.
const char* const Captions[TChokeAdviceModel::ColumnCount] = {
    "Rank",       "Core",       "Material",  "Result",    "N",          "s [mm]",    "s fringe [mm]",
    "AL [nH]",    "Winding",    "d [mm]",    "Strands",   "Layers",     "Fill [%]",  "J [A/mm²]",
    "Rdc [mΩ]",   "Rac [mΩ]",   "ΔB [mT]",   "Bpeak [mT]", "Bs [mT]",   "Bs margin [%]", "Pv [kW/m³]",
    "Pcore [W]",  "PCu [W]",    "Ptotal [W]", "T [°C]",   "ΔT [K]",     "Ve [cm³]",  "Note",
};

int Decimals(int column) { return ChokeColumns()[size_t(column)].decimals; }

} // namespace

TChokeAdviceModel::TChokeAdviceModel(QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("ChokeAdviceModel"));
}

void TChokeAdviceModel::SetAdvice(std::shared_ptr<const TChokeCatalogue> catalogue, TChokeAdvice advice)
{
    beginResetModel();
    FCatalogue = std::move(catalogue);
    FAdvice = std::move(advice);
    FOrder.resize(FAdvice.designs.size());
    for (size_t i = 0; i < FOrder.size(); ++i)
        FOrder[i] = int(i);
    endResetModel();
}

void TChokeAdviceModel::Clear() { SetAdvice(nullptr, {}); }

const TChokeDesign* TChokeAdviceModel::DesignAt(int row) const
{
    if (row < 0 || row >= int(FOrder.size()))
        return nullptr;
    return &FAdvice.designs[size_t(FOrder[size_t(row)])];
}

int TChokeAdviceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FOrder.size());
}

int TChokeAdviceModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

int TChokeAdviceModel::RankOf(const TChokeDesign& d) const
{
    // The advice's own order is the ranking by the objective.
    return d.Feasible() ? int(&d - FAdvice.designs.data()) + 1 : 0;
}

QVariant TChokeAdviceModel::Number(const TChokeDesign& d, int column) const
{
    if (!FCatalogue || column < 0 || column >= ColumnCount || Decimals(column) < 0)
        return {};
    const TChokeCell cell = ChokeCell(*FCatalogue, d, RankOf(d), size_t(column));
    return cell.value ? QVariant(*cell.value) : QVariant();
}

QString TChokeAdviceModel::Text(const TChokeDesign& d, int column) const
{
    if (!FCatalogue || column < 0 || column >= ColumnCount)
        return QString();
    switch (column) {
    case colResult:
        return d.Feasible() ? QStringLiteral("Feasible") : ChokeRefusalText(d.refusal);
    case colWire:
        if (d.HasWinding() && d.kind == TChokeWindingKind::Round) {
            const TWireData& wire = FCatalogue->wires[size_t(d.wire)];
            return WireSizeText(wire.d, wire.awg, QLocale());
        }
        break;
    default:
        break;
    }
    if (Decimals(column) < 0)
        return ChokeCell(*FCatalogue, d, RankOf(d), size_t(column)).text;
    const QVariant number = Number(d, column);
    if (!number.isValid())
        return QString();
    return QLocale().toString(number.toDouble(), 'f', Decimals(column));
}

QVariant TChokeAdviceModel::data(const QModelIndex& index, int role) const
{
    const TChokeDesign* d = index.isValid() ? DesignAt(index.row()) : nullptr;
    if (!d)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(*d, index.column());
    case NumberRole:
        return Decimals(index.column()) >= 0 ? Number(*d, index.column()) : QVariant(Text(*d, index.column()));
    case Qt::TextAlignmentRole:
        return Decimals(index.column()) >= 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return d->Feasible() ? QVariant() : QVariant(ChokeRefusalText(d->refusal));
    default:
        return {};
    }
}

QVariant TChokeAdviceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(Captions[section]);
}

void TChokeAdviceModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rowsBefore;
    for (const QModelIndex& index : before)
        rowsBefore.push_back(FOrder[size_t(index.row())]);

    const bool numeric = Decimals(column) >= 0;
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](int a, int b) {
        const TChokeDesign& da = FAdvice.designs[size_t(a)];
        const TChokeDesign& db = FAdvice.designs[size_t(b)];
        // Feasible designs stay above the refused ones; empty cells go last within each part.
        if (da.Feasible() != db.Feasible())
            return da.Feasible();
        if (numeric) {
            const QVariant va = Number(da, column), vb = Number(db, column);
            if (va.isValid() != vb.isValid())
                return va.isValid();
            if (!va.isValid())
                return a < b;
            const double x = va.toDouble(), y = vb.toDouble();
            if (x == y)
                return a < b;
            return order == Qt::AscendingOrder ? x < y : x > y;
        }
        const int c = QString::localeAwareCompare(Text(da, column), Text(db, column));
        if (c == 0)
            return a < b;
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });

    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto it = std::find(FOrder.begin(), FOrder.end(), rowsBefore[size_t(i)]);
        after << index(int(it - FOrder.begin()), before[i].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TDataTable TChokeAdviceModel::DataTable() const
{
    std::vector<int> all(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        all[size_t(c)] = c;
    return DataTable(all);
}

const std::vector<int>& TChokeAdviceModel::PrintedColumns()
{
    // A portrait page holds 16 columns with the core names whole: fill, Bpeak (the margin stands for it) and
    // ΔT (T less the ambient) are left to the export, which keeps every column.
    static const std::vector<int> columns = {colRank,     colCore,       colMaterial,    colTotal,
                                             colCoreLoss, colCopperLoss, colTemperature, colMargin,
                                             colVolume,   colTurns,      colGap,         colWinding,
                                             colWire,     colStrands,    colJ,           colResult};
    return columns;
}

TDataTable TChokeAdviceModel::DataTable(const std::vector<int>& columns) const
{
    TDataTable table;
    for (int column : columns)
        table.headers << QString::fromUtf8(Captions[column]);
    for (int row = 0; row < rowCount(); ++row) {
        const TChokeDesign& d = *DesignAt(row);
        QVector<QVariant> cells;
        for (int column : columns) {
            if (Decimals(column) < 0)
                cells << QVariant(Text(d, column));
            else
                cells << Number(d, column);
        }
        table.rows << cells;
    }
    return table;
}

QString TChokeAdviceModel::RowsAsText(const std::vector<int>& rows) const
{
    QStringList lines;
    QStringList header;
    for (const char* caption : Captions)
        header << QString::fromUtf8(caption);
    lines << header.join(u'\t');
    for (int row : rows) {
        const TChokeDesign* d = DesignAt(row);
        if (!d)
            continue;
        QStringList cells;
        for (int column = 0; column < ColumnCount; ++column)
            cells << Text(*d, column);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void SetUpAdviceTable(QTableView* view)
{
    view->setWordWrap(false);
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(view->fontMetrics().height() + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, view) + 4);
}

void SizeAdviceColumns(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    constexpr int FirstRows = 20, SpreadRows = 30;
    const int rows = model->rowCount();
    std::vector<int> sample;
    for (int row = 0; row < std::min(rows, FirstRows); ++row)
        sample.push_back(row);
    if (rows > FirstRows)
        for (int i = 0; i < SpreadRows; ++i)
            sample.push_back(FirstRows + int((long long)(rows - FirstRows) * i / SpreadRows));
    const QFontMetrics metrics(view->font());
    // The margins an item delegate puts around its text: the focus frame's on each side and one pixel more.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
    QHeaderView* header = view->horizontalHeader();
    // A caption with its margins and the room of the sort indicator.
    const QFontMetrics headerMetrics(header->font());
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int headerExtra = 3 * headerMargin + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    for (int column = 0; column < model->columnCount(); ++column) {
        int width = headerMetrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + headerExtra;
        for (int row : sample)
            width = std::max(width, metrics.horizontalAdvance(model->index(row, column).data().toString()) + margin);
        header->resizeSection(column, width);
    }
}
