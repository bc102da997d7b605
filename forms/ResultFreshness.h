#pragma once
// Results that no longer belong to what the screen shows. A calculating tab hands one TResultFreshness the
// fields that show a group of its results and the inputs they are computed from. An edit of one of those inputs,
// another core or material, or a calculation that was refused marks the results out of date: each field keeps
// its content, its text is greyed (half-way to the window colour) and its tool tip says why, until the next
// successful calculation marks them current again.
//
// An out-of-date field is unmistakable in every look: its text is greyed (half-way to the window colour) and
// struck through, and its tool tip says why. An input that changes what a field means (a radio choice that
// puts H where B stood) empties the field instead: a value under a caption it does not belong to is never
// shown, and the emptied field says "out of date" and why. A value another calculation takes over is handed
// over only while it is current (HandOverCurrent).
//
// A calculation runs inside a TResultRun: inputs the calculation writes itself do not count as edits, and a run
// that ends without Done() (a refusal, an early return, an exception) leaves the results out of date.
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>

class QWidget;

class TResultFreshness : public QObject
{
    Q_OBJECT
public:
    explicit TResultFreshness(QObject* parent = nullptr);
    ~TResultFreshness() override;

    // The fields that show this group's results (line edits, number fields, labels).
    void AddResults(std::initializer_list<QWidget*> fields);
    // Inputs whose change makes the results out of date: line edits and number fields, drop-down lists, check
    // boxes, radio buttons and radio groups.
    void WatchInputs(std::initializer_list<QObject*> inputs);
    // Inputs that change what the result fields show (the quantity, not only its value): their change empties
    // the fields and marks them out of date; the tab's handler of the input may then calculate them anew.
    void WatchMeaning(std::initializer_list<QObject*> inputs);

    void MarkOutOfDate(const QString& reason);
    void MarkCurrent();
    // Empties the result fields and marks them out of date for this reason (fields never calculated keep
    // theirs).
    void EmptyResults(const QString& reason);

    // What the results were computed with beyond the watched inputs (the chosen core and material), as a key
    // that changes with it. Marking current records the key; SelectionMoved compares: another key makes the
    // results out of date, and the key they were computed with again (the user's core back after a tab that
    // offered other cores) makes them current again, unless something else made them out of date meanwhile.
    void SetSelectionKey(std::function<QString()> key) { FSelectionKey = std::move(key); }
    void SelectionMoved();
    bool IsOutOfDate() const { return FOutOfDate; }
    // Whether a calculation has ever given these results (start values are no results).
    bool Calculated() const { return FCalculated; }
    // The fields that show this group's results (those still alive).
    QList<QWidget*> Results() const
    {
        QList<QWidget*> fields;
        for (const QPointer<QWidget>& f : FResults)
            if (f)
                fields << f;
        return fields;
    }
    QString Reason() const { return FReason; }

    // The reasons the tabs give.
    static QString InputChangedReason();
    static QString RefusedReason();
    static QString SelectionChangedReason();
    static QString NotCalculatedReason();
    static QString MeaningChangedReason();
    // The tool tip of an out-of-date field: why, and what brings it up to date.
    static QString OutOfDateTip(const QString& reason);
    // The greyed text of an out-of-date field under a look: textRole is Text for fields, WindowText for labels.
    static QColor OutOfDateColour(const QPalette& look, QPalette::ColorRole textRole);
    // Whether a field is shown out of date (by any group).
    static bool IsFieldOutOfDate(const QWidget* field);
    // Why a field is out of date (empty while it is current).
    static QString FieldReason(const QWidget* field);
    // The one gate through which a result of one calculation enters another: true when every field is current;
    // otherwise a warning names what is out of date and why (source: what the values are, e.g. "Rac and Rdc of
    // the wire calculation"), and nothing may be taken over.
    static bool HandOverCurrent(QWidget* owner, const QList<const QWidget*>& fields, const QString& source);
    // The look changed: out-of-date fields take the new look's grey.
    void LookChanged();

private:
    friend class TResultRun;
    void InputChanged();
    void ClearResults();
    void MeaningChanged();
    template <class TSlot> void ConnectInputs(std::initializer_list<QObject*> inputs, TSlot slot);
    void Grey(QWidget* field, bool on);
    static void Strike(QWidget* field);

    QVector<QPointer<QWidget>> FResults;
    bool FOutOfDate = false;
    bool FCalculated = false;
    QString FReason;
    int FRunning = 0; // calculations under way: their own writes into inputs are no edits
    std::function<QString()> FSelectionKey;
    QString FComputedWith; // the selection key when the results were last marked current
};

// One calculation of a result group: Done() once its results are written; otherwise the results are out of date
// when the run ends (with the refusal's reason, or the calculation was refused).
class TResultRun
{
public:
    explicit TResultRun(TResultFreshness& freshness);
    ~TResultRun();
    TResultRun(const TResultRun&) = delete;
    TResultRun& operator=(const TResultRun&) = delete;

    void Done() { FDone = true; }
    // Ends without results, for this reason.
    void Refused(const QString& reason) { FReason = reason; }

private:
    TResultFreshness& FFreshness;
    bool FDone = false;
    QString FReason;
};
