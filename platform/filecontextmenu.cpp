// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/filecontextmenu.h"

#include "platform/desktoplauncher.h"
#include "platform/fileclipboard.h"
#include "platform/filetransfer.h"
#include "platform/propertiesservice.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace platform {

namespace {

// One verb: `offset` is added to the caller's idFirst to form the action's id, `verb` is the name
// getCommandString reports and invokeCommand accepts, `text` carries the '&' mnemonic, `help`
// becomes the status tip.
struct VerbEntry {
    int offset;
    const char* verb;
    const char* text;
    const char* help;
};

const VerbEntry kVerbs[] = {
    {kVerbOpen, "open", "&Open", "Opens the selected items."},
    {kVerbCut, "cut", "Cu&t", "Removes the selected items and copies them onto the clipboard."},
    {kVerbCopy, "copy", "&Copy", "Copies the selected items to the clipboard."},
    {kVerbPaste, "paste", "&Paste", "Inserts the items you have copied or cut into the selected location."},
    {kVerbDelete, "delete", "&Delete", "Moves the selected items to the Trash."},
    {kVerbRename, "rename", "Rena&me", "Renames the selected item."},
    {kVerbProperties, "properties", "P&roperties", "Displays the properties of the selected items."},
};

// Linear search; offsets with no entry, such as 6 through 17, give null.
const VerbEntry* verbByOffset(int offset)
{
    for (const VerbEntry& v : kVerbs)
        if (v.offset == offset)
            return &v;
    return nullptr;
}

// Case-insensitive, so "Open" and "OPEN" both select the open verb.
const VerbEntry* verbByName(const QByteArray& verb)
{
    for (const VerbEntry& v : kVerbs)
        if (verb.compare(v.verb, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace

FileContextMenu::FileContextMenu(std::vector<FileMenuItem> items) : m_items(std::move(items)) {}

HResult FileContextMenu::queryContextMenu(QMenu& menu, int idFirst, int idLast, std::uint32_t flags)
{
    // Aggregated over every item: a single virtual item hides all verbs but open and properties,
    // and delete appears only if every item can be deleted.
    const bool one = m_items.size() == 1;
    bool anyVirtual = false, allDelete = true;
    for (const FileMenuItem& i : m_items) {
        anyVirtual |= i.virtualItem;
        allDelete &= i.canDelete;
    }
    // A -1 in the list stands for a separator. Example: one renamable, deletable folder with
    // CMF_CANRENAME gives open, -1, cut, copy, paste, -1, delete, rename, -1, properties;
    // CMF_DEFAULTONLY leaves open alone.
    std::vector<int> offsets{kVerbOpen};
    if (!(flags & CMF_DEFAULTONLY)) {
        if (!anyVirtual) {
            offsets.insert(offsets.end(), {-1, kVerbCut, kVerbCopy});
            if (one && m_items[0].folder)
                offsets.push_back(kVerbPaste);
            offsets.push_back(-1);
            if (allDelete)
                offsets.push_back(kVerbDelete);
            if ((flags & CMF_CANRENAME) && one && m_items[0].canRename)
                offsets.push_back(kVerbRename);
        }
        if (one)
            offsets.insert(offsets.end(), {-1, kVerbProperties});
    }
    int used = 0;
    for (int offset : offsets) {
        // A separator is added only after a real action, so an empty menu never starts with one
        // and two never stand together.
        if (offset < 0) {
            if (!menu.isEmpty() && !menu.actions().constLast()->isSeparator())
                menu.addSeparator();
            continue;
        }
        // Verbs whose id would pass idLast are dropped one by one; with idFirst 100 and idLast
        // 110, rename (id 118) is left out while the others stay.
        if (idFirst + offset > idLast)
            continue;
        const VerbEntry* v = verbByOffset(offset);
        QAction* a = menu.addAction(QString::fromLatin1(v->text));
        a->setData(idFirst + offset);
        a->setStatusTip(QString::fromLatin1(v->help));
        if (offset == kVerbOpen)
            menu.setDefaultAction(a);
        if (offset == kVerbPaste) {
            QList<QByteArray> paths;
            bool cut = false;
            // Paste is enabled only if the clipboard names local files at the moment the menu is
            // built.
            a->setEnabled(FileClipboard::get(paths, cut));
        }
        // The return value is one past the highest offset actually added, so the caller knows how
        // many ids from idFirst the menu claims: 19 when rename is present, 6 when properties is
        // the last verb added.
        used = std::max(used, offset + 1);
    }
    // A trailing separator can remain when verbs after it were skipped for their ids.
    if (!menu.actions().isEmpty() && menu.actions().constLast()->isSeparator())
        menu.removeAction(menu.actions().constLast());
    return used;
}

HResult FileContextMenu::getCommandString(int offset, std::uint32_t kind, QString& text)
{
    const VerbEntry* v = verbByOffset(offset);
    if (!v)
        return kEInvalidArg;
    // Any kind other than GCS_HELPTEXTA yields the verb name.
    text = QString::fromLatin1(kind == GCS_HELPTEXTA ? v->help : v->verb);
    return kSOk;
}

HResult FileContextMenu::invokeCommand(const InvokeCommandInfo& info)
{
    // A non-empty verb name takes precedence over the offset.
    const VerbEntry* v = info.verb.isEmpty() ? verbByOffset(info.offset) : verbByName(info.verb);
    if (!v || m_items.empty())
        return kEInvalidArg;
    QList<QByteArray> paths;
    for (const FileMenuItem& i : m_items)
        paths << i.path;
    switch (v->offset) {
    case kVerbOpen: {
        bool ok = true;
        // The &= keeps going after a failure, so every item is opened and the result fails if any
        // one did.
        for (const QByteArray& p : paths)
            ok &= DesktopLauncher::open(p);
        return ok ? kSOk : kEFail;
    }
    case kVerbCut:
    case kVerbCopy:
        FileClipboard::put(paths, v->offset == kVerbCut);
        return kSOk;
    case kVerbPaste: {
        // Pasting needs exactly one target folder; its path, paths[0], is the destination.
        if (m_items.size() != 1 || !m_items[0].folder)
            return kEInvalidArg;
        QList<QByteArray> sources;
        bool cut = false;
        // kSFalse tells the caller there was nothing to paste, as opposed to a failure.
        if (!FileClipboard::get(sources, cut))
            return kSFalse;
        const HResult r = transferFiles(info.owner, sources, paths[0], cut ? TransferKind::Move : TransferKind::Copy);
        // Cut files are pasted once; afterwards the clipboard no longer names them.
        if (cut && r == kSOk)
            QGuiApplication::clipboard()->clear();
        return r;
    }
    case kVerbDelete: {
        QStringList errors;
        // Every item is tried; the failures are gathered and shown together in one report.
        for (const QByteArray& p : paths) {
            QString why;
            if (!moveToTrash(p, &why))
                errors << QStringLiteral("Cannot move '%1' to the Trash: %2").arg(QString::fromUtf8(p), why);
        }
        if (!errors.isEmpty()) {
            tellFileErrors(info.owner, QStringLiteral("Error Deleting File"), errors);
            return kEFail;
        }
        return kSOk;
    }
    case kVerbProperties:
        // Only the first item is shown; the menu offers properties only when there is one item.
        PropertiesService::show(info.owner, paths[0]);
        return kSOk;
    case kVerbRename:
        return kSOk; // the control edits the name in place
    }
    return kEInvalidArg;
}

} // namespace platform
