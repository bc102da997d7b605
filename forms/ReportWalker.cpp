/*
 * Turns the widgets of a calculation tab into the rows of a report section. The result groups are
 * first sorted into fields that are current and fields that are not; with no current field the
 * caller gets no section. Otherwise the visible group boxes are walked: a radio group gives at
 * most one input row, and a label with a buddy field gives an input or a result row.
 * ReportFieldText supplies the value of such a field, and an empty value drops the row.
 */
#include "forms/ReportWalker.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "forms/RadioGroup.h"
#include "forms/ResultFreshness.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

QString ReportFieldText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text().trimmed();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText().trimmed();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text().trimmed();
    if (const auto* check = qobject_cast<const TQelCheckBox*>(field))
        return check->Checked() ? QStringLiteral("yes") : QStringLiteral("no");
    // Null and widgets of other kinds give an empty text, which ReportSectionOf takes as nothing
    // to report.
    return QString();
}

namespace {
QString PlainTitle(const QString& title) { return SplitCaption(title).label; }
} // namespace

std::optional<TReportSection> ReportSectionOf(const QString& page, const QString& tab, const QWidget* tabPage,
                                              const QList<TResultFreshness*>& groups, const TCvnChart* chart,
                                              QString* leftOut)
{
    if (leftOut)
        leftOut->clear();
    // Here leftOut stays empty: a tab without result groups has no reason to give.
    if (!tabPage || groups.isEmpty())
        return std::nullopt;
    // Fields of current results, and fields of results that are not (never calculated, or out of date).
    QSet<const QWidget*> current, stale;
    QString staleReason;
    bool anyCalculated = false;
    for (const TResultFreshness* group : groups) {
        const bool isCurrent = group->Calculated() && !group->IsOutOfDate();
        anyCalculated = anyCalculated || group->Calculated();
        // The first calculated group that is out of date supplies the reason for all; a group
        // never calculated supplies none.
        if (!isCurrent && group->Calculated() && staleReason.isEmpty())
            staleReason = group->Reason();
        for (const QWidget* field : group->Results())
            (isCurrent ? current : stale).insert(field);
    }
    if (current.isEmpty()) {
        if (leftOut)
            *leftOut = anyCalculated ? QStringLiteral("out of date: %1").arg(staleReason.isEmpty()
                                                                                  ? TResultFreshness::RefusedReason()
                                                                                  : staleReason)
                                     : QStringLiteral("not calculated");
        return std::nullopt;
    }

    TReportSection section;
    section.page = page;
    section.tab = tab;
    int staleShown = 0;
    // The search goes through all levels, so a nested box is visited on its own. Visibility is
    // asked relative to tabPage, so a tab that is not in front is still read, while boxes hidden
    // within it are skipped.
    for (const QGroupBox* box : tabPage->findChildren<QGroupBox*>()) {
        // Data-point readers follow the mouse; they say nothing about the design.
        if (!box->isVisibleTo(tabPage) || box->objectName().contains(QLatin1String("Reader")))
            continue;
        const QString groupTitle = PlainTitle(box->title());
        if (const auto* radio = qobject_cast<const TRadioGroup*>(box)) {
            if (radio->ItemIndex() >= 0)
                section.inputs.append({QString(), groupTitle, PlainTitle(radio->ItemText(radio->ItemIndex())), {}});
            continue;
        }
        // Direct children only: a label inside a nested box is read with that box, not twice.
        for (const QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QWidget* field = label->buddy();
            if (!field || !label->isVisibleTo(tabPage) || !field->isVisibleTo(tabPage))
                continue;
            // Asked before the current set, so a field shared by a current and an out-of-date
            // group is left out.
            if (stale.contains(field)) {
                ++staleShown;
                continue;
            }
            const QString value = ReportFieldText(field);
            if (value.isEmpty())
                continue;
            TReportRow row = SplitCaption(label->text());
            row.group = groupTitle;
            row.value = value;
            if (row.unit.isEmpty())
                if (const auto* number = qobject_cast<const TQelNumEdit*>(field))
                    row.unit = number->Unit();
            const auto* edit = qobject_cast<const QLineEdit*>(field);
            // Read-only fields outside the result groups show values the tab looked up or derived (the core's
            // Rth): they are results of the design, not inputs of the user.
            const bool result = current.contains(field) || (edit && edit->isReadOnly());
            (result ? section.results : section.inputs).append(row);
        }
    }
    // Three such fields after an edited input give "3 results left out: " and that reason. With no
    // reason found, the fields left out belong to groups never calculated.
    if (staleShown > 0) {
        const QString why = staleReason.isEmpty() ? TResultFreshness::NotCalculatedReason() : staleReason;
        section.note = staleShown == 1 ? QStringLiteral("1 result left out: %1").arg(why)
                                       : QStringLiteral("%1 results left out: %2").arg(staleShown).arg(why);
    }
    if (chart && chart->SeriesCount() > 0)
        section.chart = chart->objectName();
    return section;
}
