#pragma once
// The user's committed edits of a design's inputs, for undo/redo and the unsaved-changes mark: every input of
// the watched scopes (the tab pages and the selection strips, by forms/DesignBinding's IsDesignInput), the same
// way for all of them. A commit is a number field's edit finished, a list's choice, a radio item or check box
// clicked, a spin box's edit finished; it carries the value before and after (DesignBinding's value texts).
// What the program writes into an input (a calculation, a tab's start values, a choice made for the user) is
// no edit: an input counts as edited only after the user's press, key or wheel turn on it (or on its popup or
// buttons), and its value before is the one it had then.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

class QUndoStack;
class QWidget;

class TDesignInputWatch : public QObject
{
    Q_OBJECT
public:
    explicit TDesignInputWatch(QObject* parent = nullptr);

    // Watches the inputs inside scope (once per input, also when called again for a scope built later).
    void Watch(QWidget* scope);
    // Puts a value into an input as the user would, without it counting as an edit.
    void Apply(QWidget* field, const QString& value);
    // Takes the inputs' values as they stand as the values before the next edits (after a design was opened).
    void Resync();
    // Commits the edits being typed (before an undo, so that the typing is undone first).
    void CommitTyping();
    // While one lives, the program puts values into inputs (a design being opened): nothing counts as an edit.
    class THold
    {
    public:
        explicit THold(TDesignInputWatch* watch) : FWatch(watch) { if (FWatch) ++FWatch->FQuiet; }
        ~THold()
        {
            if (FWatch) {
                --FWatch->FQuiet;
                FWatch->Resync();
            }
        }
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        TDesignInputWatch* FWatch;
    };

signals:
    void Committed(QWidget* field, const QString& before, const QString& after);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A commit signal of the input: an edit when the user's input armed it and the value differs.
    void Done(QWidget* field);

    struct TState {
        bool armed = false; // the user pressed, typed or turned the wheel on the input since its last edit
        QString before;     // its value then
    };
    QHash<QWidget*, TState> FState;
    int FQuiet = 0; // Apply under way: its signals are no commits
};

// One committed input edit on an undo stack: undo puts the value before back, redo the value after; each as a
// change of the input, so the results computed from it go out of date as after any edit.
class TInputEditCommand : public QUndoCommand
{
public:
    TInputEditCommand(TDesignInputWatch& watch, QWidget* field, QString before, QString after);
    void undo() override;
    void redo() override;

private:
    TDesignInputWatch& FWatch;
    QPointer<QWidget> FField;
    QString FBefore, FAfter;
    bool FDone = true; // pushed after the edit: the first redo has nothing to do
};
