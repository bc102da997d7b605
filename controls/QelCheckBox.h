/*
 * Declares a widget that keeps one of three Qt check states and paints itself from settings held
 * in private fields. The inline appearance setters store a value and call update(), so the new
 * look arrives with a later paintEvent and no signal is sent. The state has its own route:
 * SetChecked goes through SetState, which is where a change is announced, and Checked is a
 * two-valued view of the same field. Mouse, key, focus and hover events arrive through the
 * protected overrides.
 */
#pragma once
// A self-drawn check box: a 16 x 16 box with a picture for each state, an optional grey third state, a
// caption placed by TextAdjust, an optional frame, hot tracking and a state-change signal.
#include <QColor>
#include <QFont>
#include <QWidget>

// A forward declaration is enough because the class only takes a reference to the painter; a
// source file that draws needs the full header.
class QPainter;

// One list of pictures serves all three states, so any picture can be given to any state. A new
// box shows itHookGreen when checked, itNone when unchecked and itEnquiryCharacter when grayed.
enum class TImageType {
    itNone,
    itHookStandartBlue,
    itHookStandartGreen,
    itHookStandartRed,
    itHookBlue,
    itHookGreen,
    itHookRed,
    itHookWithShadowBlue,
    itHookWithShadowGreen,
    itHookWithShadowRed,
    itCrossStandartBlue,
    itCrossStandartGreen,
    itCrossStandartRed,
    itCrossBlue,
    itCrossGreen,
    itCrossRed,
    itCrossWithShadowBlue,
    itCrossWithShadowGreen,
    itCrossWithShadowRed,
    itEnquiryCharacterStandart,
    itEnquiryCharacter,
    itEnquiryCharacterWithShadow
};

enum class TQelCheckBoxAlignment { tcbaRightJustify, tcbaLeftJustify };

// Three word-break values that differ in horizontal placement, followed by nine positions that
// combine top, center or bottom with left, center or right.
enum class TQelAdjust {
    taWordBreakLeft,
    taWordBreakRight,
    taWordBreakCenter,
    taTopLeft,
    taTopCenter,
    taTopRight,
    taCenterLeft,
    taCenter,
    taCenterRight,
    taBottomLeft,
    taBottomCenter,
    taBottomRight
};

enum class TMargine { bmNone, bmLowered, bmRaised, bmSimple };

// The Q_PROPERTY lines make these settings reachable by name through QObject::property and
// setProperty; writing Checked that way still ends in SetState.
class TQelCheckBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    // Side of the box in pixels. The 12 x 12 picture area of a standard box leaves 4 of the 16
    // pixels in each direction for its edge.
    static constexpr int BoxSize = 16;

    explicit TQelCheckBox(QWidget* parent = nullptr);

    Qt::CheckState State() const { return FState; } // Unchecked, Checked, PartiallyChecked = grayed
    void SetState(Qt::CheckState state);            // a different state repaints and emits OnCheckChange
    // False for a grayed box as well as for an unchecked one; State tells the two apart.
    bool Checked() const { return FState == Qt::Checked; }
    // Can only ask for Checked or Unchecked, so SetChecked(Checked()) on a grayed box asks for
    // Unchecked and loses the third state.
    void SetChecked(bool checked) { SetState(checked ? Qt::Checked : Qt::Unchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    // Stores the permission and nothing else: a box that is already grayed keeps its state, and
    // there is no repaint or signal.
    void SetAllowGrayed(bool allow) { FAllowGrayed = allow; }
    // 'N' unchecked, 'Y' checked, 'G' grayed; writing any character other than 'N' or 'Y' grays the box.
    QChar AsChar() const;
    void SetAsChar(QChar c);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    TImageType StateChecked() const { return FStateChecked; }
    // update() only schedules painting, so several setters called in a row normally end in a
    // single repaint.
    void SetStateChecked(TImageType image) { FStateChecked = image; update(); }
    TImageType StateUnChecked() const { return FStateUnChecked; }
    void SetStateUnChecked(TImageType image) { FStateUnChecked = image; update(); }
    TImageType StateGrayed() const { return FStateGrayed; }
    void SetStateGrayed(TImageType image) { FStateGrayed = image; update(); }

    TQelCheckBoxAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TQelCheckBoxAlignment alignment) { FAlignment = alignment; update(); }
    TQelAdjust TextAdjust() const { return FTextAdjust; }
    void SetTextAdjust(TQelAdjust adjust) { FTextAdjust = adjust; update(); }
    TMargine Style() const { return FStyle; }
    void SetStyle(TMargine style) { FStyle = style; update(); }
    QColor ColorSipleMargine() const { return FColorSipleMargine; }
    void SetColorSipleMargine(const QColor& color) { FColorSipleMargine = color; update(); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool flat) { FFlat = flat; update(); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; update(); }
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool hotTrack) { FHotTrack = hotTrack; update(); }
    QFont HotTrackFont() const { return FHotTrackFont; }
    void SetHotTrackFont(const QFont& font) { FHotTrackFont = font; update(); }
    QColor HotTrackColor() const { return FHotTrackColor; }
    void SetHotTrackColor(const QColor& color) { FHotTrackColor = color; update(); }
    bool ShowHandCursor() const { return FShowHandCursor; }
    void SetShowHandCursor(bool show);
    bool ShowFocused() const { return FShowFocused; }
    void SetShowFocused(bool show) { FShowFocused = show; update(); }

    bool MouseInside() const { return FMouseInside; }
    QRect BoxRect() const;     // the 16 x 16 box
    QRect CaptionRect() const; // the area left for the caption

    // Draws the picture of a state into the inside of a box (12 x 12 for the standard box).
    static void DrawStatePicture(QPainter& painter, const QRectF& area, TImageType image, bool enabled);

    // Fixed, whatever the caption or font: a layout isn't told that a long caption needs more than
    // 97 pixels. The height leaves 3 pixels beyond the 16 of the box.
    QSize sizeHint() const override { return QSize(97, 19); }

signals:
    void OnCheckChange(); // the state changed
    void MouseEnter();
    void MouseExit();
    void clicked();     // a left click released over the control (not the keyboard toggle)

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Returns a state without storing it, since the method is const; the caller has to hand the
    // result to SetState.
    Qt::CheckState NextState() const;
    int CaptionFlags() const;

    // Change it through SetState, because a direct write would skip both the repaint and
    // OnCheckChange.
    Qt::CheckState FState = Qt::Unchecked;
    bool FAllowGrayed = false;
    QString FCaption;
    TImageType FStateChecked = TImageType::itHookGreen;
    TImageType FStateUnChecked = TImageType::itNone;
    TImageType FStateGrayed = TImageType::itEnquiryCharacter;
    TQelCheckBoxAlignment FAlignment = TQelCheckBoxAlignment::tcbaRightJustify;
    TQelAdjust FTextAdjust = TQelAdjust::taCenterLeft;
    TMargine FStyle = TMargine::bmNone;
    QColor FColorSipleMargine = Qt::blue;
    bool FFlat = false;
    bool FTransparent = false;
    bool FHotTrack = true;
    // Starts as a default-constructed QFont, which is the application's default font and not the
    // font set on this widget.
    QFont FHotTrackFont;
    QColor FHotTrackColor = Qt::blue;
    bool FShowHandCursor = true;
    bool FShowFocused = true;
    bool FMouseInside = false;
    bool FPressed = false;
};
