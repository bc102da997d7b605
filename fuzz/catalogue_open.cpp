// Opening a damaged catalogue through the data module's real open path (TDm: the isolated first open, the
// keyed attempt with the catalogue's key, the plain fallback, the schema-object check, the shared queries).
// The input is the file "cvn.sdb" of a program folder. Whatever it holds: no crash, either a connection or
// exactly one message (the connection-failure message for a file that is there), and the file's bytes are the
// same after the attempt.
#include "FuzzSupport.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include <QDir>
#include <QFile>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartApplication(false);
    static std::vector<TMessageRequest> messages;
    static const bool presenter = [] {
        SetMessagePresenter([](const TMessageRequest& r) {
            messages.push_back(r);
            return mrOk;
        });
        return true;
    }();
    (void)presenter;
    const QString folder = FuzzScratchFolder();
    const QString path = folder + "/cvn.sdb";
    for (const char* left : {"-journal", "-wal", "-shm"})
        QFile::remove(path + left);
    if (!FuzzWriteFile(path, data, size))
        return 0;
    const QByteArray before = FuzzFileHash(path);
    messages.clear();
    {
        TDm dm(folder);
        if (dm.Connected()) {
            FuzzCheck(messages.empty(), "a catalogue that opens shows no message");
            // The lists the program reads first, and the rows of the first core's name.
            try {
                const auto listed = dm.CoreList();
                if (!listed->empty())
                    dm.CoresNamed(listed->front().name.toString());
                dm.Cores();
                dm.Materials();
            } catch (const ECvnError&) {
            }
        } else {
            FuzzCheck(messages.size() == 1, "a refused catalogue shows one message");
            FuzzCheck(messages[0].text.endsWith("\rProblem with connection to cvn.sdb file!"),
                      "the connection-failure message", messages[0].text);
        }
    }
    FuzzCheck(FuzzFileHash(path) == before, "the catalogue file is never changed");
    return 0;
}
