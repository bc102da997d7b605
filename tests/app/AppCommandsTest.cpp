#include "app/CvnApplication.h"
#include "app/HelpViewer.h"
#include "app/uAbout.h"
#include "compute/PlatformSeams.h"
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationErrorText, PassesTheProgramsOwnTextsAndWrapsTheRest)
{
    struct TCase {
        const char* message;
        const char* shown;
    };
    const TCase table[] = {
        {"No material data available!", "No material data available!"},
        {"No data for this selection!", "No data for this selection!"},
        {"Window fill factor surpassed 100%!", "Window fill factor surpassed 100%!"},
        {"'abc' is not a valid number: Invalid numeric value", "'abc' is not a valid number: Invalid numeric value"},
        {"Division by zero", "Invalid operation!\r(Division by zero)"},
        {"No data for this selection", "Invalid operation!\r(No data for this selection)"},
        {"", "Invalid operation!\r()"},
    };
    for (const TCase& c : table)
        EXPECT_EQ(ApplicationErrorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ApplicationErrorText, ErrorsEscapingAHandlerReachTheErrorBox)
{
    std::vector<TMessageRequest> shown;
    SetMessagePresenter([&](const TMessageRequest& r) {
        shown.push_back(r);
        return mrOk;
    });
    aplctnvntsAppEventsException("Division by zero");
    SetMessagePresenter(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TMessageKind::mkErrorBox);
    EXPECT_EQ(shown[0].caption, "Corvana");
    EXPECT_EQ(shown[0].text, "Invalid operation!\r(Division by zero)");
}

TEST(AboutBox, VersionOnTwoLinesAndCreditsUpToTheCurrentYear)
{
    EXPECT_EQ(AboutVersionLine(" ver.1.0.0.0; 64 bit; compiled on: 13.12.2026 18:00"),
              " ver.1.0.0.0; 64 bit;\n compiled on: 13.12.2026 18:00");
    EXPECT_EQ(AboutVersionLine(" ver.1.0.0.0; 64 bit"), "\n ver.1.0.0.0; 64 bit");
    EXPECT_TRUE(AboutCredits(2025).endsWith("2009-2025"));

    SetClock([] { return QDateTime(QDate(2031, 5, 1), QTime(9, 0)); });
    TAboutBox box(nullptr);
    box.show();
    EXPECT_TRUE(box.Credits().endsWith("2009-2031"));
    SetClock(nullptr);
}

// Every topic number the program asks for leads to its own page of the compiled help.
TEST(HelpFile, EveryTopicNumberHasItsPage)
{
    const QString helpFile = QStringLiteral(CVN_BINARY_DIR "/CVN_EN.qch");
    ASSERT_TRUE(QFileInfo::exists(helpFile));
    struct TTopic {
        int topic;
        const char* page;
    };
    const TTopic table[] = {{3, "overview"},  {26, "material_spec"}, {27, "hysteresis"}, {1, "mui_t"},
                            {2, "pv"},        {7, "steinmetz"},      {6, "mua"},         {9, "complex"},
                            {10, "core_overview"}, {11, "al"},      {12, "uet"},        {13, "ptrans"},
                            {14, "dcbias"},   {15, "harmonic"},      {16, "wire"},       {17, "sinpv"},
                            {28, "impedance"}};
    for (const TTopic& t : table) {
        const QUrl url = HelpTopicUrl(helpFile, t.topic);
        EXPECT_EQ(url.fileName(), QString(t.page) + ".html") << "topic " << t.topic;
    }
    EXPECT_TRUE(HelpTopicUrl(helpFile, 4).isEmpty());
}

} // namespace
