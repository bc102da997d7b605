#pragma once
// How long input waits while the window warms up: a 1 ms timer, started at the first frame, notes the time
// between its turns. The timer is due 1 ms after its last turn; what it waits beyond that (the gap less 1 ms) is
// what input arriving then waits for the turn of the event loop in progress. The longest gap itself also holds
// the turn during which the timer fell due, so it bounds the wait from above. It runs until done() says the
// warm-up is over and a tail after it (work that the warm-up's last step posted), then prints the longest gap,
// the gaps' distribution and, per gap over the reporting threshold, when it happened.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

class TInputWaits : public QObject
{
public:
    // done: whether the warm-up is over; tailMs: how long the timer goes on after it; reportOverMs: gaps above
    // this are listed one by one (with the time since the first frame).
    TInputWaits(std::function<bool()> done, int tailMs, double reportOverMs)
        : FDone(std::move(done)), FTailMs(tailMs), FReportOverMs(reportOverMs)
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(1);
        connect(&FTimer, &QTimer::timeout, this, &TInputWaits::Tick);
    }
    // Call at the first frame; finished is called once the figures are printed.
    void Start(std::function<void()> finished)
    {
        FFinished = std::move(finished);
        FClock.start();
        FLast = 0;
        FTimer.start();
    }

private:
    void Tick()
    {
        const qint64 now = FClock.nsecsElapsed();
        const double gapMs = double(now - FLast) / 1e6;
        FGaps.push_back(gapMs);
        if (gapMs > FReportOverMs)
            FLong.push_back({double(FLast) / 1e6, gapMs});
        FLast = now;
        if (FDoneAt < 0 && FDone())
            FDoneAt = now;
        if (FDoneAt >= 0 && now - FDoneAt >= qint64(FTailMs) * 1000000) {
            FTimer.stop();
            Print(double(FDoneAt) / 1e6);
            if (FFinished)
                FFinished();
        }
    }
    void Print(double warmUpMs)
    {
        std::vector<double> sorted = FGaps;
        std::sort(sorted.begin(), sorted.end());
        auto quantile = [&](double q) { return sorted[size_t(q * double(sorted.size() - 1) + 0.5)]; };
        auto over = [&](double ms) { return long(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), ms)); };
        std::printf("warm-up %.1f ms, %zu turns; longest input wait %.2f ms; median %.2f, p90 %.2f, p99 %.2f ms; "
                    "over 2 ms: %ld, over 4 ms: %ld, over 8 ms: %ld; longest timer lateness %.2f ms\n",
                    warmUpMs, sorted.size(), sorted.back(), quantile(0.5), quantile(0.9), quantile(0.99), over(2),
                    over(4), over(8), sorted.back() - double(FTimer.interval()));
        for (const auto& [at, gap] : FLong)
            std::printf("  wait %.2f ms from %.1f ms after the first frame\n", gap, at);
    }

    std::function<bool()> FDone;
    std::function<void()> FFinished;
    int FTailMs;
    double FReportOverMs;
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FDoneAt = -1;
    std::vector<double> FGaps;
    std::vector<std::pair<double, double>> FLong;
};
