#pragma once
// The busy cursor over the whole application while an operation runs.

// Shows the busy cursor while an operation runs; restored on every way out. Without a GUI application (a tool
// on QCoreApplication) it does nothing.
class TBusyCursor
{
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool FActive = false;
};
