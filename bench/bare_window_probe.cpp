// Baseline for the start-up probe: a bare main window with one chart and a tab widget, exiting after its
// first painted frame.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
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
        if (!FDone) {
            FDone = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }
private:
    bool FDone = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBareWindow w;
    w.show();
    return app.exec();
}
