/*
 * Checks a caption label that understands sub and sup tags, first as data and then as pixels.
 * Table-driven cases compare the runs and the plain text cut from a markup string. The drawing
 * test renders a label with Drawn, measures dark pixels with InkIn on either side of the first
 * letter, and compares both areas with each other, with the font's metrics and with the size hint.
 * The last test covers the text kept, the accessible name and fresh measuring after a change.
 */
#include "controls/ScriptLabel.h"
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

namespace {
using TPlace = TScriptLabel::TPlace;
using TRuns = QVector<TScriptLabel::TRun>;

struct TMarkupCase {
    const char* markup;
    // Expected pieces in reading order. Neighbouring text with the same place forms one run, so
    // two Base runs never follow each other here.
    TRuns runs;
    const char* plain;
};

class ScriptLabelMarkup : public ::testing::TestWithParam<TMarkupCase>
{
};

TEST_P(ScriptLabelMarkup, CutIntoRuns)
{
    const TMarkupCase& c = GetParam();
    // Decoded as UTF-8 because one case holds µ, which takes more than one byte in the literal.
    EXPECT_EQ(TScriptLabel::Runs(QString::fromUtf8(c.markup)), c.runs);
    EXPECT_EQ(TScriptLabel::PlainText(QString::fromUtf8(c.markup)), QString::fromUtf8(c.plain));
}

// A dropped tag must not split a run: "x</sup>y" gives the single run "xy". In
// "e<sub>a</sup>b</sub>c" the sup closing tag vanishes without ending the subscript, so "ab" stays
// one Sub run and only "c" returns to Base. Empty markup gives no runs at all, not one empty run.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLabelMarkup,
    ::testing::Values(
        TMarkupCase{"A<sub>e</sub> [mm<sup>2</sup>]",
                    {{"A", TPlace::Base}, {"e", TPlace::Sub}, {" [mm", TPlace::Base}, {"2", TPlace::Sup},
                     {"]", TPlace::Base}},
                    "Ae [mm2]"},
        TMarkupCase{"A<sub>min</sub>", {{"A", TPlace::Base}, {"min", TPlace::Sub}}, "Amin"},
        TMarkupCase{"µ<SUB>i</SUB>", {{"µ", TPlace::Base}, {"i", TPlace::Sub}}, "µi"},
        TMarkupCase{"plain", {{"plain", TPlace::Base}}, "plain"},
        TMarkupCase{"", {}, ""},
        TMarkupCase{"B<sub>s", {{"B", TPlace::Base}, {"s", TPlace::Sub}}, "Bs"},         // unclosed: to the end
        TMarkupCase{"x</sup>y", {{"xy", TPlace::Base}}, "xy"},                              // stray closing tag
        TMarkupCase{"e<sub>a</sup>b</sub>c", {{"e", TPlace::Base}, {"ab", TPlace::Sub}, {"c", TPlace::Base}},
                    "eabc"},                                                                // other closing tag
        TMarkupCase{"a < b <i>", {{"a < b <i>", TPlace::Base}}, "a < b <i>"}));             // not markup

// Rows and columns of dark pixels in a part of a picture.
struct TInk {
    // -1 means that no dark pixel was found; callers must test for it before comparing positions.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
};

TInk InkIn(const QImage& image, const QRect& area)
{
    TInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // Grey above 128 counts as background, so the paler edge pixels of smoothed letters
            // are left out.
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            if (ink.top < 0)
                ink.top = y;
            // Rows are visited downwards, so the last dark row written is the lowest one.
            ink.bottom = y;
            // The -1 start needs its own test here, since min would keep it forever; max below
            // replaces it without help.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

QImage Drawn(TScriptLabel& label, const QSize& size)
{
    // Black on a filled white background gives InkIn's threshold a clear contrast, whatever
    // palette the platform supplies.
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    // Anchoring the caption top left keeps its ink in place when the label is larger than its
    // hint, so pixel positions can be compared with the hint.
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(size);
    return label.grab().toImage();
}
} // namespace

// A subscript sits below the baseline the caption's letters stand on, a superscript above it, both at about two
// thirds of the caption's size (a font given in points or in pixels), and the size the label asks for holds all.
TEST(ScriptLabel, ScriptsAreLoweredAndRaisedWithinTheSizeAsked)
{
    QFont points("DejaVu Sans");
    points.setPointSize(12);
    QFont pixels("DejaVu Sans");
    pixels.setPixelSize(40);
    // Both fonts run with both scripts. A font sized in points reports a pixel size of -1, so code
    // that scales only one of the two units would fail for the other.
    for (const QFont& font : {points, pixels})
        for (const auto& [markup, script, lowered] : {std::tuple{"A<sub>g</sub>", "g", true},
                                                      std::tuple{"A<sup>2</sup>", "2", false}}) {
            SCOPED_TRACE(std::string(markup) + (font.pixelSize() > 0 ? " in pixels" : " in points"));
            TScriptLabel label(QString::fromLatin1(markup));
            label.setFont(font);
            const QSize asked = label.sizeHint();
            // The 40 spare pixels each way let ink that outgrows the hint show up in the picture;
            // at the exact size it would be clipped and the last two checks could not fail.
            const QImage image = Drawn(label, asked + QSize(40, 40));
            const QFontMetrics metrics(font);
            // The advance of "A" is the dividing column: the letter is sought left of it, the
            // script from it onwards.
            const int letterWidth = metrics.horizontalAdvance('A');
            const TInk letter = InkIn(image, QRect(0, 0, letterWidth, image.height()));
            const TInk scripted = InkIn(image, QRect(letterWidth, 0, image.width() - letterWidth, image.height()));
            // Without ink the positions stay -1, and checks such as the superscript's upper bound
            // would pass on an empty picture.
            ASSERT_GE(letter.top, 0);
            ASSERT_GE(scripted.top, 0);
            if (lowered)
                EXPECT_GT(scripted.bottom, letter.bottom + 1) << "the subscript reaches below the baseline";
            else
                EXPECT_LT(scripted.bottom, letter.bottom - 2) << "the superscript stands clear of the baseline";
            const double fullHeight = metrics.tightBoundingRect(script).height();
            // Both rows are inclusive, hence the 1: ink from row 10 to row 19 is 10 pixels high.
            const double scriptHeight = scripted.bottom - scripted.top + 1;
            EXPECT_GT(scriptHeight, 0.5 * fullHeight) << "about two thirds of the caption's size";
            EXPECT_LT(scriptHeight, 0.85 * fullHeight) << "about two thirds of the caption's size";
            EXPECT_LT(scripted.right, asked.width()) << "all ink within the width asked for";
            EXPECT_LT(scripted.bottom, asked.height()) << "all ink within the height asked for";
        }
}

TEST(ScriptLabel, KeepsTheMarkupAsTextAndReadsWithout)
{
    TScriptLabel label("V<sub>e</sub> [mm<sup>3</sup>]");
    EXPECT_EQ(label.text(), "V<sub>e</sub> [mm<sup>3</sup>]");
    EXPECT_EQ(label.textFormat(), Qt::PlainText) << "no rich-text document behind it";
    EXPECT_EQ(label.accessibleName(), "Ve [mm3]");
    const int before = label.sizeHint().width();
    label.setText("V<sub>e</sub> [mm<sup>3</sup>] total");
    EXPECT_GT(label.sizeHint().width(), before) << "a new caption is measured anew";
    QFont larger = label.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    // Taken after the text change and before the font change, so only the font can account for the
    // growth.
    const QSize small = label.sizeHint();
    label.setFont(larger);
    EXPECT_GT(label.sizeHint().height(), small.height()) << "a new font is measured anew";
}
