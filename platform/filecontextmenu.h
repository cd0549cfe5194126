// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellcontextmenu.h"

#include <QByteArray>

#include <vector>

namespace platform {

// The verb menu of file-system items, as the desktop's file managers offer it: "open" with the
// desktop's default application, "cut" / "copy" / "paste" through the desktop clipboard,
// "delete" to the freedesktop Trash (never an unlink), "properties" in a small window, and
// "rename" (the control edits the name itself). Paste never replaces a file without asking.
// Volumes and the desktop's own entries offer "open" and "properties" only.
// Thread: the user-interface thread.

// Command offsets of the verb menu; "rename" keeps the offset the controls test for.
enum FileVerbOffset {
    kVerbOpen = 0,
    kVerbCut = 1,
    kVerbCopy = 2,
    kVerbPaste = 3,
    kVerbDelete = 4,
    kVerbProperties = 5,
    kVerbRename = 18,
};

// One item the menu acts on.
struct FileMenuItem {
    QByteArray path;
    bool folder = false;
    bool canRename = false;
    bool canDelete = false;
    bool inTrash = false;
    bool virtualItem = false; // a desktop entry or volume: open and properties only
};

class FileContextMenu : public ShellContextMenu {
public:
    explicit FileContextMenu(std::vector<FileMenuItem> items);
    HResult queryContextMenu(QMenu& menu, int idFirst, int idLast, std::uint32_t flags) override;
    HResult getCommandString(int offset, std::uint32_t kind, QString& text) override;
    HResult invokeCommand(const InvokeCommandInfo& info) override;

private:
    std::vector<FileMenuItem> m_items;
};

} // namespace platform
