// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shelltypes.h"

#include <Qt>

#include <cstdint>

// Between Qt's drag actions and the shell's drop effects and key state, for the controls that
// drag and drop shell items (the file list and the folder tree).
namespace shell {

inline std::uint32_t dropEffectsOf(Qt::DropActions actions)
{
    std::uint32_t effects = platform::DROPEFFECT_NONE;
    if (actions & Qt::CopyAction)
        effects |= platform::DROPEFFECT_COPY;
    if (actions & Qt::MoveAction)
        effects |= platform::DROPEFFECT_MOVE;
    if (actions & Qt::LinkAction)
        effects |= platform::DROPEFFECT_LINK;
    return effects;
}

inline Qt::DropActions dropActionsOf(std::uint32_t effects)
{
    Qt::DropActions actions;
    if (effects & platform::DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (effects & platform::DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (effects & platform::DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    return actions;
}

// The one action a drop target's effect stands for: a move first, then a copy, then a link.
inline Qt::DropAction dropActionOf(std::uint32_t effect)
{
    if (effect & platform::DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & platform::DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & platform::DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// The key state a drop target reads: Shift and Control, and the mouse buttons held.
inline std::uint32_t dragKeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {})
{
    std::uint32_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= platform::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= platform::MK_CONTROL;
    if (buttons & Qt::LeftButton)
        state |= 0x01; // MK_LBUTTON
    if (buttons & Qt::RightButton)
        state |= 0x02; // MK_RBUTTON
    return state;
}

} // namespace shell
