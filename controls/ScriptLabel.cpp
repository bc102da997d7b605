#include "controls/ScriptLabel.h"
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

TScriptLabel::TScriptLabel(const QString& markup, QWidget* parent) : QLabel(parent)
{
    // Plain text: QLabel itself never lays the markup out, this class draws it.
    setTextFormat(Qt::PlainText);
    setText(markup);
    setAccessibleName(PlainText(markup));
}

QVector<TScriptLabel::TRun> TScriptLabel::Runs(const QString& markup)
{
    static const struct {
        QLatin1StringView tag;
        TPlace place;
        bool opens;
    } tags[] = {{QLatin1StringView("<sub>"), TPlace::Sub, true},
                {QLatin1StringView("</sub>"), TPlace::Sub, false},
                {QLatin1StringView("<sup>"), TPlace::Sup, true},
                {QLatin1StringView("</sup>"), TPlace::Sup, false}};
    QVector<TRun> runs;
    TPlace place = TPlace::Base;
    QString text;
    auto flush = [&] {
        if (!text.isEmpty())
            runs.append({text, place});
        text.clear();
    };
    for (qsizetype i = 0; i < markup.size();) {
        bool isTag = false;
        for (const auto& t : tags) {
            if (!QStringView(markup).sliced(i).startsWith(t.tag, Qt::CaseInsensitive))
                continue;
            isTag = true;
            i += t.tag.size();
            if (t.opens) {
                flush();
                place = t.place;
            } else if (place == t.place) {
                flush();
                place = TPlace::Base;
            }
            break;
        }
        if (!isTag)
            text += markup[i++];
    }
    flush();
    return runs;
}

QString TScriptLabel::PlainText(const QString& markup)
{
    QString plain;
    for (const TRun& run : Runs(markup))
        plain += run.text;
    return plain;
}

QFont TScriptLabel::ScriptFont() const
{
    // Two thirds of the caption's size, as rich text sets its scripts; a font given in pixels stays in pixels.
    QFont script = font();
    if (script.pointSizeF() > 0)
        script.setPointSizeF(script.pointSizeF() * 2 / 3);
    else
        script.setPixelSize(std::max(1, script.pixelSize() * 2 / 3));
    return script;
}

const TScriptLabel::TLayout& TScriptLabel::Layout() const
{
    if (FLaidOut && FLaidOutText == text())
        return FLayout;
    const QFontMetrics base(font());
    const QFontMetrics script(ScriptFont());
    TLayout layout;
    layout.runs = Runs(text());
    layout.subDrop = base.ascent() / 4;
    layout.supRise = base.ascent() - script.ascent() + base.ascent() / 6;
    layout.ascent = base.ascent();
    layout.descent = base.descent();
    for (const TRun& run : layout.runs) {
        layout.x.append(layout.width);
        if (run.place == TPlace::Base) {
            layout.width += base.horizontalAdvance(run.text);
            continue;
        }
        layout.width += script.horizontalAdvance(run.text);
        if (run.place == TPlace::Sub)
            layout.descent = std::max(layout.descent, layout.subDrop + script.descent());
        else
            layout.ascent = std::max(layout.ascent, layout.supRise + script.ascent());
    }
    FLayout = layout;
    FLaidOutText = text();
    FLaidOut = true;
    return FLayout;
}

QSize TScriptLabel::sizeHint() const
{
    const TLayout& layout = Layout();
    const QMargins margins = contentsMargins();
    return QSize(layout.width + 2 * margin() + margins.left() + margins.right(),
                 layout.ascent + layout.descent + 2 * margin() + margins.top() + margins.bottom());
}

QSize TScriptLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TScriptLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const TLayout& layout = Layout();
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int left = room.left();
    if (align & Qt::AlignRight)
        left = room.right() + 1 - layout.width;
    else if (align & Qt::AlignHCenter)
        left = room.left() + (room.width() - layout.width) / 2;
    const int height = layout.ascent + layout.descent;
    int top = room.top();
    if (align & Qt::AlignBottom)
        top = room.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        top = room.top() + (room.height() - height) / 2;
    const int baseline = top + layout.ascent;

    QStyleOption option;
    option.initFrom(this);
    painter.setPen(option.palette.color(foregroundRole()));
    const QFont script = ScriptFont();
    for (qsizetype i = 0; i < layout.runs.size(); ++i) {
        const TRun& run = layout.runs[i];
        int y = baseline;
        if (run.place == TPlace::Sub)
            y += layout.subDrop;
        else if (run.place == TPlace::Sup)
            y -= layout.supRise;
        painter.setFont(run.place == TPlace::Base ? font() : script);
        painter.drawText(QPoint(left + layout.x[i], y), run.text);
    }
}

void TScriptLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FLaidOut = false;
        updateGeometry();
    }
    QLabel::changeEvent(event);
}
