// The data overview's assembling note reads as text on its group box in every look: built in the light
// start-up look and switched to a dark one, or built in the dark look, the group box shows through it and its
// text stands out against it.
#include "CoreFixture.h"
#include "core/fCoreForm.h"
#include "core/tsDataOverview.h"
#include "forms/uApplicationStyle.h"
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <cmath>

namespace {

double Luminance(const QColor& c)
{
    // WCAG 2.1 relative luminance of an sRGB colour.
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class DataOverviewLook : public TCoreFormFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void TearDown() override
    {
        TCvnApplicationStyle::TrySetStyle(TCvnApplicationStyle::StartupStyleName);
        TCoreFormFixture::TearDown();
    }
    // The core page built anew under the look in force, as the main window builds it.
    void Rebuild()
    {
        FPanel.reset();
        FPanel = std::make_unique<QWidget>();
        FPanel->resize(1400, 900);
        FForm = TfrmCore::CreateAsSubform(nullptr, FPanel.get());
        ASSERT_NE(FForm, nullptr);
        FPanel->show();
        QCoreApplication::processEvents();
    }
    // The note's painted background (a pixel inside its frame, right of the text) against the look's window
    // colour and text colour.
    void ExpectNoteFollowsTheLook()
    {
        QPlainTextEdit* note = FForm->DataOverview()->mmoAssemblingNote;
        ASSERT_NE(note, nullptr);
        // The group box shows through the note: a pixel inside the note's frame is the group box's, just
        // below the note.
        QWidget* box = note->parentWidget();
        const QImage picture = box->grab().toImage();
        const QPoint inside = note->mapTo(box, QPoint(note->width() - 12, note->height() - 8));
        const QPoint below = note->mapTo(box, QPoint(note->width() - 12, note->height() + 2));
        const QColor back(picture.pixel(inside));
        EXPECT_EQ(back, QColor(picture.pixel(below))) << back.name().toStdString();
        EXPECT_LT(back.lightness(), 128) << "a dark note in a dark look";
        EXPECT_GE(Contrast(back, note->palette().color(QPalette::Active, QPalette::Text)), 4.5);
    }
};

TEST_P(DataOverviewLook, NoteBuiltInTheLightLookFollowsTheSwitch)
{
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(TCvnApplicationStyle::StartupStyleName));
    ASSERT_NO_FATAL_FAILURE(Rebuild());
    ASSERT_GT(QApplication::palette().color(QPalette::Window).lightness(), 150) << "a light start-up look";
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(GetParam()));
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100) << "a dark look";
    ExpectNoteFollowsTheLook();
}

TEST_P(DataOverviewLook, NoteBuiltInTheDarkLook)
{
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(GetParam()));
    ASSERT_NO_FATAL_FAILURE(Rebuild());
    ExpectNoteFollowsTheLook();
}

INSTANTIATE_TEST_SUITE_P(Looks, DataOverviewLook, ::testing::Values("Windows10 SlateGray", "Sapphire Kamri"));

} // namespace
