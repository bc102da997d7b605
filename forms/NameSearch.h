#pragma once
// Typing to find a name in a long drop-down list: the list's box becomes editable, the names that the typed text
// finds (compute/CoreNameOrder.h: "E42" finds "E 42/21/15", "21/15" finds it too) drop down, whole-name and
// start-of-name matches first, each group in list order, and choosing one (click, or Enter for the first)
// chooses that row of the list. Leaving the box without a choice shows the current row's name again.
#include <QSortFilterProxyModel>
#include <functional>

class QComboBox;

// The rows of a list whose names the typed text finds, best matches first.
class TNameSearchModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetTyped(const QString& typed);
    QString Typed() const { return FTyped; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int Match(int sourceRow) const;
    QString FTyped;
    QByteArray FTypedUtf8;
    bool FNothingTyped = true; // CoreNameMatch gives every name 2 (see Match)
};

// Makes combo (over a list model) searchable by typing; choose is called with the row of the list model the user
// chose. Returns the search model (a child of combo).
TNameSearchModel* AttachNameSearch(QComboBox* combo, std::function<void(int row)> choose);
