// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdint>
#include <functional>

class QObject;

namespace platform {
class ShellFolder;
struct ItemIdList;
} // namespace platform

// Event hooks of the file chooser. An empty hook is skipped.

// A plain notification; `sender` is the object that fires it.
using TNotifyEvent = std::function<void(QObject* sender)>;

// A help request (command and its data, as the help system passes them). Answers whether the
// request was handled; `callHelp` false stops the default help.
using THelpEvent = std::function<bool(int command, std::intptr_t data, bool& callHelp)>;

// Asked for every item a shell control is about to show: the parent folder, its absolute id
// list, the item's id list relative to it and its attribute bits. Clearing `allowAdd` hides it.
using TQvShAddItemEvent = std::function<void(QObject* sender, platform::ShellFolder* parentIShf,
    const platform::ItemIdList* parentAbsIdList, const platform::ItemIdList* itemRelIdList,
    std::uint32_t attribs, bool& allowAdd)>;
