// corvana-calc report: the hand-over to corvana-report, which opens a design file on the window's pages and
// writes its report; read back by poppler's pdfinfo and pdftotext.
#include "CalcFixture.h"
#include "support/TestSupport.h"
#include "design/DesignDocument.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A choke on the DC-bias tab with its winding on the wire tab, as the document type writes it.
TDesignDocument ChokeDesign(const QString& core)
{
    TDesignDocument d;
    d.selection.page = "core";
    d.selection.coreTab = "tsBias";
    d.selection.coreName = core;
    d.selection.coreMaterialName = "BA1";
    d.selection.temperature = 25;
    d.tabs["tsBias"].inputs = {{"neBiasL", "0.5"}, {"neBiasIdc", "1"}};
    d.tabs["tsBias"].results = {{"neBiasN", 1.0}}; // a result, so that the tab is calculated on opening
    d.tabs["tsWireCalc"].inputs = {{"neNTotal", "20"}, {"neLayer", "2"}};
    d.tabs["tsWireCalc"].results = {{"neRdc", 1.0}};
    return d;
}

QString WriteDesign(const QTemporaryDir& tmp, const TDesignDocument& d)
{
    const QString path = tmp.filePath("choke.cvn");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(DesignDocumentJson(d));
    return path;
}

TEST(CalcReport, DesignFileGivesThePdfOfItsCalculatedTabs)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir tmp;
    const QString design = WriteDesign(tmp, ChokeDesign("E 30/15/7"));
    const QString pdf = tmp.filePath("choke.pdf");
    const TCalcRun run = RunCalc({"--design", design, "report", "--out", pdf, "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The saved results were placeholders: opening says which came out different, on stderr.
    EXPECT_TRUE(run.err.contains("changed")) << run.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(Tool("pdfinfo", {pdf}));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(pages.captured(1).toInt(), 2) << "title block with the DC-bias tab, then the wire tab";
    const QString text = Tool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    for (const char* needle : {"Design report", "choke.cvn", "E 30/15/7", "BA1", "DC-BIAS", "Wire calculation",
                               "Page 2 of 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
    // The report holds the inputs of the file, not the pages' start values.
    EXPECT_TRUE(QRegularExpression("N-total\\s+20\\b").match(text).hasMatch()) << text.toStdString();
}

// A design saved by the wire command has the wire tab on view: its report opens it without a false warning
// about the core. The development catalogue's first core (the start core) has no winding window; E 30/15/7 has.
TEST(CalcReport, WireDesignOpensWithoutACoreWarning)
{
    const TFixtureFolder development(DevelopmentCatalogueFolder());
    QTemporaryDir tmp;
    const QString design = tmp.filePath("wire.cvnd");
    const TCalcRun saved = RunCalc({"--save-design", design, "wire", "--core", "E 30/15/7", "--N", "20", "--layers",
                                    "2", "--f", "50", "--catalogue", development.CataloguePath()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const QString pdf = tmp.filePath("wire.pdf");
    const TCalcRun run = RunCalc({"--design", design, "report", "--out", pdf, "--catalogue", development.CataloguePath()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Invalid core input data!")) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

TEST(CalcReport, RefusalsExitOneWithTheReason)
{
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("x.pdf");
    struct TCase {
        const char* what;
        QStringList args;
        const char* message;
    };
    const QString unknownCore = WriteDesign(tmp, ChokeDesign("E 99/99/99"));
    QFile broken(tmp.filePath("broken.cvn"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"format\": \"corvana-design\", \"version\": ");
    broken.close();
    QTemporaryDir good;
    const QString choke = WriteDesign(good, ChokeDesign("E 30/15/7"));
    const TCase cases[] = {
        {"a core the catalogue lacks", {"--design", unknownCore, "report", "--out", pdf}, "E 99/99/99"},
        {"a PDF that cannot be written", {"--design", choke, "report", "--out", tmp.filePath("no/such/folder/x.pdf")},
         "cannot write"},
        {"a damaged design file", {"--design", broken.fileName(), "report", "--out", pdf}, "corvana-report"},
        {"no design", {"report", "--out", pdf}, "--design FILE is needed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCalcRun run = RunCalc(c.args + QStringList{"--catalogue", TCalcCatalogue::Path()});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

} // namespace
