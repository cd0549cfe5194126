// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QRect>

class QWidget;

// Where a form goes when it is shown, and its window state.
enum TPosition {
    poDesigned,        // at the left and top it was given
    poDefault,         // where the window manager puts it, at the size it was given
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,    // centred on the screen it opens on
    poDesktopCenter,   // centred on the whole desktop
    poMainFormCenter,  // centred over the window that owns it (the screen without one)
    poOwnerFormCenter,
};

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

namespace filechooser {

// The top-left corner that centres a frame of `frame` size in `area`, kept inside `area` when
// the frame is larger (its top-left corner never leaves the area).
QPoint centredTopLeft(const QSize& frame, const QRect& area);

// Moves a form that is about to be shown as `mode` asks. The form's size is final by then.
void placeForm(QWidget& form, TPosition mode);

// The form's rectangle in its normal (restored) state: left and top of its frame, width and
// height of its client area, which is what move() and resize() take, so setting them again
// puts it back where and as large as it was.
QRect normalFormRect(const QWidget& form);

TWindowState windowStateOf(const QWidget& form);
void setWindowStateOf(QWidget& form, TWindowState state);

} // namespace filechooser
