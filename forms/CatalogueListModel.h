#pragma once
// A catalogue list as a drop-down list shows it: the rows a page offers (name shown, key as the item's user
// data) and the current row, the one chosen. A model, not inserted items, so a list of thousands of cores is
// switched in constant time.
#include "design/CatalogueRecords.h"
#include <QAbstractListModel>
#include <memory>
#include <type_traits>
#include <vector>

class TCatalogueListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the row's name; Qt::UserRole: its key.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The current row; -1 for none (an empty list).
    int CurrentRow() const { return FCurrent; }
    qint64 CurrentId() const { return FCurrent >= 0 ? RowId(FCurrent) : 0; }
    // Moves to the first row whose key is id; false (and the current row kept) when the list has none.
    bool Locate(qint64 id);
    // The row of key id; -1 when the list has none.
    int RowOf(qint64 id) const;
    virtual qint64 RowId(int row) const = 0;
    virtual QString RowName(int row) const = 0;

signals:
    // The current row changed or the rows were replaced: whoever shows the current row shows it again.
    void DataChange();

protected:
    virtual int Count() const = 0;
    // Replaces the rows (the current row becomes the first one) and tells the views and watchers.
    template <typename TAssign> void ResetRows(TAssign assign)
    {
        beginResetModel();
        assign();
        FCurrent = Count() > 0 ? 0 : -1;
        endResetModel();
        emit DataChange();
    }

private:
    int FCurrent = -1;
};

// A list of typed catalogue rows; the rows stay alive as long as the list shows them.
template <typename TRow> class TRowListModel : public TCatalogueListModel
{
public:
    using TCatalogueListModel::TCatalogueListModel;
    using TOwner = std::shared_ptr<const std::vector<TRow>>;

    void SetRows(TOwner owner, std::vector<const TRow*> rows)
    {
        ResetRows([&] {
            FOwner = std::move(owner);
            FRows = std::move(rows);
        });
    }
    // Whether the list shows rows of owner: a list refilled from the same catalogue rows with the same filter
    // would show what it shows, so its callers keep it (a reset makes every view lay out all its rows again).
    bool Holds(const TOwner& owner) const { return FOwner && FOwner == owner; }
    const std::vector<const TRow*>& Rows() const { return FRows; }
    const TRow* Current() const { return CurrentRow() >= 0 ? FRows[size_t(CurrentRow())] : nullptr; }
    qint64 RowId(int row) const override { return FRows[size_t(row)]->id; }
    QString RowName(int row) const override
    {
        if constexpr (std::is_same_v<decltype(TRow::name), QString>)
            return FRows[size_t(row)]->name;
        else
            return FRows[size_t(row)]->name.toString(); // a view into the list's text
    }

protected:
    int Count() const override { return int(FRows.size()); }

private:
    TOwner FOwner;
    std::vector<const TRow*> FRows;
};

using TCoreHeadListModel = TRowListModel<TCoreListEntry>; // the cores offered
using TCoreListModel = TRowListModel<TCoreData>;          // the calculation rows of a core
using TMaterialListModel = TRowListModel<TMaterialData>;
