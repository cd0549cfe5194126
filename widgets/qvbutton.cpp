// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvbutton.h"

#include "widgets/qvcolor.h"
#include "widgets/qvsyscolor.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// A one-pixel rectangle on `r` without its four corner pixels.
void drawCutFrame(QPainter& painter, const QRect& r, const QColor& color)
{
    // Below 3 pixels the side strips would have no length, so nothing is drawn. For r = (1, 1, 73,
    // 23) the top strip runs from x 2 for 71 pixels, leaving the corner pixels at x 1 and x 73
    // unpainted.
    if (r.width() < 3 || r.height() < 3)
        return;
    painter.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), color);
    painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 2, 1), color);
    painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), color);
    painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), color);
}

// The two-pixel band just inside `face`, shaded from `top` to `bottom` down the face.
void drawRing(QPainter& painter, const QRect& face, const QColor& top, const QColor& bottom)
{
    // Each row takes its colour from the top-to-bottom interpolation over all rows of the face.
    // The first two and last two rows are filled across; the rows between get only two pixels at
    // each side. For a 21-row face, rows 0, 1, 19 and 20 are full.
    const int rows = face.height();
    for (int i = 0; i < rows; ++i) {
        const QColor c = qv::gradientRow(top, bottom, i, rows);
        const int y = face.top() + i;
        if (i < 2 || i >= rows - 2) {
            painter.fillRect(QRect(face.left(), y, face.width(), 1), c);
        } else {
            // The left strip is limited to the face's width. The right strip is always the two
            // columns ending at face.right().
            painter.fillRect(QRect(face.left(), y, qMin(2, face.width()), 1), c);
            painter.fillRect(QRect(face.right() - 1, y, 2, 1), c);
        }
    }
}

} // namespace

TQvButton::TQvButton(QWidget* parent)
    : TQvCustomButton(parent)
{
    resize(75, 25);
    // Every button follows focus changes in the whole application, not only its own, so the active
    // role can move when the focus lands on another control of the same window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    // Hooks the window the button sits in when it is created. event() repeats this on ParentChange
    // and Show, when the window can differ.
    watchWindow();
}

TQvButton::~TQvButton()
{
    // m_window is a QPointer, so a window already destroyed is skipped. Otherwise the filter is
    // removed so the window stops routing keys to this button.
    if (m_window)
        m_window->removeEventFilter(this);
}

QColor TQvButton::frameColor() const
{
    // An unset colour reads the palette on every call, so it follows palette changes. A colour set
    // with setFrameColor stays fixed.
    return m_frameColor.value_or(palette().color(QPalette::Active, QPalette::Shadow));
}

void TQvButton::setFrameColor(const QColor& color)
{
    // The optional equals the colour only when it is set and the same. Setting a colour equal to
    // the current palette fallback still stores it, and the colour then no longer follows the
    // palette.
    if (m_frameColor == color)
        return;
    m_frameColor = color;
    update();
}

void TQvButton::resetFrameColor()
{
    if (!m_frameColor)
        return;
    m_frameColor.reset();
    update();
}

QColor TQvButton::color() const
{
    return m_color.value_or(btnFaceColor());
}

void TQvButton::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void TQvButton::resetColor()
{
    if (!m_color)
        return;
    m_color.reset();
    update();
}

void TQvButton::setAlignment(Qt::Alignment alignment)
{
    // Only the horizontal bits are kept. Vertical placement comes from the base class's
    // alignmentVertical.
    alignment &= Qt::AlignHorizontal_Mask;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void TQvButton::setDefault(bool on)
{
    if (m_default == on)
        return;
    m_default = on;
    // A change of the default role can change which button Enter clicks right now, so the active
    // flag is recomputed from the current focus.
    updateActiveFromFocus();
}

void TQvButton::setCancel(bool on)
{
    m_cancel = on;
}

void TQvButton::setModalResult(int result)
{
    m_modalResult = result;
}

void TQvButton::setShowFocusRect(bool on)
{
    if (m_showFocusRect == on)
        return;
    m_showFocusRect = on;
    update();
}

void TQvButton::setGroupIndex(int index)
{
    if (m_groupIndex == index)
        return;
    m_groupIndex = index;
    // Index 0 means no group, and only grouped buttons can be down. A down button moved into
    // another group raises that group's down button, so it is the only one down there.
    if (m_groupIndex == 0)
        m_down = false;
    else if (m_down)
        raiseGroupSiblings();
    update();
}

void TQvButton::setDown(bool down)
{
    if (m_groupIndex == 0)
        down = false;
    if (m_down == down)
        return;
    // The down button of a group that needs one down only comes up when another goes down.
    if (m_down && !m_allowAllUp)
        return;
    m_down = down;
    // Going down raises every other down button of the same group and parent.
    if (m_down)
        raiseGroupSiblings();
    update();
}

void TQvButton::setAllowAllUp(bool on)
{
    if (m_allowAllUp == on)
        return;
    m_allowAllUp = on;
    // The setting belongs to the whole group.
    if (m_groupIndex == 0 || !parentWidget())
        return;
    // The group is the set of direct children of one parent with the same index. Siblings get the
    // flag directly rather than through setAllowAllUp, so the loop does not recurse through the
    // group.
    for (TQvButton* sibling : parentWidget()->findChildren<TQvButton*>(Qt::FindDirectChildrenOnly))
        if (sibling != this && sibling->m_groupIndex == m_groupIndex)
            sibling->m_allowAllUp = on;
}

void TQvButton::setShowDownPattern(bool on)
{
    if (m_showDownPattern == on)
        return;
    m_showDownPattern = on;
    update();
}

void TQvButton::raiseGroupSiblings()
{
    if (!parentWidget())
        return;
    for (TQvButton* sibling : parentWidget()->findChildren<TQvButton*>(Qt::FindDirectChildrenOnly)) {
        // Cleared directly, bypassing setDown's refusal to raise the down button of a group that
        // does not allow all up.
        if (sibling != this && sibling->m_groupIndex == m_groupIndex && sibling->m_down) {
            sibling->m_down = false;
            sibling->update();
        }
    }
}

QRect TQvButton::focusBorderRect(const QSize& size, bool hotTrack)
{
    // Example: a 75 x 25 button without hot tracking gives QRect(4, 4, 67, 17).
    const int inset = hotTrack ? 3 : 4;
    return QRect(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset);
}

void TQvButton::performClick()
{
    if (isClicking())
        return;
    // An up button in a group goes down. A down button comes up only when the group allows all up;
    // otherwise it stays down and the click still happens.
    if (m_groupIndex != 0) {
        if (!m_down)
            setDown(true);
        else if (m_allowAllUp)
            setDown(false);
    }
    // The result is set even when it is 0, so that no result left from before closes the dialog.
    QPointer<QDialog> dialog = qobject_cast<QDialog*>(window());
    // The QPointer turns null if a click handler destroys the dialog, and then no result is set
    // afterwards.
    if (dialog)
        dialog->setResult(m_modalResult);
    TQvCustomButton::performClick();
    // The dialog closes after the click's handlers have run, with the result they leave.
    if (dialog) {
        // Queued with the dialog as context, so the call is dropped if the dialog is gone. It runs
        // after the click's handlers, so a handler can keep the dialog open by setting the result
        // to 0. A dialog a handler already closed is no longer visible and is not closed twice.
        QMetaObject::invokeMethod(
            dialog, [dialog] {
                if (dialog->isVisible() && dialog->result() != 0)
                    dialog->done(dialog->result());
            },
            Qt::QueuedConnection);
    }
}

void TQvButton::hotTrackChanged()
{
    setTransparent(hotTrack());
}

void TQvButton::watchWindow()
{
    QWidget* top = window();
    // Called on every Show and ParentChange; nothing changes while the top-level window stays the
    // same.
    if (m_window == top)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    // Enter and Esc reach the window when no control on the way wanted them.
    if (m_window && m_window != this)
        m_window->installEventFilter(this);
    // In the new window, that window's focus decides whether this button is active.
    updateActiveFromFocus();
}

bool TQvButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Shift, Ctrl and Alt are excluded. The keypad modifier that the keypad's Enter
        // carries still counts as plain.
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        // Each button filters the same window, and Qt calls the filters installed last first.
        // Returning true stops the key there, so one key press clicks at most one button.
        if (plain && ((enter && m_active) || (escape && m_cancel)) && canFocus()) {
            performClick();
            return true;
        }
    }
    return TQvCustomButton::eventFilter(watched, event);
}

bool TQvButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        watchWindow();
        break;
    default:
        break;
    }
    return TQvCustomButton::event(event);
}

void TQvButton::focusChanged(QWidget* now)
{
    // A null focus (the application lost it) or a focus in another window leaves the active state
    // as it was.
    if (now && now->window() == window())
        updateActiveFromFocus();
}

void TQvButton::updateActiveFromFocus()
{
    const QWidget* focus = window()->focusWidget();
    // When either kind of push button holds the focus, that button alone is active. Otherwise the
    // default button is active. Example: focus in a line edit makes the default button active;
    // focus on a QPushButton leaves every TQvButton inactive.
    const bool onButton = qobject_cast<const TQvButton*>(focus) || qobject_cast<const QPushButton*>(focus);
    setActive(onButton ? focus == this : m_default);
}

void TQvButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QColor TQvButton::parentColor() const
{
    const QWidget* parent = parentWidget();
    // Without a parent the edge is shaded from the system button face.
    return parent ? parent->palette().color(QPalette::Active, parent->backgroundRole()) : btnFaceColor();
}

TQvButton::LookOption TQvButton::lookOption() const
{
    LookOption o;
    o.size = size();
    o.enabled = isEnabled();
    o.transparent = transparent();
    o.gradients = qv::hasGradients(this);
    o.drawnPressed = isDrawnPressed();
    o.mouseOver = isMouseOver();
    o.hotTrack = hotTrack();
    o.grouped = m_groupIndex != 0;
    o.active = m_active;
    o.focused = hasFocus();
    o.showFocusRect = m_showFocusRect;
    o.parent = parentColor();
    o.frame = frameColor();
    o.color = color();
    // Also true when a colour was set explicitly but equals the system face.
    o.colorIsBtnFace = color() == btnFaceColor();
    o.btnFace = btnFaceColor();
    o.btnShadow = qv::sysColor(palette(), qv::clBtnShadow);
    o.highlight = highlightColor();
    o.hotTop = hotRingTop();
    o.hotBottom = hotRingBottom();
    // The caption gets the client rectangle inset by 5 on each side; TQvBitBtn replaces it to make
    // room for the glyph.
    o.caption = captionOption(rect().adjusted(5, 5, -5, -5), m_alignment);
    return o;
}

QImage TQvButton::glyphImage(int) const
{
    // Never called for the plain button: its option leaves the glyph size empty, so look() places
    // no glyph.
    return QImage();
}

TQvButton::Look TQvButton::look(const LookOption& o)
{
    Look look;
    const int w = o.size.width();
    const int h = o.size.height();
    // A transparent button gets no background fill, so the parent shows in the corners left
    // unpainted.
    if (!o.transparent)
        look.background = o.color;
    // Under 5 pixels the face would have no width or height (w 4 gives a face 0 wide), so only the
    // background is returned and paintEvent stops there.
    if (w < 5 || h < 5)
        return look;

    // Example for 75 x 25: frame (1, 1, 73, 23), face (2, 2, 71, 21).
    look.frame = QRect(1, 1, w - 2, h - 2);
    look.face = QRect(2, 2, w - 4, h - 4);
    if (!o.enabled) {
        // A face left at the system colour takes its frame from the system shadow instead.
        look.frameColor = o.colorIsBtnFace ? qv::lighter(o.btnShadow, 30) : qv::darker(o.color, 80);
        look.faceTop = look.faceBottom = o.color;
    } else {
        look.outerEdge = true;
        look.edgeDark = qv::darker(o.parent, 20);
        look.edgeLight = qv::lighter(o.parent, 20);
        look.frameColor = o.frame;
        if (o.drawnPressed) {
            // A pressed face is flat, 10 darker, and gets neither a ring nor the two shaded bottom
            // rows.
            look.faceTop = look.faceBottom = qv::darker(o.color, 10);
        } else {
            look.plainFace = true;
            // Without gradients top and bottom match, but the two darker bottom rows are still
            // drawn.
            look.faceTop = o.gradients ? qv::lighter(o.color, 30) : o.color;
            look.faceBottom = o.gradients ? qv::darker(o.color, 10) : o.color;
            look.faceRows[0] = qv::darker(o.color, 20);
            look.faceRows[1] = qv::darker(o.color, 30);
            // The hot ring wins over the focus ring. Both need gradients, and grouped buttons
            // never get the focus ring.
            if (o.gradients && o.mouseOver) {
                look.ring = rnHot;
                look.ringTop = o.hotTop;
                look.ringBottom = o.hotBottom;
            } else if (o.gradients && !o.grouped && (o.active || o.focused)) {
                const QColor light = qv::lighter(o.color, 30);
                // A highlight too close to the system face is darkened by 30 before mixing.
                const QColor high = qv::tooClose(o.highlight, o.btnFace) ? qv::darker(o.highlight, 30) : o.highlight;
                look.ring = rnFocus;
                // Weight 60 of 255 keeps the top mostly the lightened face; 160 makes the bottom
                // mostly the highlight.
                look.ringTop = qv::blend(high, light, 60);
                look.ringBottom = qv::blend(high, light, 160);
            }
        }
    }

    look.caption = captionLook(o.caption);
    if (!o.glyph.isEmpty()) {
        look.glyph = QRect(o.glyphAt, o.glyph);
        // A hot-tracking button keeps its glyph still when pressed.
        if (o.drawnPressed && !o.hotTrack)
            look.glyph.translate(1, 1);
        look.glyphCell = o.glyphCell;
    }
    if (o.focused && o.showFocusRect)
        look.focusBorder = focusBorderRect(o.size, o.hotTrack);
    return look;
}

void TQvButton::paintEvent(QPaintEvent*)
{
    // The virtual lookOption lets TQvBitBtn's glyph and moved caption come through the same
    // drawing.
    const Look look = TQvButton::look(lookOption());
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (look.background)
        painter.fillRect(rect(), *look.background);
    if (look.frame.isEmpty())
        return;

    if (look.outerEdge) {
        const QColor dark = look.edgeDark;
        const QColor light = look.edgeLight;
        // Left and top lines dark, right and bottom light, each stopping 2 short of the ends. The
        // diagonal corner pixels are dark except the bottom-right one. Pixels such as (0, 0) stay
        // unpainted.
        painter.fillRect(QRect(0, 2, 1, h - 4), dark);
        painter.fillRect(QRect(2, 0, w - 4, 1), dark);
        painter.fillRect(QRect(w - 1, 2, 1, h - 4), light);
        painter.fillRect(QRect(2, h - 1, w - 4, 1), light);
        painter.fillRect(QRect(1, 1, 1, 1), dark);
        painter.fillRect(QRect(w - 2, 1, 1, 1), dark);
        painter.fillRect(QRect(1, h - 2, 1, 1), dark);
        painter.fillRect(QRect(w - 2, h - 2, 1, 1), light);
    }
    drawCutFrame(painter, look.frame, look.frameColor);

    const QRect face = look.face;
    if (!look.plainFace) {
        painter.fillRect(face, look.faceTop);
    } else {
        // For a 21-row face, rows 0 to 18 form a 19-row gradient, row 19 takes faceRows[0] and row
        // 20 faceRows[1].
        const int shaded = face.height() - 2;
        for (int i = 0; i < shaded; ++i)
            painter.fillRect(QRect(face.left(), face.top() + i, face.width(), 1),
                             qv::gradientRow(look.faceTop, look.faceBottom, i, shaded));
        if (face.height() >= 2)
            painter.fillRect(QRect(face.left(), face.bottom() - 1, face.width(), 1), look.faceRows[0]);
        painter.fillRect(QRect(face.left(), face.bottom(), face.width(), 1), look.faceRows[1]);
    }
    if (look.ring != rnNone)
        drawRing(painter, face, look.ringTop, look.ringBottom);

    // The glyph is drawn after the caption, so it lies on top where they overlap.
    drawCaption(painter, look.caption);
    if (!look.glyph.isEmpty())
        painter.drawImage(look.glyph.topLeft(), glyphImage(look.glyphCell));

    const QRect border = look.focusBorder;
    if (!border.isEmpty()) {
        // Every second pixel, starting one in from the left and top. For border (4, 4, 67, 17) the
        // top and bottom dots sit at x 5, 7 … 69.
        for (int x = border.left() + 1; x <= border.right(); x += 2) {
            painter.fillRect(QRect(x, border.top(), 1, 1), Qt::black);
            painter.fillRect(QRect(x, border.bottom(), 1, 1), Qt::black);
        }
        for (int y = border.top() + 1; y <= border.bottom(); y += 2) {
            painter.fillRect(QRect(border.left(), y, 1, 1), Qt::black);
            painter.fillRect(QRect(border.right(), y, 1, 1), Qt::black);
        }
    }
}

void applyFormButtonLook(TQvButton& button)
{
    button.setFrameColor(QColor(0, 60, 116));
    button.setColor(QColor(244, 244, 240));
    // Through hotTrackChanged this also makes the button transparent.
    button.setHotTrack(true);
}
