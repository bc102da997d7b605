// Start-up probe: runs Corvana's real start-up sequence against the catalogue in the given folder (default:
// the build folder) and exits at the main window's first painted frame.
//   --answers-input       exit instead once an event posted at the first frame is handled
//   --input-waits         exit instead once the warm-up is over (every hidden part built and the last session
//                         restored) and 20 ms more have passed, printing how long input waited meanwhile (a 1 ms
//                         timer from the first frame on; every wait over 2 ms is listed)
//   --trace-events        with --input-waits: every event or timer that takes over 1 ms to handle, from the first
//                         frame on, with its receiver (where a long wait comes from)
//   --loaded-libraries    print, at the first frame, the file name of every shared library then loaded
//   --memory              print, at the first frame, the peak and present resident size and the resident size
//                         of each mapped file (anonymous memory summed as one), largest first
//   --widget-tree FILE    write the first frame's widgets to FILE (the baseline window shows the same)
#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "data/uDataModule.h"
#include "forms/MessageDialogs.h"
#include "probes/InputWaits.h"
#include "probes/ProbeExit.h"
#include "probes/WidgetTree.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaEnum>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace {
// The application object of the start-up, noting each event whose handling takes over 1 ms (outermost only).
class TTracingApplication : public TCvnApplication
{
public:
    using TCvnApplication::TCvnApplication;
    bool FTracing = false;
    QElapsedTimer FClock;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!FTracing || FDepth > 0)
            return TCvnApplication::notify(receiver, event);
        ++FDepth;
        const qint64 start = FClock.nsecsElapsed();
        const QEvent::Type type = event->type(); // the event may be gone after its handling
        const QString name = QString::fromLatin1(receiver->metaObject()->className()) + ' ' + receiver->objectName();
        const bool handled = TCvnApplication::notify(receiver, event);
        const qint64 took = FClock.nsecsElapsed() - start;
        --FDepth;
        if (took > 1000000)
            std::printf("  event %s to %s: %.2f ms from %.1f ms\n", QMetaEnum::fromType<QEvent::Type>().valueToKey(type),
                        qPrintable(name), double(took) / 1e6, double(start) / 1e6);
        return handled;
    }

private:
    int FDepth = 0;
};

void PrintLoadedLibraries()
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QString> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int path = line.indexOf('/');
        if (path < 0 || !line.contains(".so"))
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName();
        if (!seen.contains(name)) {
            seen.insert(name);
            std::printf("%s\n", qPrintable(name));
        }
    }
}
} // namespace

// What is resident at the first frame, by mapping: /proc/self/smaps, summed per file.
void PrintResidentMemory()
{
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM") || line.startsWith("VmRSS"))
                std::printf("%s\n", line.simplified().constData());
    QFile smaps("/proc/self/smaps");
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    QHash<QString, qint64> kB;
    QString current;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 5 && f[0].contains('-') && !f[0].endsWith(':'))
            current = f.size() >= 6 ? QFileInfo(QString::fromLocal8Bit(f[5])).fileName() : QStringLiteral("(anonymous)");
        else if (f.size() >= 2 && f[0] == "Rss:")
            kB[current] += f[1].toLongLong();
    }
    QList<QPair<qint64, QString>> sorted;
    for (auto it = kB.cbegin(); it != kB.cend(); ++it)
        sorted << qMakePair(it.value(), it.key());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [size, name] : sorted)
        if (size >= 100)
            std::printf("%8lld kB  %s\n", size, qPrintable(name));
}

int main(int argc, char** argv)
{
    bool answersInput = false;
    bool inputWaits = false;
    bool traceEvents = false;
    bool listLibraries = false;
    bool memory = false;
    QString treeFile;
    QString folder = QString(CVN_BINARY_DIR);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answers-input") == 0)
            answersInput = true;
        else if (std::strcmp(argv[i], "--input-waits") == 0)
            inputWaits = true;
        else if (std::strcmp(argv[i], "--trace-events") == 0)
            traceEvents = true;
        else if (std::strcmp(argv[i], "--loaded-libraries") == 0)
            listLibraries = true;
        else if (std::strcmp(argv[i], "--memory") == 0)
            memory = true;
        else if (std::strcmp(argv[i], "--widget-tree") == 0 && i + 1 < argc)
            treeFile = QString::fromLocal8Bit(argv[++i]);
        else
            folder = QString::fromLocal8Bit(argv[i]);
    }
    TDm::OpenCatalogueAhead(folder); // as the program's main does
    int qtArgc = 1;
    TTracingApplication app(qtArgc, argv);
    InstallPlatformServices();
    TCorvanaSession session = StartCorvana(folder);
    if (!session.mainWindow)
        return 1;
    TProbeExit exit(answersInput);
    TfrmMain* window = session.mainWindow.get();
    // The warm-up ends with the restore of the last session, which comes after every hidden part.
    TInputWaits waits([window] { return !window->SessionRestorePending(); }, 20, 2.0);
    QObject::connect(window, &TfrmMain::FirstFramePainted, &app, [&] {
        if (listLibraries)
            PrintLoadedLibraries();
        if (memory)
            PrintResidentMemory();
        if (!treeFile.isEmpty()) {
            QFile file(treeFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(DumpWidgetTree(window).toUtf8());
        }
        if (inputWaits) {
            app.FTracing = traceEvents;
            app.FClock.start();
            waits.Start(&TProbeExit::Leave);
        }
        else
            exit.FirstFrame();
    });
    window->show();
    return app.exec();
}
