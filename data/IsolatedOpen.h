#pragma once
// A first open of a catalogue in a short-lived child process. A catalogue file comes from outside (a
// download, a copy from another machine); some damaged schemas make the engine itself crash while it reads
// them, which no error code can report. The child meets such a file first: when it fails or dies, the
// program refuses the catalogue with a message instead of opening it in its own process.
#include <QString>
#include <functional>

// Runs work in a forked child and waits for it. Returns normally when work returned; throws ECvnError with
// the message of the ECvnError work threw, or with "database disk image is malformed" when the child died
// (a signal, an abort, a sanitizer report) before it could give a verdict.
void RunIsolated(const std::function<void()>& work);
