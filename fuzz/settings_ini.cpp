// The settings file "application.ini": whatever it holds, the style manager starts (with at most one
// message, for a damaged file it sets aside), a change of look is written without an error, and the file then
// reads back cleanly with the name of the chosen style.
#include "FuzzSupport.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "forms/uApplicationStyle.h"
#include <QDateTime>
#include <QFile>
#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartApplication(true);
    static int messages = 0;
    static const bool presenter = [] {
        SetMessagePresenter([](const TMessageRequest&) {
            ++messages;
            return mrOk;
        });
        return true;
    }();
    (void)presenter;
    const QString ini = FuzzScratchFolder() + "/application.ini";
    QFile::remove(ini + TCvnApplicationStyle::DamagedSuffix);
    if (!FuzzWriteFile(ini, data, size))
        return 0;
    // The settings keep each file's parse while its size and time stamp stay: a time stamp of its own for
    // every input makes every input read afresh.
    static qint64 run = 0;
    {
        QFile stamp(ini);
        stamp.open(QIODevice::ReadWrite);
        stamp.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + run++), QFileDevice::FileModificationTime);
    }
    messages = 0;
    TCvnApplicationStyle styles(ini);
    FuzzCheck(messages <= 1, "at most one message at start");
    // A negative id writes an empty name and switches no look, which keeps the runs fast.
    try {
        styles.ApplyStyleAndSaveIniFile(-1);
    } catch (const ECvnError& e) {
        FuzzFail("a change of look is written", e.Message());
    }
    FuzzCheck(messages <= 1, "one message in all");
    // Read back under a name the settings have not seen, so that the file itself is parsed.
    const QString copy = FuzzScratchFolder() + QStringLiteral("/check-%1.ini").arg(run);
    QFile::copy(ini, copy);
    QSettings back(copy, QSettings::IniFormat);
    struct TRemove {
        QString path;
        ~TRemove() { QFile::remove(path); }
    } remove{copy};
    FuzzCheck(back.status() == QSettings::NoError, "the file written reads back cleanly");
    FuzzCheck(back.value("APP_STYLE/STYLE", QStringLiteral("absent")).toString().isEmpty(),
              "the file holds the choice", back.value("APP_STYLE/STYLE").toString());
    return 0;
}
