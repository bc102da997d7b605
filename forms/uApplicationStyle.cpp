#include "forms/uApplicationStyle.h"
#include "compute/CvnError.h"
#include "controls/BusyCursor.h"
#include "data/CvnQuery.h"
#include "forms/CvnLookStyle.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPalette>
#include <QPointer>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <optional>

namespace {

// One look: the Qt style it is drawn with, its colours and the button and frame rules the palette cannot say.
// The rules never touch input fields, so that the validation colours set on a field's palette show under every
// look.
struct TLook {
    const char* name;
    const char* baseStyle;
    bool nativePalette;
    QPalette palette;
    std::optional<TLookRules> rules; // none: the base style as it is
};

struct TColours {
    const char* window;
    const char* windowText;
    const char* base;
    const char* alternateBase;
    const char* text;
    const char* button;
    const char* buttonText;
    const char* highlight;
    const char* highlightedText;
    const char* toolTipBase;
    const char* toolTipText;
    const char* disabledText;
    const char* link;
    const char* light;
    const char* mid;
    const char* dark;
};

QPalette MakePalette(const TColours& c)
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(c.window));
    p.setColor(QPalette::WindowText, QColor(c.windowText));
    p.setColor(QPalette::Base, QColor(c.base));
    p.setColor(QPalette::AlternateBase, QColor(c.alternateBase));
    p.setColor(QPalette::Text, QColor(c.text));
    p.setColor(QPalette::Button, QColor(c.button));
    p.setColor(QPalette::ButtonText, QColor(c.buttonText));
    p.setColor(QPalette::Highlight, QColor(c.highlight));
    p.setColor(QPalette::HighlightedText, QColor(c.highlightedText));
    p.setColor(QPalette::ToolTipBase, QColor(c.toolTipBase));
    p.setColor(QPalette::ToolTipText, QColor(c.toolTipText));
    p.setColor(QPalette::Link, QColor(c.link));
    p.setColor(QPalette::LinkVisited, QColor(c.link));
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(c.disabledText));
    p.setColor(QPalette::Light, QColor(c.light));
    p.setColor(QPalette::Midlight, QColor(c.light));
    p.setColor(QPalette::Mid, QColor(c.mid));
    p.setColor(QPalette::Dark, QColor(c.dark));
    p.setColor(QPalette::Shadow, QColor(c.dark).darker(150));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(c.disabledText));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(c.mid));
    return p;
}

// Button and frame colours of a look of our own; the tool tips follow the palette.
TLookRules Rules(const QBrush& buttonFace, const char* buttonBorder, const QBrush& hover, const QBrush& pressed,
                 const char* groupBorder, int radius)
{
    return TLookRules{buttonFace, QColor(buttonBorder), hover, pressed, QColor(groupBorder), radius};
}

QBrush Colour(const char* name)
{
    return QBrush(QColor(name));
}

// A top-to-bottom gradient over the shape it fills: (position, colour) stops.
QBrush VerticalGradient(std::initializer_list<std::pair<qreal, const char*>> stops)
{
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (const auto& [position, colour] : stops)
        g.setColorAt(position, QColor(colour));
    return QBrush(g);
}

const QVector<TLook>& Looks()
{
    static const QVector<TLook> looks = [] {
        QVector<TLook> v;
        v.append({"Windows", "Windows", true, QPalette(), std::nullopt});

        // Silver surfaces with glassy, two-tone buttons.
        const TColours glossy{"#e9edf2", "#1b2530", "#ffffff", "#f3f6f9", "#1b2530", "#dde4ec", "#1b2530",
                              "#2f7fd1", "#ffffff", "#fffbe6", "#1b2530", "#8a96a3", "#1f5fae",
                              "#ffffff", "#b4bfcb", "#7d8a98"};
        v.append(
            {"Glossy", "Fusion", false, MakePalette(glossy),
             Rules(VerticalGradient({{0, "#ffffff"}, {0.48, "#eef2f6"}, {0.52, "#dbe3ec"}, {1, "#cdd7e2"}}), "#8e9aa8",
                   VerticalGradient({{0, "#ffffff"}, {0.48, "#e8f2fd"}, {0.52, "#cfe3fa"}, {1, "#bcd6f5"}}),
                   VerticalGradient({{0, "#c3d3e6"}, {1, "#e3ebf5"}}), "#aeb9c6", 5)});

        // Deep sapphire blue with light text.
        // Disabled text and the disabled fields' colour (tool-tip background) keep a readable contrast.
        const TColours sapphire{"#1f2c46", "#e4ebfa", "#16213a", "#1c2943", "#e4ebfa", "#2b3d61", "#e4ebfa",
                                "#3f86ff", "#ffffff", "#2c3e5f", "#f2f6ff", "#a7b4cf", "#9cc3ff",
                                "#3b5280", "#2a3b5c", "#0f1828"};
        v.append({"Sapphire Kamri", "Fusion", false, MakePalette(sapphire),
                  Rules(Colour("#2b3d61"), "#4d6c9e", Colour("#36507e"), Colour("#1f2e4c"), "#6482b8", 4)});

        // Flat light grey surfaces with the familiar blue accent.
        const TColours light{"#f0f0f0", "#000000", "#ffffff", "#f7f7f7", "#000000", "#e1e1e1", "#000000",
                             "#0078d7", "#ffffff", "#ffffe1", "#000000", "#a0a0a0", "#0066cc",
                             "#ffffff", "#c0c0c0", "#8c8c8c"};
        v.append({"Windows10", "Fusion", false, MakePalette(light),
                  Rules(Colour("#e1e1e1"), "#adadad", Colour("#e5f1fb"), Colour("#cce4f7"), "#d0d0d0", 0)});

        // Light blue surfaces, navy text, blue accents: the program's start-up look.
        const TColours blue{"#dfe8f3", "#10243d", "#ffffff", "#eef3fa", "#10243d", "#cddcee", "#10243d",
                            "#1e6fc8", "#ffffff", "#fff9e0", "#10243d", "#8595a8", "#1456a0",
                            "#f4f8fd", "#a9bcd3", "#6f86a3"};
        v.append({"Windows10 Blue", "Fusion", false, MakePalette(blue),
                  Rules(Colour("#d3e2f3"), "#7f9fc7", Colour("#e6f0fc"), Colour("#b9d1ee"), "#9fb7d5", 0)});

        // Dark slate grey with light text.
        const TColours slate{"#3b434c", "#e8eaed", "#2c3239", "#343b43", "#e8eaed", "#4a545e", "#e8eaed",
                             "#5b9bd5", "#ffffff", "#474f58", "#f3f4f6", "#b8c0c8", "#8cc4ff",
                             "#5c6772", "#4a545e", "#22272d"};
        v.append({"Windows10 SlateGray", "Fusion", false, MakePalette(slate),
                  Rules(Colour("#4a545e"), "#6b7682", Colour("#56626e"), Colour("#3a424a"), "#8a96a3", 0)});
        return v;
    }();
    return looks;
}

// Colours a control took from the look (a field marked valid wears the field colour, a disabled field the
// tool-tip background, a note field the window's, a valid check box the button face, a hosted form its panel's
// background) follow a switch to the new look's. Colours of any other meaning, such as a failed field's red, stay.
void CarryLookColours(const QPalette& before, const QPalette& after)
{
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> marks[] = {{QPalette::Base, QPalette::Base},
                                                                         {QPalette::Base, QPalette::ToolTipBase},
                                                                         {QPalette::Base, QPalette::Window},
                                                                         {QPalette::Window, QPalette::Base},
                                                                         {QPalette::Window, QPalette::ToolTipBase},
                                                                         {QPalette::Window, QPalette::Button},
                                                                         {QPalette::Window, QPalette::Window}};
    for (QWidget* w : QApplication::allWidgets()) {
        QPalette p = w->palette();
        bool changed = false;
        bool baseDone = false;
        bool windowDone = false;
        for (const auto& [own, lookRole] : marks) {
            bool& done = own == QPalette::Base ? baseDone : windowDone;
            const QColor old = before.color(QPalette::Active, lookRole);
            const QColor now = after.color(QPalette::Active, lookRole);
            if (!done && old != now && p.isBrushSet(QPalette::Active, own) && p.color(QPalette::Active, own) == old) {
                p.setColor(own, now);
                changed = true;
                done = true; // one meaning per colour
            }
        }
        // A widget with a palette of its own keeps every colour it had from the old look (text, frames, the
        // disabled text): those that are still the old look's follow to the new one, so that a field coloured
        // in a light look does not keep its dark text on a dark background.
        if (w->testAttribute(Qt::WA_SetPalette)) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto r = QPalette::ColorRole(role);
                if (r == QPalette::Base || r == QPalette::Window || r == QPalette::NoRole)
                    continue;
                for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    const QColor old = before.color(g, r);
                    const QColor now = after.color(g, r);
                    if (old != now && p.color(g, r) == old) {
                        p.setColor(g, r, now);
                        changed = true;
                    }
                }
            }
        }
        if (changed)
            w->setPalette(p);
    }
}

const TLook* FindLook(const QString& name)
{
    for (const TLook& look : Looks())
        if (name == QLatin1String(look.name))
            return &look;
    return nullptr;
}

// Until a style is switched the program wears the platform's native look.
QString& ActiveName()
{
    static QString name = QString::fromLatin1(TCvnApplicationStyle::NativeStyleName);
    return name;
}

QString SettingsKey()
{
    return QString::fromLatin1(TCvnApplicationStyle::IniSection) + "/" + TCvnApplicationStyle::IniKey;
}

} // namespace

QStringList TCvnApplicationStyle::StyleNames()
{
    QStringList names;
    for (const TLook& look : Looks())
        names << QString::fromLatin1(look.name);
    return names;
}

bool TCvnApplicationStyle::TrySetStyle(const QString& name)
{
    const TLook* look = FindLook(name);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!look || !app)
        return false;
    QStyle* style = QStyleFactory::create(QString::fromLatin1(look->baseStyle));
    if (!style)
        return false;
    if (look->rules)
        style = new TCvnLookStyle(style, *look->rules);
    else
        style = new TCompactTabsStyle(style);
    const QPalette before = QApplication::palette();
    QApplication::setStyle(style);
    QApplication::setPalette(look->nativePalette ? style->standardPalette() : look->palette);
    CarryLookColours(before, QApplication::palette());
    ActiveName() = name;
    return true;
}

QString TCvnApplicationStyle::ActiveStyleName() { return ActiveName(); }

QString TCvnApplicationStyle::StyleAlias(const QString& styleName)
{
    if (styleName == "Windows10 Blue")
        return "Blue";
    if (styleName == "Windows10")
        return "Light";
    if (styleName == "Windows10 SlateGray")
        return "Dark";
    return styleName;
}

QStyle* TCvnApplicationStyle::NativeStyle()
{
    static QPointer<QStyle> native;
    if (!native && QCoreApplication::instance()) {
        native = QStyleFactory::create(QString::fromLatin1(NativeStyleName));
        if (native)
            native->setParent(QCoreApplication::instance());
    }
    return native;
}

TCvnApplicationStyle::TCvnApplicationStyle(const QString& APathtoIniFile) : FPathToIniFile(APathtoIniFile)
{
    BuildStyleTable();
    ApplySavedStyle();
}

TCvnApplicationStyle::~TCvnApplicationStyle() = default;

void TCvnApplicationStyle::BuildStyleTable()
{
    FAppStyleArray.clear();
    const QStringList names = StyleNames();
    for (int i = 0; i < names.size(); ++i)
        FAppStyleArray.append(TStyleType{i, names[i], StyleAlias(names[i])});
}

void TCvnApplicationStyle::SetAsideDamagedFile()
{
    // The settings cannot read such a file and would never write it again: it is kept under another name for
    // a look at it, and the program starts a fresh one.
    const QString aside = FPathToIniFile + DamagedSuffix;
    QFile::remove(aside);
    if (!QFile::rename(FPathToIniFile, aside))
        QFile::remove(FPathToIniFile);
    ShowMessageDialog(nullptr,
                      QStringLiteral("The settings file %1 was damaged. It is kept as %2 and a new one is written.")
                          .arg(QDir::toNativeSeparators(FPathToIniFile), QDir::toNativeSeparators(aside)),
                      QStringLiteral("Warning"), 0x30);
}

void TCvnApplicationStyle::WriteStyleName(const QString& name)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSettings::Status status = QSettings::NoError;
        {
            QSettings ini(FPathToIniFile, QSettings::IniFormat);
            ini.setValue(SettingsKey(), name);
            ini.sync();
            status = ini.status();
        }
        if (status == QSettings::NoError)
            return;
        if (status != QSettings::FormatError || attempt > 0)
            break;
        SetAsideDamagedFile(); // damaged since it was read, then write the fresh file
    }
    throw ECvnError(QString("Unable to write to %1").arg(FPathToIniFile));
}

void TCvnApplicationStyle::ApplySavedStyle()
{
    if (FPathToIniFile.isEmpty())
        return;
    if (QSettings(FPathToIniFile, QSettings::IniFormat).status() == QSettings::FormatError) {
        SetAsideDamagedFile();
        try {
            WriteStyleName(QString()); // the fresh file: the start-up style stays
        } catch (const ECvnError&) {
            // reported at the first change of look, when writing is asked for
        }
        return;
    }
    QSettings ini(FPathToIniFile, QSettings::IniFormat);
    const QString name = ini.value(SettingsKey()).toString();
    if (!name.isEmpty() && !TrySetStyle(name)) {
        // A name this program cannot apply is dropped, so that the next start does not stumble over it again.
        ini.remove(SettingsKey());
        ini.sync();
    }
}

void TCvnApplicationStyle::ShowApplicationStylesInComboBox(QComboBox* AComboBox) const
{
    if (!AComboBox)
        return;
    const QSignalBlocker blocker(AComboBox);
    AComboBox->clear();
    int activeId = -1;
    for (const TStyleType& style : FAppStyleArray) {
        AComboBox->addItem(style.StyleComboAlias, style.Id);
        if (style.StyleName == ActiveStyleName())
            activeId = style.Id;
    }
    AComboBox->setCurrentIndex(-1);
    SortStrings(AComboBox);
    if (activeId >= 0)
        SelectItemByObject(AComboBox, activeId);
}

void TCvnApplicationStyle::ApplyStyleAndSaveIniFile(qint64 AStyleId)
{
    const TBusyCursor busy;
    QString name;
    if (AStyleId >= 0) {
        for (const TStyleType& style : FAppStyleArray) {
            if (style.Id == AStyleId) {
                name = style.StyleName;
                break;
            }
        }
    }
    if (!name.isEmpty())
        TrySetStyle(name); // a style that cannot be applied leaves the current one; its name is still stored
    if (FPathToIniFile.isEmpty())
        throw ECvnError(QString("Unable to write to %1").arg(FPathToIniFile));
    WriteStyleName(name);
}
