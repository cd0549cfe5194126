// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvcustombutton.h"
#include "widgets/qvsyscolor.h"
#include "widgets/qvtoolbutton.h"

#include <QColor>

#include <variant>

// A colour setting: one of the system colours, resolved against the palette of the control that
// draws it, or a fixed colour.
using TQvColorRef = std::variant<qv::TSysColor, QColor>;

// The file chooser's styling settings, as the component keeps them and hands them to its form
// (which says which of its controls takes each).
struct TQvShellDialogStyling {
    enum TFrameStyle { fsFlat, fsGroove, fsBump, fsLowered, fsRaised };
    enum TFramingPreference { fpXPThemes, fpCustomFraming };

    TQvColorRef FrameColor = qv::clBtnShadow;
    TFrameStyle FrameStyle = fsFlat;
    bool FrameVisible = false;
    TFramingPreference FramingPreference = fpXPThemes;
    TQvColorRef ButtonColor = qv::clBtnFace;
    bool ShowButtonGlyphs = false;
    bool HotTrack = false;
    TQvColorRef HighlightColor = qv::clHighlight;
    // Stored as 1350640: blue 20, green 155, red 240.
    TQvColorRef HotTrackColor = QColor(240, 155, 20);
    TQvCustomButton::THotTrackColorType HotTrackColorType = TQvCustomButton::htctActual;
    TQvToolButton::TGradientColorStyle ToolBtnGradientColorStyle = TQvToolButton::gcsSystem;
    TQvColorRef ToolBtnSelectionColorStart = qv::clBtnFace;
    TQvColorRef ToolBtnSelectionColorStop = qv::clBtnShadow;
    TQvColorRef ToolBtnSelectionFrameColor = qv::cl3DDkShadow;
    TQvToolButton::TVisualStyle ToolBtnVisualStyle = TQvToolButton::vsWinXP;

    friend bool operator==(const TQvShellDialogStyling&, const TQvShellDialogStyling&) = default;
};
