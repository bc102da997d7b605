#pragma once
// The program's start-up sequence: the main window is shown, with its forms, only when the catalogue is open.
#include <QString>
#include <memory>

class TDm;
class TfrmMain;

struct TCorvanaSession {
    std::unique_ptr<TDm> dm;
    std::unique_ptr<TfrmMain> mainWindow; // empty when start-up refused
    TCorvanaSession();
    TCorvanaSession(TCorvanaSession&&) noexcept;
    TCorvanaSession& operator=(TCorvanaSession&&) noexcept;
    ~TCorvanaSession();
};

// Runs the sequence up to the event loop. Needs a running QApplication. When the catalogue cannot be opened,
// the data module's error box and then the refusal dialog are shown and no window is created.
TCorvanaSession StartCorvana(const QString& programFolder = QString());

// The text of the refusal dialog (with the download link).
QString RefusalText();
