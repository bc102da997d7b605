// corvana-calc: Corvana's calculations from the command line, on the engine the pages use.
#include "cli/CommandLine.h"
#include <QCoreApplication>
#include <iostream>
#include <openssl/crypto.h>

int main(int argc, char** argv)
{
    // The catalogue's cipher (AES-256-CBC), key derivation and page HMAC come from OpenSSL's built-in default
    // provider. Reading the system's OpenSSL configuration first (and loading what it names) cost about 1.5 ms of
    // CPU at every run, more than the calculation itself; its tables are left to the end of the process rather
    // than taken apart at exit.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr);
    QCoreApplication app(argc, argv);
    return RunCommandLine(argc, argv, QCoreApplication::applicationDirPath().toStdString(), std::cout, std::cerr);
}
