// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/formplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace filechooser {

// Halves the spare room on each axis, then clamps only against the left and top edges. Example: a
// 300x200 frame in an 800x600 area at (100,50) gives (100+250, 50+200) = (350,250). A 1000-wide
// frame gives x = 100 + (800-1000)/2 = 0, which is clamped to 100, so the frame hangs over the
// right edge.
QPoint centredTopLeft(const QSize& frame, const QRect& area)
{
    const int x = area.left() + (area.width() - frame.width()) / 2;
    const int y = area.top() + (area.height() - frame.height()) / 2;
    return {std::max(x, area.left()), std::max(y, area.top())};
}

namespace {

// Tries the screen of the owner's top-level window first, then the form's own screen, then the
// primary screen.
QScreen* screenOf(const QWidget& form)
{
    if (const QWidget* owner = form.parentWidget())
        if (QScreen* s = owner->window()->screen())
            return s;
    if (QScreen* s = form.screen())
        return s;
    return QGuiApplication::primaryScreen();
}

QSize frameSize(const QWidget& form)
{
    // Before the first show the frame is not known; the client size stands in for it.
    const QSize frame = form.frameGeometry().size();
    // A frame narrower than the client area cannot be real, so it is treated as not yet known.
    return frame.isValid() && frame.width() >= form.width() ? frame : form.size();
}

} // namespace

void placeForm(QWidget& form, TPosition mode)
{
    QRect area;
    switch (mode) {
    case poScreenCenter:
        if (QScreen* s = screenOf(form))
            area = s->availableGeometry();
        break;
    case poDesktopCenter:
        if (QScreen* s = screenOf(form))
            area = s->availableVirtualGeometry();
        break;
    case poMainFormCenter:
    // Both owner modes centre over the owner's top-level frame; a form with no parent widget is
    // centred on its screen's available area.
    case poOwnerFormCenter:
        if (const QWidget* owner = form.parentWidget())
            area = owner->window()->frameGeometry();
        else if (QScreen* s = screenOf(form))
            area = s->availableGeometry();
        break;
    // poDesigned, poDefault, poDefaultPosOnly and poDefaultSizeOnly end here and leave the form
    // where it is.
    default:
        return;
    }
    // When no screen was found the area stays invalid and the form is not moved.
    if (area.isValid())
        form.move(centredTopLeft(frameSize(form), area));
}

QRect normalFormRect(const QWidget& form)
{
    // In the normal state pos() is already the frame's top-left and size() is the client size.
    if (!(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return QRect(form.pos(), form.size());
    // Maximised or minimised: the restored geometry is the client rectangle; its frame corner
    // lies by the frame's width and title above and left of it.
    const QRect normal = form.normalGeometry();
    if (!normal.isValid())
        return QRect(form.pos(), form.size());
    // The offset from the frame corner to the client corner. Example: client at (108,131) and
    // frame at (100,100) gives (8,31), which is taken off the restored client corner.
    const QPoint frameOffset = form.geometry().topLeft() - form.frameGeometry().topLeft();
    return QRect(normal.topLeft() - frameOffset, normal.size());
}

TWindowState windowStateOf(const QWidget& form)
{
    const Qt::WindowStates s = form.windowState();
    // Minimised is checked first, so it wins when both bits are set; full screen counts as
    // maximised.
    if (s & Qt::WindowMinimized)
        return wsMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return wsMaximized;
    return wsNormal;
}

void setWindowStateOf(QWidget& form, TWindowState state)
{
    // Clears only the three size states and keeps any other bits. With wsNormal none of the three
    // is set again.
    Qt::WindowStates s = form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == wsMinimized)
        s |= Qt::WindowMinimized;
    else if (state == wsMaximized)
        s |= Qt::WindowMaximized;
    form.setWindowState(s);
}

} // namespace filechooser
