// corvana-calc: Corvana's calculations from the command line, on the engine the pages use.
#include "cli/CommandLine.h"
#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunCommandLine(argc, argv, QCoreApplication::applicationDirPath().toStdString(), std::cout, std::cerr);
}
