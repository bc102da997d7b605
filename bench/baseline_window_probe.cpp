// Baseline of the start-up probe: a plain Qt window showing the same widgets as Corvana's first frame (read from
// the dump startup_probe --widget-tree writes) but no data, exiting at its first painted frame or, with
// --answers-input, once an event posted then is handled; --picture FILE saves the window's first frame (to compare
// it with Corvana's); --empty shows instead an empty window of the dump's size, with Qt's default style and
// no widgets: the floor of a first frame of that size.
// Usage: baseline_window_probe TREEFILE [--answers-input] [--empty] [--picture FILE]
#include "probes/ProbeExit.h"
#include "probes/WidgetTree.h"
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QWidget>
#include <cstring>

namespace {
// Reports the window's first paint once the whole frame (children after the window) is out.
class TFirstPaint : public QObject
{
public:
    TFirstPaint(TProbeExit& exit, QWidget* window, const QString& picture)
        : FExit(exit), FWindow(window), FPicture(picture)
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!FPicture.isEmpty())
                        FWindow->grab().save(FPicture);
                    FExit.FirstFrame();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TProbeExit& FExit;
    QWidget* FWindow;
    QString FPicture;
    bool FSeen = false;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    bool answersInput = false;
    bool empty = false;
    QString picture;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answers-input") == 0)
            answersInput = true;
        else if (std::strcmp(argv[i], "--empty") == 0)
            empty = true;
        else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc)
            picture = QString::fromLocal8Bit(argv[++i]);
    }
    QFile tree(QString::fromLocal8Bit(argv[1]));
    if (!tree.open(QIODevice::ReadOnly))
        return 2;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const QString dump = QString::fromUtf8(tree.readAll());
    QWidget* window = empty ? BuildEmptyWindow(dump) : BuildWidgetTree(dump);
    if (!window)
        return 2;
    TProbeExit exit(answersInput);
    TFirstPaint firstPaint(exit, window, picture);
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}
