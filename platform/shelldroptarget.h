// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellresult.h"
#include "platform/shelltypes.h"

class QMimeData;

namespace platform {

// Where a drag over a folder or item ends.
class ShellDropTarget {
public:
    virtual ~ShellDropTarget() = default;
    // `effect` holds the allowed effects on entry and the chosen one on return.
    virtual HResult dragEnter(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) = 0;
    virtual HResult dragOver(std::uint32_t keyState, std::uint32_t& effect) = 0;
    virtual HResult dragLeave() = 0;
    virtual HResult drop(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) = 0;
};

} // namespace platform
