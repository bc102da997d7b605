/*
 * Answers Qt's views from the count, names and keys that the derived lists supply, and moves the
 * current row by key.
 */
#include "forms/CatalogueListModel.h"

int TCatalogueListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TCatalogueListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return RowName(index.row());
    if (role == Qt::UserRole)
        return RowId(index.row());
    return {};
}

int TCatalogueListModel::RowOf(qint64 id) const
{
    for (int row = 0; row < Count(); ++row)
        if (RowId(row) == id)
            return row;
    return -1;
}

bool TCatalogueListModel::Locate(qint64 id)
{
    const int row = RowOf(id);
    if (row < 0)
        return false;
    // Locating the row that is already current still emits DataChange, so watchers refresh even
    // without a move.
    FCurrent = row;
    emit DataChange();
    return true;
}
