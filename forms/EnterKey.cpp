#include "forms/EnterKey.h"
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
class TEnterKeyFilter : public QObject
{
public:
    TEnterKeyFilter(QObject* parent, std::function<void()> run) : QObject(parent), FRun(std::move(run)) {}
    void Run() { FRun(); }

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

void RunEnterAction(QWidget* scope)
{
    if (!scope)
        return;
    // The filter class has no meta object of its own, so it is told from the scope's other children by its type.
    for (QObject* child : scope->children())
        if (auto* filter = dynamic_cast<TEnterKeyFilter*>(child)) {
            filter->Run();
            return;
        }
}
