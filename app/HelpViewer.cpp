#include "app/HelpViewer.h"
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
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
} // namespace

THelpViewer::THelpViewer(const QString& helpFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("HelpViewer");
    setWindowTitle("CVN_EN");
    setAttribute(Qt::WA_DeleteOnClose);
    FCollectionDir = std::make_unique<QTemporaryDir>();
    FEngine = new QHelpEngine(FCollectionDir->filePath("cvn.qhc"), this);
    FEngine->setReadOnly(false); // the collection is ours, in a temporary folder: documentation gets registered
    FEngine->setupData();
    FEngine->registerDocumentation(helpFile);
    FEngine->setupData();

    FBrowser = new THelpBrowser(FEngine, this);
    FBrowser->setObjectName("hlpBrowser");
    auto* side = new QTabWidget(this);
    side->setObjectName("hlpNavigation");
    side->addTab(FEngine->contentWidget(), "Contents");
    side->addTab(FEngine->indexWidget(), "Index");
    auto* search = new QWidget(side);
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(FEngine->searchEngine()->queryWidget());
    searchLayout->addWidget(FEngine->searchEngine()->resultWidget(), 1);
    side->addTab(search, "Search");

    auto* splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(FBrowser);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);
    resize(980, 680);

    auto open = [this](const QUrl& url) { FBrowser->setSource(url); };
    connect(FEngine->contentWidget(), &QHelpContentWidget::linkActivated, this, open);
    connect(FEngine->indexWidget(), &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link) { FBrowser->setSource(link.url); });
    connect(FEngine->searchEngine()->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [this] { FEngine->searchEngine()->search(FEngine->searchEngine()->queryWidget()->searchInput()); });
    connect(FEngine->searchEngine()->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, open);
    FEngine->searchEngine()->reindexDocumentation();
}

THelpViewer::~THelpViewer() = default;

bool THelpViewer::ShowTopic(int topic)
{
    const QList<QHelpLink> links = FEngine->documentsForIdentifier(TopicId(topic));
    if (links.isEmpty())
        return false;
    FBrowser->setSource(links.first().url);
    return true;
}

QUrl THelpViewer::CurrentUrl() const { return FBrowser->source(); }
QString THelpViewer::CurrentTitle() const { return FBrowser->documentTitle(); }

QUrl HelpTopicUrl(const QString& helpFile, int topic)
{
    QTemporaryDir dir;
    QUrl url;
    {
        QHelpEngineCore engine(dir.filePath("probe.qhc"));
        engine.setReadOnly(false);
        engine.setupData();
        engine.registerDocumentation(helpFile);
        engine.setupData();
        const QList<QHelpLink> links = engine.documentsForIdentifier(TopicId(topic));
        if (!links.isEmpty())
            url = links.first().url;
    }
    return url;
}
