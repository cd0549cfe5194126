// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/virtualfolder.h"

#include "platform/filecontextmenu.h"
#include "platform/filedroptarget.h"
#include "platform/filesystemfolder.h"
#include "platform/shellnamespace.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// Hands out a prepared list of ids one at a time, moving each one out, so each id is given only
// once. After the last one it keeps answering kSFalse.
class ListEnum : public ShellEnum {
public:
    explicit ListEnum(std::vector<IdListPtr> items) : m_items(std::move(items)) {}
    HResult next(IdListPtr& item) override
    {
        if (m_next >= m_items.size())
            return kSFalse;
        item = std::move(m_items[m_next++]);
        return kSOk;
    }

private:
    std::vector<IdListPtr> m_items;
    std::size_t m_next = 0;
};

// Desktop items first from its own entries, then from the Desktop folder.

QString decodePath(const QByteArray& p) { return QFile::decodeName(p); }

} // namespace

// The list is not read here; m_loaded stays false until a lookup or an enumeration reads it.
VirtualFolder::VirtualFolder(IdListPtr absolute) : m_idList(std::move(absolute)) {}

void VirtualFolder::reload()
{
    // The whole list is replaced, so any VirtualChild pointer returned by an earlier find() is no
    // longer valid after this.
    m_children = readChildren();
    m_loaded = true;
}

const VirtualChild* VirtualFolder::find(const ItemIdList* item) const
{
    // Loads on first use even for const callers; the cast is needed because loading changes the
    // cached list.
    if (!m_loaded)
        const_cast<VirtualFolder*>(this)->reload();
    const ItemView v = idListFirstItem(item);
    if (!v.valid)
        return nullptr;
    // Only the first item of the id list is matched, by kind and name bytes together; deeper items
    // are not looked at here.
    for (const VirtualChild& c : m_children)
        if (c.kind == v.kind && c.name == v.name)
            return &c;
    return nullptr;
}

HResult VirtualFolder::parseDisplayName(const QString& name, IdListPtr& result)
{
    result.reset();
    if (!m_loaded)
        reload();
    // Splits at the first slash: for "Computer/home/a", first is "Computer" and rest is "home/a".
    // A name without a slash leaves rest empty.
    const QString first = name.section(QLatin1Char('/'), 0, 0);
    const QString rest = name.section(QLatin1Char('/'), 1);
    for (const VirtualChild& c : m_children) {
        // A child matches by its display text, ignoring case, or by its name bytes read as UTF-8.
        // The first match in list order wins.
        if (c.display.compare(first, Qt::CaseInsensitive) != 0 && QString::fromUtf8(c.name) != first)
            continue;
        IdListPtr item = makeSingleItem(c.kind, c.name);
        if (rest.isEmpty()) {
            result = std::move(item);
            return kSOk;
        }
        ShellFolderPtr sub;
        // The rest of the name is parsed by the child's own folder, and its ids are appended after
        // the child's single item.
        HResult r = bindToObject(item.get(), sub);
        if (failed(r))
            return r;
        IdListPtr tail;
        r = sub->parseDisplayName(rest, tail);
        if (failed(r))
            return r;
        result = joinIdLists(item.get(), tail.get());
        return kSOk;
    }
    return hresultFromErrno(ENOENT);
}

HResult VirtualFolder::enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result)
{
    // Always re-reads the list, so each enumeration sees the current items even when the folder
    // was loaded before.
    reload();
    std::vector<IdListPtr> items;
    for (const VirtualChild& c : m_children) {
        const bool folder = c.attributes & SFGAO_FOLDER;
        // Folders need SHCONTF_FOLDERS and other items need SHCONTF_NONFOLDERS; hidden items also
        // need SHCONTF_INCLUDEHIDDEN.
        if (folder ? !(flags & SHCONTF_FOLDERS) : !(flags & SHCONTF_NONFOLDERS))
            continue;
        if ((c.attributes & SFGAO_HIDDEN) && !(flags & SHCONTF_INCLUDEHIDDEN))
            continue;
        items.push_back(makeSingleItem(c.kind, c.name));
    }
    result = std::make_unique<ListEnum>(std::move(items));
    return kSOk;
}

HResult VirtualFolder::bindToObject(const ItemIdList* item, ShellFolderPtr& result)
{
    result.reset();
    if (idListIsEmpty(item))
        return kEInvalidArg;
    // Items are relative to this folder, so the absolute id is rebuilt and the namespace binds it.
    const IdListPtr abs = joinIdLists(m_idList.get(), item);
    return ShellNamespace::bindAbsolute(abs.get(), result);
}

HResult VirtualFolder::compareIds(int param, const ItemIdList* a, const ItemIdList* b)
{
    const bool ea = idListIsEmpty(a), eb = idListIsEmpty(b);
    // An empty id sorts before any other id, and two empty ids are equal.
    if (ea || eb)
        return makeCompareResult(ea == eb ? 0 : ea ? -1 : 1);
    const VirtualChild* ca = find(a);
    const VirtualChild* cb = find(b);
    int c = 0;
    if (!ca || !cb) {
        // An item that is gone: order by its bytes so lists of ids still sort.
        const ItemView va = idListFirstItem(a), vb = idListFirstItem(b);
        c = va.kind != vb.kind ? (va.kind < vb.kind ? -1 : 1) : compareNamesForDisplay(va.name, vb.name);
    } else {
        // Known items are ordered by these steps: folders before non-folders, then lower rank,
        // then smaller total size when column 2 of a volume list is sorted, then display text
        // without case, then name bytes.
        const bool fa = ca->attributes & SFGAO_FOLDER, fb = cb->attributes & SFGAO_FOLDER;
        if (fa != fb)
            c = fa ? -1 : 1;
        else if (ca->rank != cb->rank)
            c = ca->rank < cb->rank ? -1 : 1;
        else if ((param & 0xFFFF) == 2 && volumeColumns() && ca->totalBytes != cb->totalBytes)
            c = ca->totalBytes < cb->totalBytes ? -1 : 1;
        else {
            c = QString::compare(ca->display, cb->display, Qt::CaseInsensitive);
            c = c != 0 ? c : compareNamesForDisplay(ca->name, cb->name);
        }
    }
    if (c != 0)
        return makeCompareResult(c);
    // When the first items are equal, a shorter id sorts first. Otherwise the rest is compared by
    // the folder of the shared first item.
    const ItemIdList* ra = idListNext(a);
    const ItemIdList* rb = idListNext(b);
    if (idListIsEmpty(ra) || idListIsEmpty(rb))
        return makeCompareResult(idListIsEmpty(ra) == idListIsEmpty(rb) ? 0 : idListIsEmpty(ra) ? -1 : 1);
    const IdListPtr first = idListPrefix(a, 1);
    ShellFolderPtr child;
    const HResult r = bindToObject(first.get(), child);
    return failed(r) ? r : child->compareIds(param, ra, rb);
}

HResult VirtualFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    // No items means the question is about the folder itself. SFGAO_VALIDATE re-reads the list,
    // and only the folder, file-system-ancestor and has-subfolder bits can survive.
    if (items.empty()) {
        if (mask & SFGAO_VALIDATE)
            reload();
        mask &= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        return kSOk;
    }
    // Starts with all bits set and ANDs in each item's bits, so the answer holds only what every
    // item has. For example, a folder and a file together never report SFGAO_FOLDER.
    std::uint32_t all = ~0u;
    for (const ItemIdList* item : items) {
        if (idListItemCount(item) > 1) {
            // A deeper item is answered by the folder that holds its last item, which is reached
            // by binding all of the id but the last item.
            const IdListPtr first = idListPrefix(item, idListItemCount(item) - 1);
            ShellFolderPtr sub;
            HResult r = bindToObject(first.get(), sub);
            if (failed(r))
                return r;
            const ItemIdList* last = idListLast(item);
            std::uint32_t m = mask;
            r = sub->attributesOf(ItemSpan(&last, 1), m);
            if (failed(r))
                return r;
            all &= m;
            continue;
        }
        const VirtualChild* c = find(item);
        if (!c)
            return hresultFromErrno(ENOENT);
        all &= c->attributes;
    }
    mask &= all;
    return kSOk;
}

HResult VirtualFolder::displayNameOf(const ItemIdList* item, std::uint32_t flags, StrRet& name)
{
    QString text;
    if (idListItemCount(item) > 1) {
        const IdListPtr first = idListPrefix(item, idListItemCount(item) - 1);
        ShellFolderPtr sub;
        const HResult r = bindToObject(first.get(), sub);
        if (failed(r))
            return r;
        return sub->displayNameOf(idListLast(item), flags, name);
    }
    const VirtualChild* c = find(item);
    if (!c)
        return hresultFromErrno(ENOENT);
    // Gives the full parsing name unless SHGDN_INFOLDER asks for the in-folder form, which is the
    // raw name bytes as UTF-8. Without SHGDN_FORPARSING it gives the display text.
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER))
        text = c->parsingName;
    else if (flags & SHGDN_FORPARSING)
        text = QString::fromUtf8(c->name);
    else
        text = c->display;
    // Keeps the caller's requested type when it is Ansi; any other type is answered as Wide.
    if (name.type == StrRet::Type::Ansi) {
        setStrRetAnsi(name, text);
    } else {
        name.type = StrRet::Type::Wide;
        name.wide = text;
    }
    return kSOk;
}

HResult VirtualFolder::setNameOf(QWidget*, const ItemIdList*, const QString&, std::uint32_t, IdListPtr* result)
{
    if (result)
        result->reset();
    // Items of a computed list cannot be renamed.
    return kENotImpl;
}

HResult VirtualFolder::contextMenuOf(QWidget*, ItemSpan items, std::shared_ptr<ShellContextMenu>& result)
{
    result.reset();
    std::vector<FileMenuItem> entries;
    for (const ItemIdList* item : items) {
        const VirtualChild* c = find(item);
        // Every item must be a known direct child; one nested or unknown item fails the whole
        // request.
        if (!c || idListItemCount(item) != 1)
            return kEInvalidArg;
        FileMenuItem e;
        // An item without a file path passes its parsing name instead.
        e.path = c->path.isEmpty() ? c->parsingName.toUtf8() : c->path;
        e.folder = c->attributes & SFGAO_FOLDER;
        // Every kind except Recent is marked virtual.
        e.virtualItem = c->kind != ItemKind::Recent;
        entries.push_back(std::move(e));
    }
    // An empty selection gives no menu.
    if (entries.empty())
        return kEInvalidArg;
    result = std::make_shared<FileContextMenu>(std::move(entries));
    return kSOk;
}

HResult VirtualFolder::dropTargetOf(QWidget*, ItemSpan items, std::shared_ptr<ShellDropTarget>& result)
{
    result.reset();
    if (items.size() != 1)
        return kEInvalidArg;
    const VirtualChild* c = find(items[0]);
    // Only a single item that is a known child, carries SFGAO_DROPTARGET and has a path accepts
    // drops.
    if (!c || !(c->attributes & SFGAO_DROPTARGET) || c->path.isEmpty())
        return kENoInterface;
    result = std::make_shared<FileDropTarget>(c->path);
    return kSOk;
}

HResult VirtualFolder::createDropTarget(QWidget*, std::shared_ptr<ShellDropTarget>& result)
{
    result.reset();
    // The folder itself never accepts drops.
    return kENoInterface;
}

QByteArray VirtualFolder::nativePathOf(const ItemIdList* item) const
{
    // An empty id means the folder itself, and this base class has no native path.
    if (idListIsEmpty(item))
        return nativePath();
    const IdListPtr abs = joinIdLists(m_idList.get(), item);
    return ShellNamespace::nativePathOf(abs.get());
}

HResult VirtualFolder::getDefaultColumnState(int column, std::uint32_t& state)
{
    // Columns 0 to 3 are all on by default, whatever volumeColumns() says.
    if (column < 0 || column > 3)
        return kEInvalidArg;
    state = SHCOLSTATE_ONBYDEFAULT;
    return kSOk;
}

HResult VirtualFolder::getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail)
{
    static const char* const kVolume[] = {"Name", "Type", "Total Size", "Free Space"};
    static const char* const kPlain[] = {"Name", "Type", "Location"};
    const int count = volumeColumns() ? 4 : 3;
    if (column < 0 || column >= count)
        return kEInvalidArg;
    detail.str.type = StrRet::Type::Wide;
    // The size columns of a volume list are right-aligned. The name column is 25 characters wide
    // and the others are 15.
    detail.fmt = column >= 2 && volumeColumns() ? ShellDetail::Right : ShellDetail::Left;
    detail.cxChar = column == 0 ? 25 : 15;
    // An empty id asks for the column's header text.
    if (idListIsEmpty(item)) {
        detail.str.wide = QString::fromLatin1(volumeColumns() ? kVolume[column] : kPlain[column]);
        return kSOk;
    }
    const VirtualChild* c = find(item);
    if (!c)
        return hresultFromErrno(ENOENT);
    const QLocale loc;
    switch (column) {
    case 0:
        detail.str.wide = c->display;
        break;
    case 1:
        detail.str.wide = c->kind == ItemKind::Mount ? QStringLiteral("Volume")
                          : (c->attributes & SFGAO_FOLDER) ? QStringLiteral("Folder")
                                                           : QStringLiteral("File");
        break;
    case 2:
        // Without volume columns, column 2 is the parent folder of the path: "/home/a/doc.txt"
        // gives "/home/a", "/x" gives "/" because the cut is kept at least 1 long, and an empty
        // path stays empty.
        detail.str.wide = volumeColumns() ? (c->totalBytes >= 0 ? loc.formattedDataSize(c->totalBytes) : QString())
                                          : decodePath(c->path.left(std::max<qsizetype>(c->path.lastIndexOf('/'), 1)));
        break;
    case 3:
        // A size of -1 means unknown and shows as empty text; other sizes use the locale's size
        // format.
        detail.str.wide = c->freeBytes >= 0 ? loc.formattedDataSize(c->freeBytes) : QString();
        break;
    }
    return kSOk;
}

} // namespace platform
