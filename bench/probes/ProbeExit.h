#pragma once
// How the start-up probes end: at the first painted frame, or (answersInput) once an event posted at the first
// frame has been handled, which is when the window would answer the user's input. They leave with _Exit: the
// figure is the start-up, not the teardown.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>

class TProbeExit : public QObject
{
public:
    explicit TProbeExit(bool answersInput) : FAnswersInput(answersInput) {}
    // Call when the first frame is out.
    void FirstFrame()
    {
        if (FAnswersInput)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        else
            Leave();
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            Leave();
        return QObject::event(e);
    }
    static void Leave()
    {
        std::fflush(nullptr);
        std::_Exit(0);
    }

private:
    bool FAnswersInput;
};
