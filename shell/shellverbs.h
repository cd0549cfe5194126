// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

#include <QByteArray>

class QWidget;

// Running a command of the items' verb menu. The menu is built into a scratch menu with
// CMF_EXPLORE and command ids 1000 to 0x7FFF; the commands are scanned in menu order and the
// first whose verb equals `verb` without regard to case runs, shown normally. A verb the menu
// lacks runs nothing and gives E_INVALIDARG.
// Thread: the user-interface thread. The command may ask the user (a replace question) or show
// a window.
inline constexpr int kFirstMenuCommand = 1000;
inline constexpr int kLastMenuCommand = 0x7FFF;

shell::HResult InvokeVerbByName(platform::ShellFolder& folder, platform::ItemSpan items, const QByteArray& verb,
                         QWidget* owner = nullptr);
// The command offset of a verb in a menu; -1 when the menu lacks it.
int FindVerbOffset(platform::ShellContextMenu& menu, const QByteArray& verb);
// A command chosen by number from a menu the user saw (id minus 1000).
shell::HResult InvokeCommandByOffset(platform::ShellContextMenu& menu, int offset, QWidget* owner = nullptr);
