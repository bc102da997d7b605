#pragma once
// A first open of a catalogue in a short-lived child process. A catalogue file comes from outside (a
// download, a copy from another machine); some damaged schemas make the engine itself crash while it reads
// them, which no error code can report. The child meets such a file first: when it fails or dies, the
// program refuses the catalogue with a message instead of opening it in its own process.
#include <QByteArray>
#include <QString>
#include <functional>

// Work running in a forked child from construction on; Wait() gives its verdict and the bytes the work handed
// back. A run never waited for is stopped when it goes.
class TIsolatedRun
{
public:
    using TWork = std::function<QByteArray()>;
    explicit TIsolatedRun(const TWork& work); // throws ECvnError when no child can be started
    ~TIsolatedRun();
    TIsolatedRun(const TIsolatedRun&) = delete;
    TIsolatedRun& operator=(const TIsolatedRun&) = delete;

    // Waits for the child. Returns what work returned; throws ECvnError with the message of the
    // ECvnError work threw, or with "database disk image is malformed" when the child died (a signal, an abort,
    // a sanitizer report) or hung before it could give a verdict. Once only.
    QByteArray Wait();

private:
    int FPipe = -1;
    int FChild = -1;
};

// How many children this process has started (for the tests of the opens that spare one).
int IsolatedRunsStarted();

// Runs work in a forked child and waits for it: TIsolatedRun(work).Wait().
QByteArray RunIsolated(const TIsolatedRun::TWork& work);
