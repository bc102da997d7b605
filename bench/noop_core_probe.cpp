// The floor of corvana-calc's process time: a QtCore program that does what every corvana-calc run does before
// its work (loads QtCore, builds the application object from the arguments) and nothing else. noop_probe, the
// start-up floor, links Qt Widgets and QCustomPlot and so loads the graphics stack a command-line run needs not.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return QCoreApplication::applicationDirPath().isEmpty() ? 1 : 0;
}
