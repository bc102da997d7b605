// Renders Corvana's main window on every page and tab into PNG files, for looking at the program as a user
// does without a screen: screenshot_probe <catalogue folder> <output folder> [style name]
#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "core/fCoreForm.h"
#include "forms/MessageDialogs.h"
#include "forms/uApplicationStyle.h"
#include "material/fMaterialProperties.h"
#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <QTest>

int main(int argc, char** argv)
{
    TCvnApplication app(argc, argv);
    InstallPlatformServices();
    if (argc < 3)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    TCorvanaSession session = StartCorvana(QString::fromLocal8Bit(argv[1]));
    if (!session.mainWindow)
        return 1;
    if (argc > 3)
        TCvnApplicationStyle::TrySetStyle(QString::fromLocal8Bit(argv[3]));
    TfrmMain* w = session.mainWindow.get();
    w->resize(1264, 808);
    w->show();
    QTest::qWait(300);
    w->grab().save(out + "/00-start.png");
    const char* actions[] = {"acMatSpec", "acHysteresis", "acInitPerm", "avPv", "acAmplPerm", "acComplexPerm",
                             "acCoreDataOverview", "acAlValue", "acuevsT", "acPTrans", "acDCBias", "acHarmDist",
                             "acWireCalc", "acCoreLossDensity", "acZ"};
    int n = 1;
    for (const char* name : actions) {
        if (QAction* a = w->findChild<QAction*>(name))
            a->trigger();
        QTest::qWait(200);
        w->grab().save(QString("%1/%2-%3.png").arg(out).arg(n++, 2, 10, QChar('0')).arg(name));
    }
    return 0;
}
