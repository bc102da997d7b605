#include "forms/LiveResults.h"
#include "forms/ResultFreshness.h"
#include <QWidget>

namespace {
QString Key(const QString& tab, const QString& name) { return tab + u'/' + name; }
} // namespace

void TLiveResults::Declare(const QString& tab, const QString& name, std::initializer_list<QWidget*> shownIn)
{
    TEntry& entry = FEntries[Key(tab, name)];
    entry.shownIn.clear();
    for (QWidget* field : shownIn)
        entry.shownIn << field;
}

void TLiveResults::Set(const QString& tab, const QString& name, double value) { FEntries[Key(tab, name)].value = value; }

std::optional<double> TLiveResults::TakeOver(QWidget* owner, const QString& tab, const QString& name,
                                             const QString& source) const
{
    const auto it = FEntries.constFind(Key(tab, name));
    if (it == FEntries.constEnd())
        return std::nullopt; // no tab gives this result
    QList<const QWidget*> fields;
    for (const QPointer<QWidget>& field : it->shownIn)
        if (field)
            fields << field;
    if (!TResultFreshness::HandOverCurrent(owner, fields, source))
        return std::nullopt;
    return it->value;
}
