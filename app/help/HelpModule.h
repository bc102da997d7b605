#pragma once
// What the program and the help module "cvn-help" agree on. The module holds everything that needs Qt Help
// (the engine, its contents, index and search widgets), so Qt Help is loaded on the first request for help
// and not at start-up.
#include <QString>
#include <QUrl>

class QMainWindow;

// The help contents built into a window: the browser and the engine behind it.
class IHelpContent
{
public:
    virtual ~IHelpContent() = default;
    virtual bool ShowTopic(int topic) = 0;
    virtual QUrl CurrentUrl() const = 0;
    virtual QString CurrentTitle() const = 0;
};

inline constexpr const char* HelpModuleName = "cvn-help";
// IHelpContent* CvnCreateHelpContent(QMainWindow& window, const QString& helpFile): fills the window (central
// widget, size) with the help of helpFile; the caller owns the result and deletes it before the window.
inline constexpr const char* HelpContentEntry = "CvnCreateHelpContent";
using THelpContentEntry = IHelpContent* (*)(QMainWindow& window, const QString& helpFile);
// void CvnHelpTopicUrl(const QString& helpFile, int topic, QUrl& url)
inline constexpr const char* HelpTopicUrlEntry = "CvnHelpTopicUrl";
using THelpTopicUrlEntry = void (*)(const QString& helpFile, int topic, QUrl& url);
