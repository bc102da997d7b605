// corvana-report: the design report of a design file, written by the window's own pages on the offscreen
// platform (no display needed). corvana-calc report hands over to it, so that corvana-calc itself stays free of
// Qt Gui and Widgets.
//
//   corvana-report --design FILE --out FILE.pdf [--catalogue PATH]
//
// The design is opened onto the pages as the window's Open does (selection, inputs, every tab that had results
// calculated again), and the report of the calculated tabs is written. Exit 0 when written; 1 with the message
// on stderr when the design cannot be read, names a core or material the catalogue does not hold, or the PDF
// cannot be written; 2 for an unreadable command line.
#include "app/CvnApplication.h"
#include "app/DesignPages.h"
#include "app/ReportOutput.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "compute/CvnError.h"
#include "data/uDataModule.h"
#include "forms/MessageDialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

namespace {
void Say(const QString& text)
{
    // The pages' messages separate their lines with carriage returns.
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "corvana-report: %s\n", t.toLocal8Bit().constData());
}

int Usage(const char* why)
{
    std::fprintf(stderr, "corvana-report: %s\nUsage: corvana-report --design FILE --out FILE.pdf [--catalogue PATH]\n",
                 why);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QString design, out, catalogue;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((a == "--design" || a == "--out" || a == "--catalogue") && !hasValue)
            return Usage(("no value for " + a).c_str());
        if (a == "--design")
            design = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--out")
            out = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--catalogue")
            catalogue = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--help" || a == "-h") {
            std::printf("Usage: corvana-report --design FILE --out FILE.pdf [--catalogue PATH]\n"
                        "Writes the design report of a Corvana design file as a PDF.\n");
            return 0;
        } else
            return Usage(("unknown argument " + a).c_str());
    }
    if (design.isEmpty())
        return Usage("--design FILE is needed");
    if (out.isEmpty())
        return Usage("--out FILE.pdf is needed");

    // No display: the pages work on the offscreen platform, as in the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TCvnApplication app(argc, argv);
    // Every message of the pages goes to stderr; an error box fails the run.
    bool failed = false;
    SetMessagePresenter([&failed](const TMessageRequest& r) {
        Say(r.text);
        if (r.kind == TMessageKind::mkErrorBox)
            failed = true;
        return int(mrOk);
    });

    // The pages run in a folder of their own: the catalogue linked into it, so that the user's settings file
    // (the last session) is neither read nor written.
    QTemporaryDir folder;
    const QString source = catalogue.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("cvn.sdb")
                                               : QFileInfo(catalogue).absoluteFilePath();
    if (!folder.isValid() || !QFileInfo::exists(source) ||
        !QFile::link(source, QDir(folder.path()).filePath("cvn.sdb"))) {
        Say(QStringLiteral("cannot open the catalogue %1").arg(source));
        return 1;
    }
    try {
        const TDesignDocument document = ReadDesignFile(design);
        TCorvanaSession session = StartCorvana(folder.path());
        if (!session.mainWindow) {
            Say(QStringLiteral("cannot open the catalogue %1").arg(source));
            return 1;
        }
        TfrmMain& window = *session.mainWindow;
        window.show();
        QCoreApplication::processEvents();
        const TDesignOpenOutcome outcome = OpenDesignOnPages(window, document);
        QCoreApplication::processEvents();
        if (!outcome.missing.isEmpty()) {
            // A report of another core or material than the design's would mislead.
            Say(outcome.Message(window));
            return 1;
        }
        if (const QString note = outcome.Message(window); !note.isEmpty())
            Say(note); // results that changed with another catalogue: said, and reported as they are now
        if (failed)
            return 1;
        if (!WriteDesignReportPdf(window, out, QFileInfo(design).fileName())) {
            Say(QStringLiteral("cannot write %1").arg(out));
            return 1;
        }
    } catch (const ECvnError& e) {
        Say(e.Message());
        return 1;
    } catch (const std::exception& e) {
        Say(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return 0;
}
