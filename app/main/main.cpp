#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "forms/MessageDialogs.h"

int main(int argc, char** argv)
{
    TCvnApplication app(argc, argv);
    InstallPlatformServices();
    TCorvanaSession session = StartCorvana();
    if (!session.mainWindow)
        return 1;
    session.mainWindow->show();
    return app.exec();
}
