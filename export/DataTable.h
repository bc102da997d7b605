#pragma once
// A rectangular table of values on its way into a data file: one optional header row of column captions and
// rows of cells. A cell is
// - a double (a measured or computed value; shown with two decimals in spreadsheets),
// - an integer (int, qlonglong, ...; shown without decimals),
// - a QString (text), a bool (written as "true"/"false"),
// - a QDate, QTime or QDateTime,
// - or an invalid QVariant / empty text: an empty cell.
// Rows may be shorter than the header; missing cells are empty.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QTime>
#include <algorithm>

// What a cell holds, as the writers see it.
enum class TCellKind { ckEmpty, ckFloat, ckInteger, ckText, ckBoolean, ckDate, ckTime, ckDateTime };

inline TCellKind CellKind(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return TCellKind::ckEmpty;
    switch (cell.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TCellKind::ckFloat;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TCellKind::ckInteger;
    case QMetaType::Bool:
        return TCellKind::ckBoolean;
    case QMetaType::QDate:
        return cell.toDate().isValid() ? TCellKind::ckDate : TCellKind::ckEmpty;
    case QMetaType::QTime:
        return cell.toTime().isValid() ? TCellKind::ckTime : TCellKind::ckEmpty;
    case QMetaType::QDateTime:
        return cell.toDateTime().isValid() ? TCellKind::ckDateTime : TCellKind::ckEmpty;
    default:
        return cell.toString().isEmpty() ? TCellKind::ckEmpty : TCellKind::ckText;
    }
}

struct TDataTable
{
    QString sheetName;
    QStringList headers;
    QVector<QVector<QVariant>> rows;

    // Number of columns: the widest of the header and the rows.
    int ColumnCount() const
    {
        qsizetype count = headers.size();
        for (const auto& row : rows)
            count = std::max(count, row.size());
        return int(count);
    }

    // The cell at (row, column), invalid where the row is shorter.
    QVariant Cell(int row, int column) const
    {
        const auto& cells = rows.at(row);
        return column < cells.size() ? cells.at(column) : QVariant();
    }
};
