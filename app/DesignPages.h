#pragma once
// The design document of the main window's two pages: what they show taken into a TDesignDocument, a document
// put back onto them (selection, inputs, the calculations run again, the results compared with the saved
// ones), and design files read and written. None of it needs the window to be shown.
#include "design/DesignDocument.h"
#include "forms/DesignBinding.h"
#include <QList>
#include <QString>
#include <QStringList>

class TfrmMain;

// The pages as a design: the selection, every built tab's inputs and its current results, the catalogue's
// file name and SHA-256 and the program's version.
TDesignDocument CaptureDesign(TfrmMain& window);

// What opening a design found.
struct TDesignOpenOutcome {
    QStringList missing;           // what could not be restored: a core, a material, an input (named)
    QList<TResultChange> changed;  // results that came out different from the saved ones
    bool otherCatalogue = false;   // the design was saved with another catalogue (name or hash)
    // One message for the user, empty when everything came back as saved.
    QString Message(const TfrmMain& window) const;
};

// Puts the design onto the window's pages: builds every tab, shows the saved tabs, chooses the core with its
// variant (or recognises the user core by name), the material and the temperature, puts every tab's inputs
// back, runs the calculation of each tab that had results and compares what it gives with the saved results.
// Cores, materials and inputs that no longer exist are named in the outcome; the rest is restored.
TDesignOpenOutcome OpenDesignOnPages(TfrmMain& window, const TDesignDocument& design);

// The design file read (ECvnError: unreadable, too large, not a design, a newer format, damaged).
TDesignDocument ReadDesignFile(const QString& path);
// Writes the design file by atomic replacement (export/ReplacingFile); ECvnError when it cannot be written.
void WriteDesignFile(const QString& path, const TDesignDocument& design);

// The SHA-256 of a file as 64 lower-case hex digits (empty when it cannot be read); computed once per file
// version (path, size and modification time).
QString FileSha256(const QString& path);
