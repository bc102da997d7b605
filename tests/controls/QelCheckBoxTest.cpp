// The check box driven with real mouse and key events; its pictures and frames checked on rendered pixels.
#include "controls/QelCheckBox.h"
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Pixel classes on a white or light grey background.
bool IsBluish(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60; }
// Green needs a lead of only 50 over both other channels, where blue and red need 60. White and
// pure greys have equal channels and so fall in none of the three colour classes.
bool IsGreenish(QRgb c) { return qGreen(c) > qRed(c) + 50 && qGreen(c) > qBlue(c) + 50; }
bool IsReddish(QRgb c) { return qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60; }
// This class can overlap the colour classes: a pixel of (0, 0, 80) is bluish, since 80 > 0 + 60,
// and also dark.
bool IsDark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool IsMidGrey(QRgb c)
{
    // Only neighbouring channels are compared, each less than 12 apart, so red and blue may differ
    // by up to 22. The open range 100 to 215 on red leaves out white paper and the strokes that
    // IsDark counts.
    return std::abs(qRed(c) - qGreen(c)) < 12 && std::abs(qGreen(c) - qBlue(c)) < 12 && qRed(c) > 100 &&
           qRed(c) < 215;
}
bool IsColoured(QRgb c) { return IsBluish(c) || IsGreenish(c) || IsReddish(c); }

// Visits both edges of the area, because QRect's right and bottom are its last pixels: QRect(0, 0,
// 48, 48) ends at 47. The area must lie inside the image, as QImage::pixel has no valid colour to
// give outside it; an empty area counts 0.
template <typename F> int Count(const QImage& image, const QRect& area, F test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                ++n;
    return n;
}

// RGB32 pixels are opaque, so they compare equal to the qRgb() values in the tests. Widget
// coordinates are used directly as image positions, which holds at a device pixel ratio of 1.
QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The point lies within the box at its default place, x 2 to 17 and y 1 to 16. Press and release
// happen at the same point, so the widget sees a complete click.
void Click(TQelCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 9)); }
} // namespace

TEST(QelCheckBox, CreatedWithItsDefaults)
{
    TQelCheckBox box;
    EXPECT_EQ(box.State(), Qt::Unchecked);
    EXPECT_FALSE(box.Checked());
    EXPECT_FALSE(box.AllowGrayed());
    EXPECT_EQ(box.AsChar(), QChar('N'));
    EXPECT_EQ(box.StateChecked(), TImageType::itHookGreen);
    EXPECT_EQ(box.StateUnChecked(), TImageType::itNone);
    EXPECT_EQ(box.StateGrayed(), TImageType::itEnquiryCharacter);
    EXPECT_EQ(box.Alignment(), TQelCheckBoxAlignment::tcbaRightJustify);
    EXPECT_EQ(box.TextAdjust(), TQelAdjust::taCenterLeft);
    EXPECT_EQ(box.Style(), TMargine::bmNone);
    EXPECT_EQ(box.ColorSipleMargine(), QColor(Qt::blue));
    EXPECT_FALSE(box.Flat());
    EXPECT_FALSE(box.Transparent());
    EXPECT_TRUE(box.HotTrack());
    EXPECT_EQ(box.HotTrackColor(), QColor(Qt::blue));
    EXPECT_TRUE(box.ShowHandCursor());
    EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(box.ShowFocused());
    // The painting tests use fixed pixels that follow from this size: column 96 and row 18 are the
    // last ones of a 97 by 19 widget.
    EXPECT_EQ(box.size(), QSize(97, 19));
    // Only the Tab bit is compared, so a policy that also takes focus on a click passes as well.
    EXPECT_EQ(box.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST(QelCheckBox, StateChangeSignalOnlyOnARealChange)
{
    TQelCheckBox box;
    QSignalSpy changes(&box, &TQelCheckBox::OnCheckChange);
    // The box starts unchecked, so this writes the state it already has and must stay silent.
    box.SetChecked(false);
    EXPECT_EQ(changes.count(), 0);
    box.SetChecked(true);
    EXPECT_EQ(changes.count(), 1);
    box.SetChecked(true);
    EXPECT_EQ(changes.count(), 1);
    box.SetState(Qt::PartiallyChecked);
    EXPECT_EQ(changes.count(), 2);
    // Checked() is true for the full check only; a grayed box reads as not checked although its
    // state is not Qt::Unchecked either.
    EXPECT_FALSE(box.Checked());
    box.SetState(Qt::PartiallyChecked);
    EXPECT_EQ(changes.count(), 2);
}

TEST(QelCheckBox, AsCharReadsAndWritesTheState)
{
    TQelCheckBox box;
    // The cases run in order on one box. Only the exact capitals 'Y' and 'N' have a meaning of
    // their own: 'X' and the small 'y' both gray the box and read back as 'G'. The last 'N' shows
    // that the box also comes back from gray.
    const struct {
        char written;
        Qt::CheckState state;
        char read;
    } cases[] = {{'Y', Qt::Checked, 'Y'}, {'N', Qt::Unchecked, 'N'}, {'X', Qt::PartiallyChecked, 'G'},
                 {'y', Qt::PartiallyChecked, 'G'}, {'G', Qt::PartiallyChecked, 'G'}, {'N', Qt::Unchecked, 'N'}};
    for (const auto& c : cases) {
        box.SetAsChar(QChar(c.written));
        EXPECT_EQ(box.State(), c.state) << c.written;
        EXPECT_EQ(box.AsChar(), QChar(c.read)) << c.written;
    }
    // Writing any other character grays the box even when a click could not.
    EXPECT_FALSE(box.AllowGrayed());
}

struct TCycleCase {
    const char* name;
    bool allowGrayed;
    Qt::CheckState start;
    // The length of the list sets the number of steps. Each entry must differ from the state
    // before it, since the test expects exactly one change signal for each step.
    std::vector<Qt::CheckState> afterEachStep;
};

// With graying the cycle runs unchecked, checked, grayed, unchecked. Without it the click never
// leads to gray, yet a box grayed by code must still find its way out, and its first step goes to
// checked.
const TCycleCase cycleCases[] = {
    {"TwoStatesFromUnchecked", false, Qt::Unchecked, {Qt::Checked, Qt::Unchecked, Qt::Checked}},
    {"GreyBecomesCheckedWithoutGrey", false, Qt::PartiallyChecked, {Qt::Checked, Qt::Unchecked}},
    {"ThreeStatesFromUnchecked", true, Qt::Unchecked,
     {Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked}},
    {"ThreeStatesFromGrey", true, Qt::PartiallyChecked, {Qt::Unchecked, Qt::Checked}},
};

// The values serve as indexes into the names in CycleCaseName, so both lists must keep the same
// order.
enum class TStep { Click, Space, Enter };

class QelCheckBoxCycle : public ::testing::TestWithParam<std::tuple<TCycleCase, TStep>>
{
};

TEST_P(QelCheckBoxCycle, ClicksAndKeysStepThroughTheStates)
{
    const auto& [c, step] = GetParam();
    TQelCheckBox box;
    box.SetAllowGrayed(c.allowGrayed);
    // The start state is set before the spies exist. Its own change signal is therefore not
    // counted, and the number of changes can be compared directly with the number of steps.
    box.SetState(c.start);
    box.show();
    QSignalSpy changes(&box, &TQelCheckBox::OnCheckChange);
    QSignalSpy clicks(&box, &TQelCheckBox::clicked);
    int n = 0;
    for (const Qt::CheckState expected : c.afterEachStep) {
        ++n;
        switch (step) {
        case TStep::Click: Click(box); break;
        case TStep::Space: QTest::keyClick(&box, Qt::Key_Space); break;
        case TStep::Enter: QTest::keyClick(&box, Qt::Key_Return); break;
        }
        EXPECT_EQ(box.State(), expected) << "step " << n;
        // Comparing the running total at each step catches a step that reports twice as well as
        // one that reports nothing, even when the state itself is right.
        EXPECT_EQ(changes.count(), n);
    }
    // A click reports OnClick; the keyboard toggles without it.
    EXPECT_EQ(clicks.count(), step == TStep::Click ? n : 0);
}

// Builds names such as TwoStatesFromUnchecked_Space. The pair of case and step is unique, as
// GoogleTest requires of the names within a suite.
std::string CycleCaseName(const ::testing::TestParamInfo<std::tuple<TCycleCase, TStep>>& info)
{
    const char* steps[] = {"Click", "Space", "Enter"};
    return std::string(std::get<0>(info.param).name) + "_" + steps[static_cast<int>(std::get<1>(info.param))];
}

// Four state cycles times three ways of stepping give twelve tests.
INSTANTIATE_TEST_SUITE_P(Table, QelCheckBoxCycle,
                         ::testing::Combine(::testing::ValuesIn(cycleCases),
                                            ::testing::Values(TStep::Click, TStep::Space, TStep::Enter)),
                         CycleCaseName);

// The state alone would not be enough here: a click and a key that both got through would toggle
// the box twice and leave it unchecked again. The signal count exposes that.
TEST(QelCheckBox, DisabledBoxIgnoresClicksAndKeys)
{
    TQelCheckBox box;
    box.show();
    box.setEnabled(false);
    QSignalSpy changes(&box, &TQelCheckBox::OnCheckChange);
    Click(box);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(box.State(), Qt::Unchecked);
    EXPECT_EQ(changes.count(), 0);
}

TEST(QelCheckBox, ClickReleasedOutsideChangesStateButIsNoClick)
{
    TQelCheckBox box;
    box.show();
    QSignalSpy clicks(&box, &TQelCheckBox::clicked);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 9));
    EXPECT_TRUE(box.Checked()); // the state changes on the press
    // At x = 200 the pointer is far outside the 97 pixel wide widget, so the release does not
    // complete a click. The toggle belongs to the press, which is why state and click signal can
    // disagree.
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(200, 9));
    EXPECT_EQ(clicks.count(), 0);
}

TEST(QelCheckBox, BoxSitsOnTheSideGivenByAlignment)
{
    TQelCheckBox box;
    EXPECT_EQ(box.BoxRect(), QRect(2, 1, 16, 16));
    // The box ends at pixel 17, so a caption starting at 22 leaves four free pixels, 18 to 21,
    // between them.
    EXPECT_EQ(box.CaptionRect().left(), 22);
    box.SetAlignment(TQelCheckBoxAlignment::tcbaLeftJustify);
    // Left justify mirrors the layout: the box starts at 97 - 2 - 16 = 79, and the caption ends at
    // 96 - 22 = 74, as far from the right edge as it was from the left one before.
    EXPECT_EQ(box.BoxRect(), QRect(97 - 2 - 16, 1, 16, 16));
    EXPECT_EQ(box.CaptionRect().right(), 96 - 22);
    // With a height of 40 the top becomes (40 - 16) / 2 = 12. The same sum gives 1 for the default
    // height of 19, with the half pixel dropped.
    box.resize(97, 40);
    EXPECT_EQ(box.BoxRect().top(), 12); // vertically centred
}

// Pictures drawn large so that shape and colour can be told apart on the pixels.
struct TPictureCase {
    TImageType image;
    const char* name;
    char colour; // 'b', 'g', 'r', 'k' (black), '-' none
    char shape;  // 'h' hook, 'x' cross, 'q' question mark, '-' none
    char look;   // 's' standard, 'p' plain, 'w' with shadow, '-' none
};

const TPictureCase pictureCases[] = {
    {TImageType::itNone, "None", '-', '-', '-'},
    {TImageType::itHookStandartBlue, "HookStandartBlue", 'b', 'h', 's'},
    {TImageType::itHookStandartGreen, "HookStandartGreen", 'g', 'h', 's'},
    {TImageType::itHookStandartRed, "HookStandartRed", 'r', 'h', 's'},
    {TImageType::itHookBlue, "HookBlue", 'b', 'h', 'p'},
    {TImageType::itHookGreen, "HookGreen", 'g', 'h', 'p'},
    {TImageType::itHookRed, "HookRed", 'r', 'h', 'p'},
    {TImageType::itHookWithShadowBlue, "HookWithShadowBlue", 'b', 'h', 'w'},
    {TImageType::itHookWithShadowGreen, "HookWithShadowGreen", 'g', 'h', 'w'},
    {TImageType::itHookWithShadowRed, "HookWithShadowRed", 'r', 'h', 'w'},
    {TImageType::itCrossStandartBlue, "CrossStandartBlue", 'b', 'x', 's'},
    {TImageType::itCrossStandartGreen, "CrossStandartGreen", 'g', 'x', 's'},
    {TImageType::itCrossStandartRed, "CrossStandartRed", 'r', 'x', 's'},
    {TImageType::itCrossBlue, "CrossBlue", 'b', 'x', 'p'},
    {TImageType::itCrossGreen, "CrossGreen", 'g', 'x', 'p'},
    {TImageType::itCrossRed, "CrossRed", 'r', 'x', 'p'},
    {TImageType::itCrossWithShadowBlue, "CrossWithShadowBlue", 'b', 'x', 'w'},
    {TImageType::itCrossWithShadowGreen, "CrossWithShadowGreen", 'g', 'x', 'w'},
    {TImageType::itCrossWithShadowRed, "CrossWithShadowRed", 'r', 'x', 'w'},
    {TImageType::itEnquiryCharacterStandart, "EnquiryCharacterStandart", 'k', 'q', 's'},
    {TImageType::itEnquiryCharacter, "EnquiryCharacter", 'b', 'q', 'p'},
    {TImageType::itEnquiryCharacterWithShadow, "EnquiryCharacterWithShadow", 'b', 'q', 'w'},
};

class QelCheckBoxPicture : public ::testing::TestWithParam<TPictureCase>
{
protected:
    // Large enough to sample strokes, gaps and corners separately, which the 16 pixel box of the
    // widget hardly allows.
    static constexpr int Size = 48;
    static QImage Draw(TImageType image, bool enabled)
    {
        QImage img(Size, Size, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. The white ground also defines what ink means in
        // these tests: any pixel that is not pure white.
        img.fill(Qt::white);
        QPainter p(&img);
        TQelCheckBox::DrawStatePicture(p, QRectF(0, 0, Size, Size), image, enabled);
        return img;
    }
};

// Works through colour, shape, look and the disabled picture in turn. Colour comes first because
// its pixel count is used again when the stroke weights are compared.
TEST_P(QelCheckBoxPicture, ColourShapeAndLook)
{
    const TPictureCase& c = GetParam();
    const QImage img = Draw(c.image, true);
    const QRect all(0, 0, Size, Size);
    const int blue = Count(img, all, IsBluish);
    const int green = Count(img, all, IsGreenish);
    const int red = Count(img, all, IsReddish);
    const int dark = Count(img, all, IsDark);
    switch (c.colour) {
    case '-':
        // The empty picture must not touch a single pixel. The test ends here because the checks
        // below all expect ink, such as more than 20 pixels in the disabled picture.
        EXPECT_EQ(Count(img, all, [](QRgb p) { return p != qRgb(255, 255, 255); }), 0);
        return;
    case 'b': EXPECT_GT(blue, 20); EXPECT_EQ(green + red, 0); break;
    case 'g': EXPECT_GT(green, 20); EXPECT_EQ(blue + red, 0); break;
    case 'r': EXPECT_GT(red, 20); EXPECT_EQ(blue + green, 0); break;
    case 'k': EXPECT_GT(dark, 20); EXPECT_EQ(blue + green + red, 0); break;
    }
    // For the coloured pictures two of the three counts are expected to be zero, so the sum is the
    // count of the picture's own colour.
    const int coloured = c.colour == 'k' ? dark : blue + green + red;

    // Shape: a cross runs through the centre and the corners, a hook through neither the upper middle nor
    // the top-left corner, a question mark has its dot below the bow and nothing at the corners.
    auto inked = [&img](double fx, double fy) {
        // The fractions are cut to whole pixels: 0.2 * 48 = 9.6 gives pixel 9, and 0.88 * 48 =
        // 42.24 gives 42.
        const QRgb p = img.pixel(int(fx * Size), int(fy * Size));
        return p != qRgb(255, 255, 255);
    };
    switch (c.shape) {
    case 'x':
        EXPECT_TRUE(inked(0.5, 0.5));
        EXPECT_TRUE(inked(0.2, 0.2));
        EXPECT_TRUE(inked(0.8, 0.2));
        break;
    case 'h':
        EXPECT_FALSE(inked(0.5, 0.3));
        EXPECT_FALSE(inked(0.2, 0.2));
        // The hook is pinned by the two places it must reach, the low bend at pixel (19, 38) and
        // the end of the long arm at (42, 9). The two points it must miss tell it from a cross.
        EXPECT_TRUE(inked(0.40, 0.80));
        EXPECT_TRUE(inked(0.88, 0.19));
        break;
    case 'q':
        EXPECT_TRUE(inked(0.5, 0.88));
        EXPECT_FALSE(inked(0.5, 0.75)); // the gap between stem and dot
        EXPECT_FALSE(inked(0.1, 0.9));
        EXPECT_FALSE(inked(0.9, 0.9));
        break;
    }

    // Look: a shadowed picture shows grey shadow pixels; plain strokes are heavier than standard ones.
    const int grey = Count(img, all, IsMidGrey);
    if (c.look == 'w') {
        EXPECT_GT(grey, 15);
    } else if (c.colour != 'k') {
        // A few grey pixels are tolerated at the edges of coloured strokes. The black picture is
        // left out of this check, since black blended with white at an edge is itself grey.
        EXPECT_LT(grey, 3);
    }
    if (c.look == 's' && c.colour != 'k') {
        // Relies on the order of TImageType: the plain picture of the same colour and shape must
        // come three values after the standard one, after its blue, green and red. Inserting or
        // moving a value there makes this compare the wrong pictures.
        const QImage plain = Draw(static_cast<TImageType>(static_cast<int>(c.image) + 3), true);
        const int plainColoured = Count(plain, all, IsColoured);
        // The margin is a quarter: with 100 coloured pixels in the standard picture, the plain one
        // needs more than 125.
        EXPECT_GT(plainColoured, coloured * 5 / 4) << "plain look should be bolder";
    }

    // Disabled: the same shape without colour.
    const QImage off = Draw(c.image, false);
    EXPECT_EQ(Count(off, all, IsColoured), 0);
    // Without this count a disabled picture that is not drawn at all would pass the check for
    // missing colour.
    EXPECT_GT(Count(off, all, [](QRgb p) { return p != qRgb(255, 255, 255); }), 20);
}

INSTANTIATE_TEST_SUITE_P(AllImageTypes, QelCheckBoxPicture, ::testing::ValuesIn(pictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QelCheckBoxPainting, BoxShowsThePictureOfTheState)
{
    TQelCheckBox box;
    box.SetCaption("Low profile");
    box.show();
    // Cuts the border off the box and leaves pixels 4 to 14 across and 3 to 13 down, so the edge
    // lines cannot be counted as part of the picture.
    const QRect inside = box.BoxRect().adjusted(2, 2, -3, -3);

    QImage img = Grab(box);
    EXPECT_EQ(Count(img, inside, [](QRgb p) { return p != qRgb(255, 255, 255); }), 0) << "unchecked: empty box";

    box.SetChecked(true);
    img = Grab(box);
    EXPECT_GT(Count(img, inside, IsGreenish), 5) << "checked: green hook";

    box.SetState(Qt::PartiallyChecked);
    img = Grab(box);
    EXPECT_GT(Count(img, inside, IsBluish), 5) << "grayed: blue question mark";
    EXPECT_EQ(Count(img, inside, IsGreenish), 0);

    // The box is already grayed, so the new picture has to appear without any change of state.
    box.SetStateGrayed(TImageType::itCrossRed);
    img = Grab(box);
    EXPECT_GT(Count(img, inside, IsReddish), 5);
}

TEST(QelCheckBoxPainting, DisabledLookHasGreyBoxGreyPictureAndEmbossedCaption)
{
    TQelCheckBox box;
    box.SetCaption("MMMM");
    box.SetChecked(true);
    box.show();
    const QImage on = Grab(box);
    box.setEnabled(false);
    const QImage off = Grab(box);
    const QRect inside = box.BoxRect().adjusted(2, 2, -3, -3);
    EXPECT_EQ(Count(off, inside, IsColoured), 0);
    // The corner of the inside is a spot the hook does not reach, so it shows the fill of the box
    // and not the picture.
    EXPECT_NE(off.pixel(inside.topLeft()), qRgb(255, 255, 255)) << "disabled box is not white";
    EXPECT_EQ(on.pixel(inside.topLeft()), qRgb(255, 255, 255));
    // The embossed caption adds light pixels one step right and down of the dark ones.
    const QRect caption = box.CaptionRect();
    // Taken near the top right corner of the caption area, away from the letters, as the reference
    // for lighter and darker pixels.
    const QRgb background = off.pixel(caption.right() - 1, 1);
    const int light = Count(off, caption, [&](QRgb p) { return qGray(p) > qGray(background) + 8; });
    EXPECT_GT(light, 5);
    EXPECT_GT(Count(off, caption, [&](QRgb p) { return qGray(p) < qGray(background) - 40; }), 5);
}

TEST(QelCheckBoxPainting, FramesOfEachStyle)
{
    TQelCheckBox box;
    box.show();
    // Remembered before any frame is set, so that the last step can show that bmNone takes the
    // frame away completely.
    const QRgb background = Grab(box).pixel(40, 0);
    box.SetStyle(TMargine::bmSimple);
    QImage img = Grab(box);
    EXPECT_EQ(img.pixel(40, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(0, 10), qRgb(0, 0, 255));
    // The bottom right corner of the widget; together with the top and left samples it shows that
    // the frame follows the outer edge of the control and not the box.
    EXPECT_EQ(img.pixel(96, 18), qRgb(0, 0, 255));
    box.SetColorSipleMargine(QColor(200, 0, 0));
    EXPECT_EQ(Grab(box).pixel(40, 18), qRgb(200, 0, 0));

    // Lowered: dark top-left edge, light bottom-right edge; raised the other way round.
    box.SetStyle(TMargine::bmLowered);
    img = Grab(box);
    // Only the brightness of the top and bottom edge is compared, so the test does not depend on
    // the exact colours of the palette.
    EXPECT_LT(qGray(img.pixel(40, 0)), qGray(img.pixel(40, 18)));
    box.SetStyle(TMargine::bmRaised);
    img = Grab(box);
    EXPECT_GT(qGray(img.pixel(40, 0)), qGray(img.pixel(40, 18)));
    box.SetStyle(TMargine::bmNone);
    EXPECT_EQ(Grab(box).pixel(40, 0), background);
}

TEST(QelCheckBoxPainting, FlatBoxHasAThinBorder)
{
    TQelCheckBox box;
    box.show();
    const QRect r = box.BoxRect();
    QImage img = Grab(box);
    // The sunken box has a two-pixel edge: the second pixel in from the top is not the white inside.
    EXPECT_NE(img.pixel(r.left() + 8, r.top() + 1), qRgb(255, 255, 255));
    box.SetFlat(true);
    img = Grab(box);
    // The flat border is still there, but just one pixel wide: row 0 of the box is drawn and row 1
    // is already the white inside.
    EXPECT_NE(img.pixel(r.left() + 8, r.top()), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(r.left() + 8, r.top() + 1), qRgb(255, 255, 255));
}

TEST(QelCheckBoxPainting, TransparentBoxShowsTheParentBehindIt)
{
    QWidget parent;
    parent.resize(120, 30);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(250, 220, 0));
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    auto* box = new TQelCheckBox(&parent);
    box->move(0, 0);
    // The box gets a window colour unlike its parent's. With the same colour on both, an opaque
    // and a transparent box would look alike and the test would show nothing.
    QPalette own = box->palette();
    own.setColor(QPalette::Window, QColor(20, 200, 200));
    box->setPalette(own);
    parent.show();
    // The box sits at (0, 0) of the parent, so this point names the same spot in both widgets.
    const QPoint spot(60, 2);
    EXPECT_EQ(parent.grab().toImage().pixel(spot), qRgb(20, 200, 200));
    box->SetTransparent(true);
    EXPECT_EQ(parent.grab().toImage().pixel(spot), qRgb(250, 220, 0));
}

TEST(QelCheckBoxPainting, HotTrackingDrawsTheCaptionInBlueWhileTheMouseIsOver)
{
    TQelCheckBox box;
    box.SetCaption("MMMM");
    box.show();
    QSignalSpy enters(&box, &TQelCheckBox::MouseEnter);
    QSignalSpy exits(&box, &TQelCheckBox::MouseExit);
    const QRect caption = box.CaptionRect();
    EXPECT_EQ(Count(Grab(box), caption, IsBluish), 0);

    // The enter event is sent directly to the box, so the test needs no movement of the real
    // pointer.
    QEnterEvent enter(QPointF(30, 9), QPointF(30, 9), QPointF(30, 9));
    QCoreApplication::sendEvent(&box, &enter);
    EXPECT_TRUE(box.MouseInside());
    EXPECT_EQ(enters.count(), 1);
    EXPECT_GT(Count(Grab(box), caption, IsBluish), 5);

    // Blue needs both the option and the mouse: switching the option off removes it while the
    // pointer is still inside. The option is then set again, so that the leave event is what
    // removes the blue at the end.
    box.SetHotTrack(false);
    EXPECT_EQ(Count(Grab(box), caption, IsBluish), 0);
    box.SetHotTrack(true);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&box, &leave);
    EXPECT_FALSE(box.MouseInside());
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(Count(Grab(box), caption, IsBluish), 0);
}

TEST(QelCheckBoxPainting, FocusRectangleAroundTheCaption)
{
    QWidget window;
    auto* other = new QLineEdit(&window); // holds the focus first: activation focuses the first control
    other->move(0, 20);
    auto* box = new TQelCheckBox(&window);
    box->SetCaption("Low profile");
    window.resize(120, 50);
    window.show();
    window.activateWindow();
    // Keyboard focus is given only in an active window, so there is no point in going on without
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    ASSERT_FALSE(box->hasFocus());
    const QImage unfocused = Grab(*box);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    const QImage focused = Grab(*box);
    // The dotted frame lies around the caption, never on the box.
    const QRect caption = box->CaptionRect();
    EXPECT_GT(Count(focused, caption, IsDark), Count(unfocused, caption, IsDark));
    const QRect boxArea = box->BoxRect();
    for (int y = boxArea.top(); y <= boxArea.bottom(); ++y)
        for (int x = boxArea.left(); x <= boxArea.right(); ++x)
            ASSERT_EQ(focused.pixel(x, y), unfocused.pixel(x, y));
    // The box keeps the focus here. The whole picture must still match the unfocused one, so the
    // frame is the only thing the focus may draw.
    box->SetShowFocused(false);
    EXPECT_EQ(Grab(*box), unfocused);
}

TEST(QelCheckBox, HandCursorCanBeSwitchedOff)
{
    TQelCheckBox box;
    box.SetShowHandCursor(false);
    EXPECT_NE(box.cursor().shape(), Qt::PointingHandCursor);
    box.SetShowHandCursor(true);
    EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
}
