// The help module "cvn-help": the compiled help "CVN_EN.qch" shown with Qt Help's contents, index and full-text
// search. The program loads it on the first request for help (app/HelpViewer.cpp).
#include "app/help/HelpModule.h"
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// A text browser that reads its pages from the help engine.
class THelpBrowser : public QTextBrowser
{
public:
    THelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), FEngine(engine) {}
    QVariant loadResource(int type, const QUrl& url) override
    {
        if (url.scheme() == "qthelp")
            return FEngine->fileData(url);
        return QTextBrowser::loadResource(type, url);
    }
private:
    QHelpEngine* FEngine;
};

QString TopicId(int topic) { return QString("topic-%1").arg(topic); }

class THelpContent : public IHelpContent
{
public:
    THelpContent(QMainWindow& window, const QString& helpFile);
    bool ShowTopic(int topic) override;
    QUrl CurrentUrl() const override { return FBrowser->source(); }
    QString CurrentTitle() const override { return FBrowser->documentTitle(); }

private:
    QTemporaryDir FCollectionDir; // the collection the engine needs
    QHelpEngine* FEngine = nullptr;
    QTextBrowser* FBrowser = nullptr;
};

THelpContent::THelpContent(QMainWindow& window, const QString& helpFile)
{
    FEngine = new QHelpEngine(FCollectionDir.filePath("cvn.qhc"), &window);
    FEngine->setReadOnly(false); // the collection is ours, in a temporary folder: documentation gets registered
    FEngine->setupData();
    FEngine->registerDocumentation(helpFile);
    FEngine->setupData();

    FBrowser = new THelpBrowser(FEngine, &window);
    FBrowser->setObjectName("hlpBrowser");
    auto* side = new QTabWidget(&window);
    side->setObjectName("hlpNavigation");
    side->addTab(FEngine->contentWidget(), "Contents");
    side->addTab(FEngine->indexWidget(), "Index");
    auto* search = new QWidget(side);
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(FEngine->searchEngine()->queryWidget());
    searchLayout->addWidget(FEngine->searchEngine()->resultWidget(), 1);
    side->addTab(search, "Search");

    auto* splitter = new QSplitter(&window);
    splitter->addWidget(side);
    splitter->addWidget(FBrowser);
    splitter->setStretchFactor(1, 3);
    window.setCentralWidget(splitter);
    window.resize(980, 680);

    QTextBrowser* browser = FBrowser;
    QHelpEngine* engine = FEngine;
    auto open = [browser](const QUrl& url) { browser->setSource(url); };
    QObject::connect(engine->contentWidget(), &QHelpContentWidget::linkActivated, browser, open);
    QObject::connect(engine->indexWidget(), &QHelpIndexWidget::documentActivated, browser,
                     [browser](const QHelpLink& link) { browser->setSource(link.url); });
    QObject::connect(engine->searchEngine()->queryWidget(), &QHelpSearchQueryWidget::search, engine,
                     [engine] { engine->searchEngine()->search(engine->searchEngine()->queryWidget()->searchInput()); });
    QObject::connect(engine->searchEngine()->resultWidget(), &QHelpSearchResultWidget::requestShowLink, browser,
                     open);
    engine->searchEngine()->reindexDocumentation();
}

bool THelpContent::ShowTopic(int topic)
{
    const QList<QHelpLink> links = FEngine->documentsForIdentifier(TopicId(topic));
    if (links.isEmpty())
        return false;
    FBrowser->setSource(links.first().url);
    return true;
}
} // namespace

extern "C" Q_DECL_EXPORT IHelpContent* CvnCreateHelpContent(QMainWindow& window, const QString& helpFile)
{
    return new THelpContent(window, helpFile);
}

extern "C" Q_DECL_EXPORT void CvnHelpTopicUrl(const QString& helpFile, int topic, QUrl& url)
{
    QTemporaryDir dir;
    url = QUrl();
    QHelpEngineCore engine(dir.filePath("probe.qhc"));
    engine.setReadOnly(false);
    engine.setupData();
    engine.registerDocumentation(helpFile);
    engine.setupData();
    const QList<QHelpLink> links = engine.documentsForIdentifier(TopicId(topic));
    if (!links.isEmpty())
        url = links.first().url;
}
