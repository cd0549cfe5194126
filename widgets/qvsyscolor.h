// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>

class QPalette;

// The system colours the control set is drawn with, each read from one role of a Qt palette, so
// that every control agrees on what "button face" or "button shadow" means. The button face is
// the window colour: forms, panels and group boxes are filled with it, and the buttons on them
// match. Colours come from the active group: a disabled control keeps the colours of the
// system, as the controls choose their own disabled looks.
namespace qv {

enum TSysColor {
    clBtnFace,       // QPalette::Window
    clBtnHighlight,  // QPalette::Light
    clBtnShadow,     // QPalette::Dark
    cl3DDkShadow,    // QPalette::Shadow
    clBtnText,       // QPalette::ButtonText
    clWindow,        // QPalette::Base
    clWindowText,    // QPalette::WindowText
    clHighlight,     // QPalette::Highlight
    clHighlightText, // QPalette::HighlightedText
    clGrayText,      // QPalette::WindowText of the disabled group
};

QColor sysColor(const QPalette& palette, TSysColor color);

} // namespace qv
