// Baseline for the start-up probe: a bare main window with one chart and a tab widget, exiting after its
// first painted frame (with _Exit, as the start-up probe does).
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <qcustomplot.h>

class TBareWindow : public QMainWindow
{
public:
    TBareWindow()
    {
        auto* tabs = new QTabWidget(this);
        auto* plot = new QCustomPlot(tabs);
        tabs->addTab(plot, "Chart");
        setCentralWidget(tabs);
        resize(1264, 808);
    }
protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMainWindow::paintEvent(e);
        // The children paint after the window itself: leave once the whole frame is out.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::fflush(nullptr);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBareWindow w;
    w.show();
    return app.exec();
}
