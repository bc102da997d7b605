// The data overview's assembling note in a window that starts in a dark look kept in its settings: its
// background is the dark group box's, not a light colour, and its text stands out against it.
#include "app/Startup.h"
#include "app/fMain.h"
#include "core/fCoreForm.h"
#include "core/tsDataOverview.h"
#include "forms/uApplicationStyle.h"
#include "support/TestSupport.h"
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

double Luminance(const QColor& c)
{
    // WCAG 2.1 relative luminance of an sRGB colour.
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

TEST(DataOverviewNoteLook, DarkLookFromTheSettingsGivesADarkNote)
{
    struct TLookBack {
        ~TLookBack() { TCvnApplicationStyle::TrySetStyle(TCvnApplicationStyle::StartupStyleName); }
    } lookBack;
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    {
        QFile ini(folder.Path() + "/application.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[APP_STYLE]\nSTYLE=Windows10 SlateGray\n");
    }
    TCorvanaSession session = StartCorvana(folder.Path());
    ASSERT_TRUE(session.mainWindow);
    session.mainWindow->resize(1264, 808);
    session.mainWindow->show();
    session.mainWindow->ShowCoreTab(TfrmCore::ctDataOverview);
    QApplication::processEvents();
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100) << "the dark look in force";
    QPlainTextEdit* note = session.mainWindow->CoreForm()->DataOverview()->mmoAssemblingNote;
    const QImage picture = session.mainWindow->grab().toImage();
    const QPoint inside = note->mapTo(session.mainWindow.get(), QPoint(note->width() - 12, note->height() - 8));
    const QColor back(picture.pixel(inside));
    const QColor text = note->palette().color(QPalette::Active, QPalette::Text);
    EXPECT_LT(back.lightness(), 128) << back.name().toStdString();
    const double lb = Luminance(back), lt = Luminance(text);
    EXPECT_GE((std::max(lb, lt) + 0.05) / (std::min(lb, lt) + 0.05), 4.5)
        << back.name().toStdString() << " / " << text.name().toStdString();
}

} // namespace
