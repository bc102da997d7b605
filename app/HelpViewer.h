#pragma once
// The help window: the compiled help "CVN_EN.qch" with contents, index and full-text search. One window at a
// time: a new request closes the previous window and opens the requested topic. Its contents come from the
// help module (app/help), loaded on the first request; a missing module raises ECvnError.
#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <memory>

class IHelpContent;

class THelpViewer : public QMainWindow
{
    Q_OBJECT
public:
    // helpFile: path of the .qch file; the collection the engine needs is kept in a temporary folder.
    explicit THelpViewer(const QString& helpFile, QWidget* parent = nullptr);
    ~THelpViewer() override;
    bool ShowTopic(int topic);
    QUrl CurrentUrl() const;
    QString CurrentTitle() const;

private:
    std::unique_ptr<IHelpContent> FContent;
};

// The url of a topic in the help file, empty when the file lacks it.
QUrl HelpTopicUrl(const QString& helpFile, int topic);
