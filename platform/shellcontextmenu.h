// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellresult.h"
#include "platform/shelltypes.h"

class QMenu;

namespace platform {

// The menu of some items of a folder.
class ShellContextMenu {
public:
    virtual ~ShellContextMenu() = default;
    // Adds the commands to `menu` with ids idFirst + offset (each action's data() holds its id);
    // returns the success code whose value is the largest offset used plus one.
    virtual HResult queryContextMenu(QMenu& menu, int idFirst, int idLast, std::uint32_t flags) = 0;
    // The verb (GCS_VERBA) or help text (GCS_HELPTEXTA) of a command offset.
    virtual HResult getCommandString(int offset, std::uint32_t kind, QString& text) = 0;
    virtual HResult invokeCommand(const InvokeCommandInfo& info) = 0;
};

} // namespace platform
