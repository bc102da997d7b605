#pragma once
// Records every message request instead of showing a dialog, and answers with a chosen button code.
#include "compute/PlatformSeams.h"
#include <QVector>

class TMessageRecorder
{
public:
    explicit TMessageRecorder(int answer = mrOk) : FAnswer(answer)
    {
        SetMessagePresenter([this](const TMessageRequest& request) {
            FRequests.append(request);
            return FAnswer;
        });
    }
    ~TMessageRecorder() { SetMessagePresenter(nullptr); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    void SetAnswer(int answer) { FAnswer = answer; }
    const QVector<TMessageRequest>& Requests() const { return FRequests; }
    int Count() const { return FRequests.size(); }
    const TMessageRequest& Last() const { return FRequests.last(); }

private:
    int FAnswer;
    QVector<TMessageRequest> FRequests;
};
