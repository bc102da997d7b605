#pragma once
// The grid of user cores: a table view whose name column accepts at most 20 characters, and which can be told
// to finish the edit in progress (so that a navigator button acts on what the user has typed).
#include <QTableView>

class TUserCoreGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TUserCoreGrid(QWidget* parent = nullptr);
    // Hands the text of an open cell editor to the model and closes the editor.
    void FinishEditing();
};
