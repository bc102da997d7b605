#include "app/HelpViewer.h"
#include "app/help/HelpModule.h"
#include "compute/ProgramModules.h"

THelpViewer::THelpViewer(const QString& helpFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("HelpViewer");
    setWindowTitle("CVN_EN");
    setAttribute(Qt::WA_DeleteOnClose);
    const auto create = ProgramModuleFunction<THelpContentEntry>(HelpModuleName, HelpContentEntry);
    FContent.reset(create(*this, helpFile));
}

THelpViewer::~THelpViewer() = default;

bool THelpViewer::ShowTopic(int topic) { return FContent->ShowTopic(topic); }
QUrl THelpViewer::CurrentUrl() const { return FContent->CurrentUrl(); }
QString THelpViewer::CurrentTitle() const { return FContent->CurrentTitle(); }

QUrl HelpTopicUrl(const QString& helpFile, int topic)
{
    QUrl url;
    ProgramModuleFunction<THelpTopicUrlEntry>(HelpModuleName, HelpTopicUrlEntry)(helpFile, topic, url);
    return url;
}
