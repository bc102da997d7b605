#include "controls/QelCheckBox.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {
enum class TShape { None, Hook, Cross, Enquiry };
enum class TLook { Standard, Plain, Shadowed };

struct TPicture {
    TShape shape;
    TLook look;
    QColor color;
};

const QColor pictureBlue(0, 0, 235);
const QColor pictureGreen(0, 150, 0);
const QColor pictureRed(220, 0, 0);
const QColor pictureBlack(0, 0, 0);
const QColor pictureShadow(150, 150, 150);
const QColor pictureDisabled(128, 128, 128);

TPicture PictureOf(TImageType image)
{
    switch (image) {
    case TImageType::itNone: return {TShape::None, TLook::Standard, QColor()};
    case TImageType::itHookStandartBlue: return {TShape::Hook, TLook::Standard, pictureBlue};
    case TImageType::itHookStandartGreen: return {TShape::Hook, TLook::Standard, pictureGreen};
    case TImageType::itHookStandartRed: return {TShape::Hook, TLook::Standard, pictureRed};
    case TImageType::itHookBlue: return {TShape::Hook, TLook::Plain, pictureBlue};
    case TImageType::itHookGreen: return {TShape::Hook, TLook::Plain, pictureGreen};
    case TImageType::itHookRed: return {TShape::Hook, TLook::Plain, pictureRed};
    case TImageType::itHookWithShadowBlue: return {TShape::Hook, TLook::Shadowed, pictureBlue};
    case TImageType::itHookWithShadowGreen: return {TShape::Hook, TLook::Shadowed, pictureGreen};
    case TImageType::itHookWithShadowRed: return {TShape::Hook, TLook::Shadowed, pictureRed};
    case TImageType::itCrossStandartBlue: return {TShape::Cross, TLook::Standard, pictureBlue};
    case TImageType::itCrossStandartGreen: return {TShape::Cross, TLook::Standard, pictureGreen};
    case TImageType::itCrossStandartRed: return {TShape::Cross, TLook::Standard, pictureRed};
    case TImageType::itCrossBlue: return {TShape::Cross, TLook::Plain, pictureBlue};
    case TImageType::itCrossGreen: return {TShape::Cross, TLook::Plain, pictureGreen};
    case TImageType::itCrossRed: return {TShape::Cross, TLook::Plain, pictureRed};
    case TImageType::itCrossWithShadowBlue: return {TShape::Cross, TLook::Shadowed, pictureBlue};
    case TImageType::itCrossWithShadowGreen: return {TShape::Cross, TLook::Shadowed, pictureGreen};
    case TImageType::itCrossWithShadowRed: return {TShape::Cross, TLook::Shadowed, pictureRed};
    case TImageType::itEnquiryCharacterStandart: return {TShape::Enquiry, TLook::Standard, pictureBlack};
    case TImageType::itEnquiryCharacter: return {TShape::Enquiry, TLook::Plain, pictureBlue};
    case TImageType::itEnquiryCharacterWithShadow: return {TShape::Enquiry, TLook::Shadowed, pictureBlue};
    }
    return {TShape::None, TLook::Standard, QColor()};
}

// The stroke of a picture in the unit square, scaled into area; the question mark's dot is returned apart
// because it is filled, not stroked.
QPainterPath PicturePath(TShape shape, const QRectF& a, QRectF* dot)
{
    auto at = [&a](qreal fx, qreal fy) { return QPointF(a.left() + fx * a.width(), a.top() + fy * a.height()); };
    QPainterPath path;
    switch (shape) {
    case TShape::Hook:
        path.moveTo(at(0.10, 0.52));
        path.lineTo(at(0.40, 0.82));
        path.lineTo(at(0.90, 0.16));
        break;
    case TShape::Cross:
        path.moveTo(at(0.16, 0.16));
        path.lineTo(at(0.84, 0.84));
        path.moveTo(at(0.84, 0.16));
        path.lineTo(at(0.16, 0.84));
        break;
    case TShape::Enquiry: {
        const QRectF bow(at(0.26, 0.06), at(0.74, 0.50));
        path.arcMoveTo(bow, 165);
        path.arcTo(bow, 165, -255);
        path.lineTo(at(0.50, 0.60));
        if (dot != nullptr) {
            const qreal r = 0.08 * a.width();
            const QPointF c = at(0.50, 0.88);
            *dot = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
        }
        break;
    }
    case TShape::None:
        break;
    }
    return path;
}
} // namespace

TQelCheckBox::TQelCheckBox(QWidget* parent) : QWidget(parent), FHotTrackFont(font())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    SetShowHandCursor(true);
    resize(97, 19);
}

void TQelCheckBox::SetState(Qt::CheckState state)
{
    if (state == FState)
        return;
    FState = state;
    update();
    emit OnCheckChange();
}

QChar TQelCheckBox::AsChar() const
{
    switch (FState) {
    case Qt::Checked: return 'Y';
    case Qt::Unchecked: return 'N';
    default: return 'G';
    }
}

void TQelCheckBox::SetAsChar(QChar c)
{
    if (c == 'N')
        SetState(Qt::Unchecked);
    else if (c == 'Y')
        SetState(Qt::Checked);
    else
        SetState(Qt::PartiallyChecked);
}

void TQelCheckBox::SetCaption(const QString& caption)
{
    FCaption = caption;
    setAccessibleName(caption);
    update();
}

void TQelCheckBox::SetShowHandCursor(bool show)
{
    FShowHandCursor = show;
    if (show)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

Qt::CheckState TQelCheckBox::NextState() const
{
    if (FAllowGrayed) {
        switch (FState) {
        case Qt::Unchecked: return Qt::Checked;
        case Qt::Checked: return Qt::PartiallyChecked;
        default: return Qt::Unchecked;
        }
    }
    return FState == Qt::Checked ? Qt::Unchecked : Qt::Checked;
}

QRect TQelCheckBox::BoxRect() const
{
    const int top = (height() - BoxSize) / 2;
    const int left = FAlignment == TQelCheckBoxAlignment::tcbaRightJustify ? 2 : width() - 2 - BoxSize;
    return QRect(left, top, BoxSize, BoxSize);
}

QRect TQelCheckBox::CaptionRect() const
{
    QRect r = rect();
    if (FStyle != TMargine::bmNone)
        r.adjust(1, 1, -1, -1);
    const int reserved = BoxSize + 6;
    if (FAlignment == TQelCheckBoxAlignment::tcbaRightJustify)
        r.setLeft(r.left() + reserved);
    else
        r.setRight(r.right() - reserved);
    return r;
}

int TQelCheckBox::CaptionFlags() const
{
    switch (FTextAdjust) {
    case TQelAdjust::taWordBreakLeft: return Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft;
    case TQelAdjust::taWordBreakRight: return Qt::TextWordWrap | Qt::AlignTop | Qt::AlignRight;
    case TQelAdjust::taWordBreakCenter: return Qt::TextWordWrap | Qt::AlignTop | Qt::AlignHCenter;
    case TQelAdjust::taTopLeft: return Qt::AlignTop | Qt::AlignLeft;
    case TQelAdjust::taTopCenter: return Qt::AlignTop | Qt::AlignHCenter;
    case TQelAdjust::taTopRight: return Qt::AlignTop | Qt::AlignRight;
    case TQelAdjust::taCenterLeft: return Qt::AlignVCenter | Qt::AlignLeft;
    case TQelAdjust::taCenter: return Qt::AlignVCenter | Qt::AlignHCenter;
    case TQelAdjust::taCenterRight: return Qt::AlignVCenter | Qt::AlignRight;
    case TQelAdjust::taBottomLeft: return Qt::AlignBottom | Qt::AlignLeft;
    case TQelAdjust::taBottomCenter: return Qt::AlignBottom | Qt::AlignHCenter;
    case TQelAdjust::taBottomRight: return Qt::AlignBottom | Qt::AlignRight;
    }
    return Qt::AlignVCenter | Qt::AlignLeft;
}

void TQelCheckBox::DrawStatePicture(QPainter& painter, const QRectF& area, TImageType image, bool enabled)
{
    const TPicture picture = PictureOf(image);
    if (picture.shape == TShape::None)
        return;
    QRectF dot;
    const QPainterPath path = PicturePath(picture.shape, area, &dot);
    const qreal width = (picture.look == TLook::Standard ? 1.5 : 2.5) * area.width() / 12.0;
    const QColor color = enabled ? picture.color : pictureDisabled;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    auto stroke = [&](const QPointF& offset, const QColor& c) {
        painter.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path.translated(offset));
        if (!dot.isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
            painter.drawEllipse(dot.translated(offset));
        }
    };
    if (picture.look == TLook::Shadowed && enabled)
        stroke(QPointF(1.0, 1.0), pictureShadow);
    stroke(QPointF(0.0, 0.0), color);
    painter.restore();
}

void TQelCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    if (!FTransparent) {
        p.fillRect(rect(), pal.color(backgroundRole()));
        QStyleOption option; // lets a style sheet's background show as well
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    }

    switch (FStyle) {
    case TMargine::bmLowered: qDrawShadePanel(&p, rect(), pal, true, 1); break;
    case TMargine::bmRaised: qDrawShadePanel(&p, rect(), pal, false, 1); break;
    case TMargine::bmSimple:
        p.setPen(FColorSipleMargine);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    case TMargine::bmNone: break;
    }

    // The box: white when it can be clicked, button face while the mouse holds it, window grey when disabled.
    const QRect box = BoxRect();
    const QColor fill = !isEnabled() ? pal.color(QPalette::Disabled, QPalette::Window)
                        : FPressed   ? pal.color(QPalette::Active, QPalette::Button).darker(115)
                                     : QColor(Qt::white);
    if (FFlat) {
        p.fillRect(box, fill);
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        const QBrush brush(fill);
        qDrawWinPanel(&p, box, pal, true, &brush);
    }
    const TImageType image = FState == Qt::Checked     ? FStateChecked
                             : FState == Qt::Unchecked ? FStateUnChecked
                                                       : FStateGrayed;
    DrawStatePicture(p, QRectF(box.adjusted(2, 2, -2, -2)), image, isEnabled());

    const QRect caption = CaptionRect();
    const int flags = CaptionFlags();
    const bool hot = FHotTrack && FMouseInside && isEnabled();
    p.setFont(hot ? FHotTrackFont : font());
    const bool darkBackground = pal.color(QPalette::Window).lightness() < 128;
    if (!isEnabled() && !darkBackground) {
        // Embossed: a light copy one pixel down and right, the shadow colour on top.
        p.setPen(pal.color(QPalette::Light));
        p.drawText(caption.translated(1, 1), flags, FCaption);
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(caption, flags, FCaption);
    } else if (!isEnabled()) {
        // On a dark look the shadow colour would vanish in the background: the look's disabled text instead.
        p.setPen(pal.color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(caption, flags, FCaption);
    } else {
        p.setPen(hot ? FHotTrackColor : pal.color(QPalette::WindowText));
        p.drawText(caption, flags, FCaption);
    }

    if (hasFocus() && FShowFocused) {
        QRect around = FCaption.isEmpty() ? caption : p.boundingRect(caption, flags, FCaption);
        around = around.adjusted(-1, -1, 1, 1).intersected(rect().adjusted(0, 0, -1, -1));
        p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(around.adjusted(0, 0, -1, -1));
    }
}

void TQelCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        setFocus(Qt::MouseFocusReason);
        SetState(NextState());
        FPressed = true;
        update();
    }
    event->accept(); // keep the mouse so that the release comes here
}

void TQelCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && FPressed) {
        FPressed = false;
        update();
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
    event->accept();
}

void TQelCheckBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat() && isEnabled())
            SetState(NextState());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQelCheckBox::enterEvent(QEnterEvent* event)
{
    FMouseInside = true;
    update();
    emit MouseEnter();
    QWidget::enterEvent(event);
}

void TQelCheckBox::leaveEvent(QEvent* event)
{
    FMouseInside = false;
    update();
    emit MouseExit();
    QWidget::leaveEvent(event);
}

void TQelCheckBox::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TQelCheckBox::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TQelCheckBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
