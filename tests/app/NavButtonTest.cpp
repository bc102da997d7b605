#include "app/NavButton.h"
#include <QFont>
#include <gtest/gtest.h>

namespace {
// The height a new button with the same caption and font gives, one that has never been asked before.
int FreshHeight(const TNavButton& button, int width)
{
    TNavButton fresh;
    fresh.setIconSize(button.iconSize());
    fresh.setFont(button.font());
    fresh.setText(button.text());
    return fresh.heightForWidth(width);
}
} // namespace

// The button keeps its last heights; after a new caption or font it must answer for the new text, not the old.
TEST(NavButton, HeightFollowsCaptionAndFontAfterBeingAsked)
{
    TNavButton button;
    button.setIconSize(QSize(24, 24));
    const int narrow = 140;
    const int wide = 600;
    button.setText("Hysteresis");
    EXPECT_EQ(button.heightForWidth(narrow), TNavButton::MinimumHeight);

    button.setText("Non-sinusoidal core loss density of the chosen material");
    const int wrapped = button.heightForWidth(narrow);
    EXPECT_GT(wrapped, TNavButton::MinimumHeight) << "a long caption wraps in a narrow bar";
    EXPECT_EQ(wrapped, FreshHeight(button, narrow));
    EXPECT_EQ(button.heightForWidth(wide), TNavButton::MinimumHeight) << "one line in a wide bar";
    EXPECT_EQ(button.heightForWidth(narrow), wrapped) << "asked again at the first width";

    QFont large = button.font();
    large.setPointSizeF(large.pointSizeF() * 2);
    button.setFont(large);
    EXPECT_GT(button.heightForWidth(narrow), wrapped) << "a larger font needs more height at the same width";
    EXPECT_EQ(button.heightForWidth(narrow), FreshHeight(button, narrow));
    EXPECT_EQ(button.heightForWidth(wide), FreshHeight(button, wide));

    button.setText("Hysteresis");
    EXPECT_EQ(button.heightForWidth(narrow), FreshHeight(button, narrow));
    button.setToolButtonStyle(Qt::ToolButtonIconOnly);
    EXPECT_EQ(button.heightForWidth(narrow), TNavButton::MinimumHeight);
}
