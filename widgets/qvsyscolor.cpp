// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvsyscolor.h"

#include <QPalette>

namespace qv {

// Maps each TSysColor to a single palette role; every case reads the Active group except
// clGrayText, which takes the window text of the Disabled group.
QColor sysColor(const QPalette& palette, TSysColor color)
{
    switch (color) {
    case clBtnFace:
        return palette.color(QPalette::Active, QPalette::Window);
    case clBtnHighlight:
        return palette.color(QPalette::Active, QPalette::Light);
    case clBtnShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case cl3DDkShadow:
        return palette.color(QPalette::Active, QPalette::Shadow);
    case clBtnText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case clWindow:
        return palette.color(QPalette::Active, QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    case clHighlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case clHighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case clGrayText:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    }
    // Reached only for a value that matches no case, such as an integer cast to TSysColor; it
    // falls back to the button face.
    return palette.color(QPalette::Active, QPalette::Window);
}

} // namespace qv
