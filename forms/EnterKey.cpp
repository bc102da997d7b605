#include "forms/EnterKey.h"
#include <QEvent>
#include <QKeyEvent>

namespace {
class TEnterKeyFilter : public QObject
{
public:
    TEnterKeyFilter(QObject* parent, std::function<void()> run) : QObject(parent), FRun(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FRun();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FRun;
};
} // namespace

void RunOnEnter(QWidget* scope, std::function<void()> run)
{
    if (scope)
        scope->installEventFilter(new TEnterKeyFilter(scope, std::move(run)));
}
