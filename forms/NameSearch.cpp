#include "forms/NameSearch.h"
#include "compute/CoreNameOrder.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {
std::string_view View(const QByteArray& utf8) { return std::string_view(utf8.constData(), size_t(utf8.size())); }

// The name of the current row (an editable box's currentText is what has been typed).
QString CurrentName(const QComboBox* combo) { return combo->itemText(combo->currentIndex()); }

// Puts the current row's name back when the box loses the focus with a half-typed text.
class TRestoreOnLeave : public QObject
{
public:
    explicit TRestoreOnLeave(QComboBox* combo) : QObject(combo), FCombo(combo) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The drop-down of found names opening, or another window coming up, is no leaving of the box.
        if (event->type() == QEvent::FocusOut && FCombo->lineEdit() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            FCombo->lineEdit()->text() != CurrentName(FCombo))
            FCombo->lineEdit()->setText(CurrentName(FCombo));
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* FCombo;
};
} // namespace

void TNameSearchModel::SetTyped(const QString& typed)
{
    FTyped = typed;
    FTypedUtf8 = typed.toUtf8();
    FNothingTyped = CoreNameSearchKey(View(FTypedUtf8)).empty();
    invalidate();
    sort(0);
}

int TNameSearchModel::Match(int sourceRow) const
{
    // Nothing typed (or nothing a name's search key holds) matches every name as a start: the rows are not read,
    // so a refill of the list under the search (thousands of cores, each filtered and sorted) costs nothing.
    if (FNothingTyped)
        return 2;
    const QByteArray name = sourceModel()->index(sourceRow, 0).data(Qt::DisplayRole).toString().toUtf8();
    return CoreNameMatch(View(name), View(FTypedUtf8));
}

bool TNameSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const { return Match(sourceRow) > 0; }

bool TNameSearchModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Whole names before starts of names before names found inside; within each, the list's own order.
    const int a = std::min(Match(left.row()), 2);
    const int b = std::min(Match(right.row()), 2);
    if (a != b)
        return a > b;
    return left.row() < right.row();
}

TNameSearchModel* AttachNameSearch(QComboBox* combo, std::function<void(int row)> choose)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* search = new TNameSearchModel(combo);
    search->setSourceModel(combo->model());
    auto* completer = new QCompleter(search, combo);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(combo->maxVisibleItems());
    combo->setCompleter(completer);
    QLineEdit* edit = combo->lineEdit();
    edit->installEventFilter(new TRestoreOnLeave(combo));
    QObject::connect(edit, &QLineEdit::textEdited, combo, [search, completer](const QString& typed) {
        search->SetTyped(typed);
        if (search->rowCount() > 0)
            completer->complete();
        else if (completer->popup())
            completer->popup()->hide();
    });
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), combo,
                     [search, choose](const QModelIndex& index) {
                         if (index.isValid())
                             choose(search->mapToSource(index).row());
                     });
    // Enter on a typed text chooses the best match.
    QObject::connect(edit, &QLineEdit::returnPressed, combo, [combo, search, choose] {
        if (search->Typed().isEmpty() || combo->lineEdit()->text() == CurrentName(combo))
            return;
        if (search->rowCount() > 0)
            choose(search->mapToSource(search->index(0, 0)).row());
        else
            combo->lineEdit()->setText(CurrentName(combo));
    });
    return search;
}
