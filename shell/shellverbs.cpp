// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/shellverbs.h"

#include <QAction>
#include <QMenu>

using namespace platform;

namespace {

// Walks the menu depth first, in menu order, collecting only actions whose data holds an id in the
// command range. An action with a submenu adds its submenu's commands, not itself.
void collect(const QMenu& menu, QList<int>& ids)
{
    for (QAction* a : menu.actions()) {
        if (a->menu()) {
            collect(*a->menu(), ids);
            continue;
        }
        bool ok = false;
        const int id = a->data().toInt(&ok);
        if (ok && id >= kFirstMenuCommand && id <= kLastMenuCommand)
            ids << id;
    }
}

} // namespace

int FindVerbOffset(ShellContextMenu& menu, const QByteArray& verb)
{
    QMenu scratch;
    // The menu is filled into a throwaway menu only to read the ids it assigns.
    if (failed(menu.queryContextMenu(scratch, kFirstMenuCommand, kLastMenuCommand, CMF_EXPLORE)))
        return -1;
    QList<int> ids;
    collect(scratch, ids);
    for (int id : std::as_const(ids)) {
        QString text;
        // A command's offset is its id minus kFirstMenuCommand. A command whose verb cannot be had
        // is skipped.
        if (failed(menu.getCommandString(id - kFirstMenuCommand, GCS_VERBA, text)))
            continue;
        // Only the first 260 characters of the verb are compared, without regard to case, so
        // "Open" matches "open".
        if (text.left(260).compare(QString::fromUtf8(verb), Qt::CaseInsensitive) == 0)
            return id - kFirstMenuCommand;
    }
    return -1;
}

shell::HResult InvokeCommandByOffset(ShellContextMenu& menu, int offset, QWidget* owner)
{
    InvokeCommandInfo info;
    info.offset = offset;
    info.showCmd = 1;
    info.owner = owner;
    return menu.invokeCommand(info);
}

shell::HResult InvokeVerbByName(ShellFolder& folder, ItemSpan items, const QByteArray& verb, QWidget* owner)
{
    std::shared_ptr<ShellContextMenu> menu;
    const HResult r = folder.contextMenuOf(owner, items, menu);
    if (failed(r))
        return r;
    const int offset = FindVerbOffset(*menu, verb);
    // No command carries the verb, so nothing runs.
    if (offset < 0)
        return kEInvalidArg;
    return InvokeCommandByOffset(*menu, offset, owner);
}
