#include "BuildSettings.h"
#include "forms/MessageDialogs.h"
#include "forms/MessageRecorder.h"
#include "forms/uApplicationStyle.h"
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Flags table: what a dialog shows for a flags value under the native style and under any other style.
struct TFlagsCase {
    const char* name;
    int flags;
    bool native;
    QVector<int> buttons;
    int defaultButton;
    TDialogIcon icon;
};

void PrintTo(const TFlagsCase& c, std::ostream* os) { *os << c.name; }

const TDialogIcon Info = TDialogIcon::diInformation;
const TDialogIcon Warn = TDialogIcon::diWarning;
const TDialogIcon Err = TDialogIcon::diError;
const TDialogIcon Quest = TDialogIcon::diQuestion;
const TDialogIcon NoIcon = TDialogIcon::diNone;

const TFlagsCase FlagsCases[] = {
    // Native style: the task dialog's fixed table.
    {"Native_0x21_OkCancelQuestion", 0x21, true, {mrOk, mrCancel}, mrOk, Info},
    {"Native_0x41_OkCancelInformation", 0x41, true, {mrOk, mrCancel}, mrOk, Info},
    {"Native_0x23_NoIsDefault", 0x23, true, {mrYes, mrNo, mrCancel}, mrNo, Info},
    {"Native_0x123_NoIsDefault", 0x123, true, {mrYes, mrNo, mrCancel}, mrNo, Info},
    {"Native_0x203_CancelIsDefault", 0x203, true, {mrYes, mrNo, mrCancel}, mrCancel, Info},
    {"Native_0x24_YesNo", 0x24, true, {mrYes, mrNo}, mrYes, Info},
    {"Native_0x34_YesNoWarningShowsInformation", 0x34, true, {mrYes, mrNo}, mrYes, Info},
    {"Native_0x124_NoIsDefault", 0x124, true, {mrYes, mrNo}, mrNo, Info},
    {"Native_0x134_NoIsDefault", 0x134, true, {mrYes, mrNo}, mrNo, Info},
    {"Native_0x30_WarningShowsInformation", 0x30, true, {mrOk}, mrOk, Info},
    {"Native_0x40_Information", 0x40, true, {mrOk}, mrOk, Info},
    {"Native_0x10_ErrorHasClose", 0x10, true, {mrClose}, mrClose, Err},
    {"Native_0x00_OtherValue", 0x00, true, {mrOk}, mrOk, Warn},
    {"Native_0x04_OtherValue", 0x04, true, {mrOk}, mrOk, Warn},
    {"Native_0x44_OtherValue", 0x44, true, {mrOk}, mrOk, Warn},
    {"Native_0x223_OtherValue", 0x223, true, {mrOk}, mrOk, Warn},
    // Any other style: the standard box, decoded bit by bit.
    {"Styled_0x21", 0x21, false, {mrOk, mrCancel}, mrOk, Quest},
    {"Styled_0x41", 0x41, false, {mrOk, mrCancel}, mrOk, Info},
    {"Styled_0x23_YesIsDefault", 0x23, false, {mrYes, mrNo, mrCancel}, mrYes, Quest},
    {"Styled_0x123_SecondIsDefault", 0x123, false, {mrYes, mrNo, mrCancel}, mrNo, Quest},
    {"Styled_0x203_ThirdIsDefault", 0x203, false, {mrYes, mrNo, mrCancel}, mrCancel, NoIcon},
    {"Styled_0x24", 0x24, false, {mrYes, mrNo}, mrYes, Quest},
    {"Styled_0x34_Warning", 0x34, false, {mrYes, mrNo}, mrYes, Warn},
    {"Styled_0x124", 0x124, false, {mrYes, mrNo}, mrNo, Quest},
    {"Styled_0x134", 0x134, false, {mrYes, mrNo}, mrNo, Warn},
    {"Styled_0x30_Warning", 0x30, false, {mrOk}, mrOk, Warn},
    {"Styled_0x40_Information", 0x40, false, {mrOk}, mrOk, Info},
    {"Styled_0x10_ErrorHasOk", 0x10, false, {mrOk}, mrOk, Err},
    {"Styled_0x00_PlainOk", 0x00, false, {mrOk}, mrOk, NoIcon},
    {"Styled_0x02_AbortRetryIgnore", 0x02, false, {mrAbort, mrRetry, mrIgnore}, mrAbort, NoIcon},
    {"Styled_0x05_RetryCancel", 0x05, false, {mrRetry, mrCancel}, mrRetry, NoIcon},
    {"Styled_0x06_CancelTryContinue", 0x06, false, {mrCancel, mrTryAgain, mrContinue}, mrCancel, NoIcon},
    {"Styled_0x304_DefaultBeyondLastIsFirst", 0x304, false, {mrYes, mrNo}, mrYes, NoIcon},
    {"Styled_0x200_DefaultBeyondOnlyIsOk", 0x200, false, {mrOk}, mrOk, NoIcon},
};

class TFlagsTable : public ::testing::TestWithParam<TFlagsCase>
{
};

TEST_P(TFlagsTable, ButtonsDefaultAndIcon)
{
    const TFlagsCase& c = GetParam();
    const TDialogButtons d = MessageDialogButtons(c.flags, c.native);
    EXPECT_EQ(d.buttons, c.buttons);
    EXPECT_EQ(d.defaultButton, c.defaultButton);
    EXPECT_EQ(static_cast<int>(d.icon), static_cast<int>(c.icon));
    // The default is always one of the buttons shown.
    EXPECT_TRUE(d.buttons.contains(d.defaultButton));
}

INSTANTIATE_TEST_SUITE_P(MessageDialogs, TFlagsTable, ::testing::ValuesIn(FlagsCases),
                         [](const ::testing::TestParamInfo<TFlagsCase>& info) { return std::string(info.param.name); });

TMessageRequest Request(TMessageKind kind, const QString& text, const QString& caption, int flags)
{
    TMessageRequest r;
    r.kind = kind;
    r.text = text;
    r.caption = caption;
    r.flags = flags;
    return r;
}

TEST(MessageDialogLayout, TaskDialogUnderNativeStyleCarriesCaptionAsHeading)
{
    const auto l = MessageDialogLayout(Request(TMessageKind::mkMessageDialog, "Body", "Warning", 0x30), true, "Corvana");
    EXPECT_TRUE(l.taskDialog);
    EXPECT_EQ(l.windowTitle, "Corvana");
    EXPECT_EQ(l.heading, "Warning");
    EXPECT_EQ(l.body, "Body");
    EXPECT_EQ(l.buttons, TaskDialogButtons(0x30));
}

TEST(MessageDialogLayout, TaskDialogWithoutApplicationTitleUsesCaption)
{
    const auto l = MessageDialogLayout(Request(TMessageKind::mkMessageDialog, "Body", "Warning", 0x30), true, "");
    EXPECT_EQ(l.windowTitle, "Warning");
    EXPECT_EQ(l.heading, "Warning");
}

TEST(MessageDialogLayout, StandardBoxUnderOtherStylesKeepsCaptionAndFlags)
{
    const auto l = MessageDialogLayout(Request(TMessageKind::mkMessageDialog, "Body", "Question", 0x23), false, "Corvana");
    EXPECT_FALSE(l.taskDialog);
    EXPECT_EQ(l.windowTitle, "Question");
    EXPECT_TRUE(l.heading.isEmpty());
    EXPECT_EQ(l.buttons.defaultButton, mrYes);
}

TEST(MessageDialogLayout, CarriageReturnsBecomeLineBreaks)
{
    const auto plain = MessageDialogLayout(Request(TMessageKind::mkMessageDialog, "a\rb\r\nc", "W", 0x30), false, "T");
    EXPECT_EQ(plain.body, "a\nb\nc");
    const QString text = "Problem!\rAvailable here:\r" + LinkText("https://x.example/d") + "\r\rEnd";
    const auto link = MessageDialogLayout(Request(TMessageKind::mkLinkDialog, text, "Error", 0), false, "Corvana");
    EXPECT_EQ(link.body, "Problem!<br>Available here:<br><A href=\"https://x.example/d\">https://x.example/d</A><br><br>End");
}

TEST(MessageDialogLayout, LinkDialogIsATaskDialogUnderEveryStyle)
{
    for (bool native : {true, false}) {
        const auto l = MessageDialogLayout(Request(TMessageKind::mkLinkDialog, "t", "Error", 0), native, "Corvana");
        EXPECT_TRUE(l.taskDialog);
        EXPECT_TRUE(l.richText);
        EXPECT_EQ(l.windowTitle, "Corvana");
        EXPECT_EQ(l.heading, "Error");
        EXPECT_EQ(l.buttons.buttons, QVector<int>{mrClose});
        EXPECT_EQ(l.buttons.defaultButton, mrClose);
        EXPECT_EQ(l.buttons.icon, TDialogIcon::diError);
    }
}

TEST(MessageDialogLayout, ErrorBoxAndFieldWarningAreStandardBoxesUnderEveryStyle)
{
    for (bool native : {true, false}) {
        const auto e = MessageDialogLayout(Request(TMessageKind::mkErrorBox, "Oops", "Corvana", 0x10), native, "Corvana");
        EXPECT_FALSE(e.taskDialog);
        EXPECT_EQ(e.windowTitle, "Corvana");
        EXPECT_EQ(e.buttons.buttons, QVector<int>{mrOk});
        EXPECT_EQ(e.buttons.icon, TDialogIcon::diError);
        const auto w = MessageDialogLayout(
            Request(TMessageKind::mkFieldWarning, "This field must be filled!", "Warning", 0x30), native, "Corvana");
        EXPECT_FALSE(w.taskDialog);
        EXPECT_EQ(w.windowTitle, "Warning");
        EXPECT_EQ(w.buttons.buttons, QVector<int>{mrOk});
        EXPECT_EQ(w.buttons.icon, TDialogIcon::diWarning);
    }
}

TEST(ShowMessageDialog, GoesThroughThePresenterAndReturnsItsAnswer)
{
    TMessageRecorder recorder(mrNo);
    QObject owner;
    EXPECT_EQ(ShowMessageDialog(&owner, "Data was changed!", "Warning", 0x24), mrNo);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().owner, &owner);
    EXPECT_EQ(recorder.Last().text, "Data was changed!");
    EXPECT_EQ(recorder.Last().caption, "Warning");
    EXPECT_EQ(recorder.Last().flags, 0x24);
    EXPECT_EQ(recorder.Last().kind, TMessageKind::mkMessageDialog);
}

TEST(ShowMessageDialog, WithoutAnyPresenterNoDialogRuns)
{
    SetMessagePresenter(nullptr);
    SetDefaultMessagePresenter(nullptr);
    EXPECT_EQ(ShowMessageDialog(nullptr, "x", "y", 0x30), mrNone);
}

TEST(ShowLinkDialog, RequestCarriesTheHandler)
{
    TMessageRecorder recorder(mrClose);
    QString clicked;
    const QString text = "No help file available! Please download CVN again!\r" + LinkText("https://d.example");
    EXPECT_EQ(ShowLinkDialog(nullptr, text, "Warning", [&](const QString& link) { clicked = link; }), mrClose);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().kind, TMessageKind::mkLinkDialog);
    EXPECT_EQ(recorder.Last().text, text);
    ASSERT_TRUE(static_cast<bool>(recorder.Last().linkHandler));
    recorder.Last().linkHandler("https://d.example");
    EXPECT_EQ(clicked, "https://d.example");
}

TEST(ShowErrorBox, UsesTheApplicationTitleAndTheErrorFlags)
{
    TMessageRecorder recorder;
    ShowErrorBox("Invalid operation!\r(x)");
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().kind, TMessageKind::mkErrorBox);
    EXPECT_EQ(recorder.Last().caption, ApplicationTitle());
    EXPECT_EQ(recorder.Last().flags, 0x10);
}

TEST(LinkText, QuotesTheAddressAndShowsIt)
{
    EXPECT_EQ(LinkText("https://a.example/p"), "<A href=\"https://a.example/p\">https://a.example/p</A>");
}

TEST(BuildMessageBox, ButtonsDefaultAndIconFollowTheLayout)
{
    TMessageDialogLayout l = MessageDialogLayout(Request(TMessageKind::mkMessageDialog, "x < y", "Q", 0x123), false, "C");
    std::unique_ptr<QMessageBox> box(BuildMessageBox(l, nullptr));
    QVector<int> codes;
    for (QAbstractButton* b : box->buttons())
        codes << b->property("resultCode").toInt();
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QVector<int>{mrCancel, mrYes, mrNo}));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->property("resultCode").toInt(), mrNo);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), "Q");
    EXPECT_EQ(box->textFormat(), Qt::PlainText); // "<" in a message is no markup
    EXPECT_EQ(box->text(), "x < y");
}

TEST(BuildMessageBox, TaskDialogShowsHeadingAndBody)
{
    TMessageDialogLayout l =
        MessageDialogLayout(Request(TMessageKind::mkMessageDialog, "line1\rline2", "Warning", 0x10), true, "Corvana");
    std::unique_ptr<QMessageBox> box(BuildMessageBox(l, nullptr));
    EXPECT_EQ(box->windowTitle(), "Corvana");
    EXPECT_TRUE(box->text().contains("<b>Warning</b>"));
    EXPECT_TRUE(box->text().contains("line1<br>line2"));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().first()->property("resultCode").toInt(), mrClose);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
}

TEST(BuildLinkDialog, LinkClickReachesTheHandlerAndCloseIsTheOnlyButton)
{
    const QString text = "Here:\r" + LinkText("https://d.example");
    TMessageDialogLayout l = MessageDialogLayout(Request(TMessageKind::mkLinkDialog, text, "Error", 0), false, "Corvana");
    QStringList clicked;
    std::unique_ptr<QDialog> dialog(BuildLinkDialog(l, [&](const QString& link) { clicked << link; }, nullptr));
    auto* label = dialog->findChild<QLabel*>("lblLinkText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->text().startsWith("Here:<br>"));
    EXPECT_FALSE(label->openExternalLinks());
    emit label->linkActivated("https://d.example");
    EXPECT_EQ(clicked, QStringList{"https://d.example"});
    const auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->property("resultCode").toInt(), mrClose);
    EXPECT_TRUE(buttons.first()->isDefault());
    EXPECT_EQ(dialog->windowTitle(), "Corvana");
}

TEST(OpenDownloadPage, OpensTheConfiguredAddress)
{
    QStringList opened;
    SetUrlOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    OpenDownloadPage();
    SetUrlOpener(nullptr);
    EXPECT_EQ(opened, QStringList{QStringLiteral(CVN_DOWNLOAD_URL)});
}

struct TUrlCase {
    const char* name;
    const char* input;
    const char* expected;
};
void PrintTo(const TUrlCase& c, std::ostream* os) { *os << c.name; }

class TUrlForOpening : public ::testing::TestWithParam<TUrlCase>
{
};

TEST_P(TUrlForOpening, WebAddressesStayFilesBecomeFileUrls)
{
    EXPECT_EQ(UrlForOpening(GetParam().input).toString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MessageDialogs, TUrlForOpening,
    ::testing::Values(TUrlCase{"Https", "https://corvana.example.com/download", "https://corvana.example.com/download"},
                      TUrlCase{"AbsoluteFile", "/opt/corvana/Manual.pdf", "file:///opt/corvana/Manual.pdf"},
                      TUrlCase{"FileWithBlank", "/opt/my corvana/Manual.pdf", "file:///opt/my corvana/Manual.pdf"},
                      TUrlCase{"FileUrl", "file:///tmp/a.txt", "file:///tmp/a.txt"}),
    [](const ::testing::TestParamInfo<TUrlCase>& info) { return std::string(info.param.name); });

TEST(InstallPlatformServices, RealClipboardHoldsTextAndOverridesStillWin)
{
    InstallPlatformServices();
    // No clipboard override: the platform clipboard (process-local on the offscreen platform) is used.
    SetClipboard(TClipboard{});
    Clipboard().setText("12.5");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12.5");
    EXPECT_EQ(Clipboard().text(), "12.5");
    // A recorder installed after the real presenter still receives every request, so no dialog opens.
    TMessageRecorder recorder(mrYes);
    EXPECT_EQ(ShowMessageDialog(nullptr, "q", "Warning", 0x24), mrYes);
    EXPECT_EQ(recorder.Count(), 1);
    SetDefaultMessagePresenter(nullptr);
}

TEST(NativeStyleActive, FollowsTheApplicationStyle)
{
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle("Windows"));
    EXPECT_TRUE(NativeStyleActive());
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle("Windows10 SlateGray"));
    EXPECT_FALSE(NativeStyleActive());
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle("Windows10 Blue"));
}

} // namespace
