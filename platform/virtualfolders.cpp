// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/virtualfolders.h"

#include "platform/fileverbs.h"
#include "platform/mounttable.h"
#include "platform/shellnamespace.h"

#include <QFile>
#include <QLocale>

#include <glib.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

namespace {

// Yields a fixed list of ids in order, moving each one to the caller. Once the list is used up, it
// answers kSFalse on every call.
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
class ChainEnum : public ShellEnum {
public:
    ChainEnum(std::unique_ptr<ShellEnum> first, std::unique_ptr<ShellEnum> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }
    // Drains the first enumerator and then the second. Any answer from the first other than
    // kSFalse, errors included, is passed through. The first enumerator is dropped only when it
    // ends, and a null second one ends the chain.
    HResult next(IdListPtr& item) override
    {
        if (m_first) {
            const HResult r = m_first->next(item);
            if (r != kSFalse)
                return r;
            m_first.reset();
        }
        return m_second ? m_second->next(item) : kSFalse;
    }

private:
    std::unique_ptr<ShellEnum> m_first, m_second;
};

// Decides by the base kind, so any kind whose base is FsFolder or FsFile counts as an item that
// the Desktop directory answers.
bool isFileSystemKind(ItemKind k)
{
    const ItemKind b = baseItemKind(k);
    return b == ItemKind::FsFolder || b == ItemKind::FsFile;
}

QString decodePath(const QByteArray& p) { return QFile::decodeName(p); }

// Fills the sizes from statvfs in fragment units: 1,000,000 blocks of 4096 bytes give
// 4,096,000,000 total. f_bavail counts only the space unprivileged users may use. If the call
// fails, both sizes stay -1.
void fillVolumeSizes(VirtualChild& c)
{
    struct statvfs vfs;
    if (statvfs(c.path.constData(), &vfs) == 0) {
        c.totalBytes = qint64(vfs.f_blocks) * qint64(vfs.f_frsize);
        c.freeBytes = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    }
}

// stat follows symbolic links, so a link to a folder counts as a folder. An empty path is never a
// folder.
bool isDir(const QByteArray& p)
{
    struct stat st;
    return !p.isEmpty() && stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// ---------------------------------------------------------------------------------------------

VirtualFolder::VirtualFolder(IdListPtr absolute) : m_idList(std::move(absolute)) {}

// Every earlier find() result points into the replaced vector and must not be used after this.
void VirtualFolder::reload()
{
    m_children = readChildren();
    m_loaded = true;
}

const VirtualChild* VirtualFolder::find(const ItemIdList* item) const
{
    // The first use loads the list; const lookups must still load, hence the cast.
    if (!m_loaded)
        const_cast<VirtualFolder*>(this)->reload();
    const ItemView v = idListFirstItem(item);
    if (!v.valid)
        return nullptr;
    // Matches the kind and name bytes of the first item only. If two children match, the first in
    // list order is returned.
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
    // For "Network/share/dir", first is "Network" and rest is "share/dir".
    const QString first = name.section(QLatin1Char('/'), 0, 0);
    const QString rest = name.section(QLatin1Char('/'), 1);
    for (const VirtualChild& c : m_children) {
        if (c.display.compare(first, Qt::CaseInsensitive) != 0 && QString::fromUtf8(c.name) != first)
            continue;
        IdListPtr item = makeSingleItem(c.kind, c.name);
        if (rest.isEmpty()) {
            result = std::move(item);
            return kSOk;
        }
        ShellFolderPtr sub;
        // A longer name is handed on: the matched child is bound as a folder, parses the rest, and
        // its ids follow the child's item. Any failure there is returned unchanged.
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
    // Reads the list again before filtering. Hidden items need SHCONTF_INCLUDEHIDDEN in addition
    // to the folder or non-folder flag that fits them.
    reload();
    std::vector<IdListPtr> items;
    for (const VirtualChild& c : m_children) {
        const bool folder = c.attributes & SFGAO_FOLDER;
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
    // An empty id would name this folder itself, which is not bound through here.
    if (idListIsEmpty(item))
        return kEInvalidArg;
    const IdListPtr abs = joinIdLists(m_idList.get(), item);
    return ShellNamespace::bindAbsolute(abs.get(), result);
}

HResult VirtualFolder::compareIds(int param, const ItemIdList* a, const ItemIdList* b)
{
    const bool ea = idListIsEmpty(a), eb = idListIsEmpty(b);
    // Empty ids come first: makeCompareResult gets -1 when only a is empty and 1 when only b is
    // empty.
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
        const bool fa = ca->attributes & SFGAO_FOLDER, fb = cb->attributes & SFGAO_FOLDER;
        // For example, a folder and a file compare as -1 whatever their names. Two mounts both of
        // rank 1 compare by total size only when the low 16 bits of param select column 2 in a
        // volume list; otherwise they compare by display text.
        if (fa != fb)
            c = fa ? -1 : 1;
        else if (ca->rank != cb->rank)
            c = ca->rank < cb->rank ? -1 : 1;
        else if ((param & 0xFFFF) == 2 && volumeColumns() && ca->totalBytes != cb->totalBytes)
            c = ca->totalBytes < cb->totalBytes ? -1 : 1;
        else {
            c = QString::compare(ca->display, cb->display, Qt::CaseInsensitive);
            // When display texts are equal without case, the name bytes decide, so two items with
            // the same display text still get an order.
            c = c != 0 ? c : compareNamesForDisplay(ca->name, cb->name);
        }
    }
    if (c != 0)
        return makeCompareResult(c);
    const ItemIdList* ra = idListNext(a);
    const ItemIdList* rb = idListNext(b);
    // When the first items are equal, an id that ends there sorts before a longer one. If both ids
    // go on, the folder of the shared first item compares the rest.
    if (idListIsEmpty(ra) || idListIsEmpty(rb))
        return makeCompareResult(idListIsEmpty(ra) == idListIsEmpty(rb) ? 0 : idListIsEmpty(ra) ? -1 : 1);
    const IdListPtr first = idListPrefix(a, 1);
    ShellFolderPtr child;
    const HResult r = bindToObject(first.get(), child);
    return failed(r) ? r : child->compareIds(param, ra, rb);
}

HResult VirtualFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    if (items.empty()) {
        // Only a folder-wide query with SFGAO_VALIDATE re-reads the list; per-item queries use the
        // cached list.
        if (mask & SFGAO_VALIDATE)
            reload();
        mask &= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        return kSOk;
    }
    std::uint32_t all = ~0u;
    for (const ItemIdList* item : items) {
        // An id of more than one item is asked of the folder that holds its last item, using a
        // fresh copy of the mask, and that answer joins the AND.
        if (idListItemCount(item) > 1) {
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
        // One unknown direct item fails the whole query with ENOENT.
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
    // Gives one of three forms: the full parsing name for FORPARSING alone, the name bytes as
    // UTF-8 for FORPARSING with INFOLDER, or the display text when FORPARSING is not set.
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER))
        text = c->parsingName;
    else if (flags & SHGDN_FORPARSING)
        text = QString::fromUtf8(c->name);
    else
        text = c->display;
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
    // Renaming is refused; a result pointer, if one is given, is cleared first.
    if (result)
        result->reset();
    return kENotImpl;
}

HResult VirtualFolder::contextMenuOf(QWidget*, ItemSpan items, std::shared_ptr<ShellContextMenu>& result)
{
    result.reset();
    std::vector<FileMenuItem> entries;
    for (const ItemIdList* item : items) {
        const VirtualChild* c = find(item);
        if (!c || idListItemCount(item) != 1)
            return kEInvalidArg;
        FileMenuItem e;
        e.path = c->path.isEmpty() ? c->parsingName.toUtf8() : c->path;
        e.folder = c->attributes & SFGAO_FOLDER;
        // Recent items are the only ones not marked virtual.
        e.virtualItem = c->kind != ItemKind::Recent;
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return kEInvalidArg;
    result = std::make_shared<FileContextMenu>(std::move(entries));
    return kSOk;
}

HResult VirtualFolder::dropTargetOf(QWidget*, ItemSpan items, std::shared_ptr<ShellDropTarget>& result)
{
    result.reset();
    // Drops go to exactly one item.
    if (items.size() != 1)
        return kEInvalidArg;
    const VirtualChild* c = find(items[0]);
    // A read-only volume lacks SFGAO_DROPTARGET, so it gives no drop target.
    if (!c || !(c->attributes & SFGAO_DROPTARGET) || c->path.isEmpty())
        return kENoInterface;
    result = std::make_shared<FileDropTarget>(c->path);
    return kSOk;
}

HResult VirtualFolder::createDropTarget(QWidget*, std::shared_ptr<ShellDropTarget>& result)
{
    result.reset();
    return kENoInterface;
}

QByteArray VirtualFolder::nativePathOf(const ItemIdList* item) const
{
    // An empty id returns this folder's own native path, which the desktop overrides.
    if (idListIsEmpty(item))
        return nativePath();
    const IdListPtr abs = joinIdLists(m_idList.get(), item);
    return ShellNamespace::nativePathOf(abs.get());
}

HResult VirtualFolder::getDefaultColumnState(int column, std::uint32_t& state)
{
    // Columns 0 to 3 are reported as shown by default.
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
    // Columns 2 and 3 are right-aligned only in volume lists. The name column gets 25 characters
    // and the others get 15.
    detail.fmt = column >= 2 && volumeColumns() ? ShellDetail::Right : ShellDetail::Left;
    detail.cxChar = column == 0 ? 25 : 15;
    if (idListIsEmpty(item)) {
        // An empty id gives the header labels: four with volume columns, otherwise three ending in
        // Location.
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
        // Column 2 is Total Size in a volume list and Location otherwise. Location is the path up
        // to its last slash, at least one byte long: "/home/a/doc.txt" gives "/home/a" and "/x"
        // gives "/".
        detail.str.wide = volumeColumns() ? (c->totalBytes >= 0 ? loc.formattedDataSize(c->totalBytes) : QString())
                                          : decodePath(c->path.left(std::max<qsizetype>(c->path.lastIndexOf('/'), 1)));
        break;
    case 3:
        // Free space is asked for only in volume lists, where column 3 exists; a value of -1 shows
        // as empty.
        detail.str.wide = c->freeBytes >= 0 ? loc.formattedDataSize(c->freeBytes) : QString();
        break;
    }
    return kSOk;
}

// ---------------------------------------------------------------------------------------------

DesktopFolder::DesktopFolder() : VirtualFolder(makeEmptyIdList())
{
    // The Desktop directory takes part only if it exists as a folder; otherwise m_desktopDir stays
    // null and the methods below fall back to the desktop's own entries. It is given the desktop's
    // empty id list, so the ids of its items sit directly under the desktop.
    const QByteArray dir = ShellNamespace::locations().desktop;
    if (isDir(dir))
        m_desktopDir = std::make_unique<FileSystemFolder>(makeEmptyIdList(), dir);
}

// Gives the Desktop directory's folder, or null when there is none.
FileSystemFolder* DesktopFolder::fileSystemPart() { return m_desktopDir.get(); }

std::vector<VirtualChild> DesktopFolder::readChildren()
{
    const ShellLocations& loc = ShellNamespace::locations();
    std::vector<VirtualChild> out;
    // Every entry is a folder with a property sheet. Its rank is its position in out, so entries
    // keep the order they are added in. A missing parsing name is taken from the decoded path.
    auto add = [&](const QByteArray& key, const char* display, const char* icon, std::uint32_t attrs, QByteArray path,
                   QString parsing) {
        VirtualChild c;
        c.kind = ItemKind::DesktopEntry;
        c.name = key;
        c.display = QString::fromLatin1(display);
        c.iconName = QString::fromLatin1(icon);
        c.attributes = attrs | SFGAO_FOLDER | SFGAO_HASPROPSHEET;
        c.path = std::move(path);
        c.parsingName = parsing.isEmpty() ? decodePath(c.path) : parsing;
        c.rank = int(out.size());
        out.push_back(std::move(c));
    };
    // Home and Documents are real directories that accept drops. The other entries have no path
    // and are reached by their addresses.
    const std::uint32_t fsDir = SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET;
    const std::uint32_t virt = SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
    if (isDir(loc.home))
        add(ShellNamespace::homeKey(), "Home", "user-home", fsDir, loc.home, {});
    // Documents is left out when it is the same as Home; Recent then gets rank 1 instead of 2.
    if (isDir(loc.documents) && loc.documents != loc.home)
        add(ShellNamespace::documentsKey(), "Documents", "folder-documents", fsDir, loc.documents, {});
    // These four entries are added whatever the file system holds.
    add(ShellNamespace::recentKey(), "Recent", "document-open-recent", virt, {}, QStringLiteral("recent:///"));
    add(ShellNamespace::computerKey(), "Computer", "computer", virt, {}, QStringLiteral("computer:///"));
    add(ShellNamespace::networkKey(), "Network", "network-workgroup", virt, {}, QStringLiteral("network:///"));
    add(ShellNamespace::trashKey(), "Trash", "user-trash", virt, {}, QStringLiteral("trash:///"));
    return out;
}

HResult DesktopFolder::parseDisplayName(const QString& name, IdListPtr& result)
{
    // Relative names are first looked up in the Desktop directory, so a name the directory
    // resolves is never matched against the entries. Absolute names and names the directory does
    // not find go to the entries.
    if (m_desktopDir && !name.isEmpty() && !name.startsWith(QLatin1Char('/'))) {
        if (succeeded(m_desktopDir->parseDisplayName(name, result)))
            return kSOk;
    }
    return VirtualFolder::parseDisplayName(name, result);
}

HResult DesktopFolder::enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result)
{
    std::unique_ptr<ShellEnum> own;
    // The base always returns kSOk, so its result is not checked.
    VirtualFolder::enumObjects(flags, own);
    std::unique_ptr<ShellEnum> files;
    // An unreadable Desktop folder leaves the desktop's own entries.
    if (m_desktopDir && failed(m_desktopDir->enumObjects(flags, files)))
        files.reset();
    // The desktop's own entries come first, then the directory's items. A null second part ends
    // the chain after the entries.
    result = std::make_unique<ChainEnum>(std::move(own), std::move(files));
    return kSOk;
}

HResult DesktopFolder::compareIds(int param, const ItemIdList* a, const ItemIdList* b)
{
    const ItemView va = idListFirstItem(a), vb = idListFirstItem(b);
    // Items are split by kind: file-system kinds belong to the Desktop directory and all other
    // kinds to the desktop's own entries.
    const bool fa = va.valid && isFileSystemKind(va.kind), fb = vb.valid && isFileSystemKind(vb.kind);
    // Two directory items are ordered by the directory's own rules. With no Desktop directory,
    // they fall through to the base comparison.
    if (fa && fb && m_desktopDir)
        return m_desktopDir->compareIds(param, a, b);
    if (fa != fb && va.valid && vb.valid)
        return makeCompareResult(fa ? 1 : -1); // the desktop's own entries first
    return VirtualFolder::compareIds(param, a, b);
}

HResult DesktopFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    // fs ends true only if every item is a file-system kind, and own ends true only if none is. An
    // empty span leaves both false.
    bool fs = !items.empty(), own = !items.empty();
    for (const ItemIdList* item : items) {
        const ItemView v = idListFirstItem(item);
        (v.valid && isFileSystemKind(v.kind) ? own : fs) = false;
    }
    // A set of only directory items goes to the directory. A set of only own entries, or an empty
    // span meaning the desktop itself, goes to the base.
    if (fs && m_desktopDir)
        return m_desktopDir->attributesOf(items, mask);
    if (own || items.empty())
        return VirtualFolder::attributesOf(items, mask);
    // A mixed set: the bits both parts share.
    std::uint32_t all = mask;
    // Each item is asked on its own with the caller's mask, and the results are ANDed, starting
    // from that mask.
    for (const ItemIdList* item : items) {
        std::uint32_t m = mask;
        const HResult r = attributesOf(ItemSpan(&item, 1), m);
        if (failed(r))
            return r;
        all &= m;
    }
    mask = all;
    return kSOk;
}

HResult DesktopFolder::displayNameOf(const ItemIdList* item, std::uint32_t flags, StrRet& name)
{
    if (idListIsEmpty(item)) {
        QString text = QStringLiteral("Desktop");
        // The desktop itself is named "Desktop", or the Desktop directory's path when a full
        // parsing name is asked for and that directory exists.
        if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER) && !nativePath().isEmpty())
            text = decodePath(nativePath());
        if (name.type == StrRet::Type::Ansi)
            setStrRetAnsi(name, text);
        else
            name.wide = text;
        return kSOk;
    }
    const ItemView v = idListFirstItem(item);
    // File-system items are named by the Desktop directory; the desktop's own entries and unknown
    // ids are named by the base.
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->displayNameOf(item, flags, name);
    return VirtualFolder::displayNameOf(item, flags, name);
}

HResult DesktopFolder::setNameOf(QWidget* owner, const ItemIdList* item, const QString& name, std::uint32_t flags,
                                 IdListPtr* result)
{
    const ItemView v = idListFirstItem(item);
    // Only Desktop directory items can be renamed; the base refuses the rest.
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->setNameOf(owner, item, name, flags, result);
    return VirtualFolder::setNameOf(owner, item, name, flags, result);
}

HResult DesktopFolder::contextMenuOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellContextMenu>& result)
{
    // The first item alone picks the handler, so a mixed selection that starts with a directory
    // item goes whole to the directory.
    const ItemView v = items.empty() ? ItemView() : idListFirstItem(items[0]);
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->contextMenuOf(owner, items, result);
    return VirtualFolder::contextMenuOf(owner, items, result);
}

HResult DesktopFolder::dropTargetOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellDropTarget>& result)
{
    const ItemView v = items.empty() ? ItemView() : idListFirstItem(items[0]);
    // As with menus, the first item decides where drops go.
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->dropTargetOf(owner, items, result);
    return VirtualFolder::dropTargetOf(owner, items, result);
}

HResult DesktopFolder::createDropTarget(QWidget* owner, std::shared_ptr<ShellDropTarget>& result)
{
    // Dropping on the desktop itself drops into the Desktop directory when there is one.
    if (m_desktopDir)
        return m_desktopDir->createDropTarget(owner, result);
    return VirtualFolder::createDropTarget(owner, result);
}

QByteArray DesktopFolder::nativePathOf(const ItemIdList* item) const
{
    // Items here are already absolute because the desktop's id list is empty, so no join is
    // needed.
    return idListIsEmpty(item) ? nativePath() : ShellNamespace::nativePathOf(item);
}

QByteArray DesktopFolder::nativePath() const { return m_desktopDir ? m_desktopDir->nativePath() : QByteArray(); }

HResult DesktopFolder::getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail)
{
    // For a directory item, Type comes from the directory's column 2. Location keeps the result
    // code of asking for column 0 but shows the Desktop directory's path, where every such item
    // lives.
    const ItemView v = idListFirstItem(item);
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir) {
        // The desktop's columns are Name, Type and Location.
        if (column == 2) {
            const HResult r = m_desktopDir->getDetailsOf(item, 0, detail);
            detail.str.wide = decodePath(nativePath());
            return r;
        }
        return m_desktopDir->getDetailsOf(item, column == 1 ? 2 : column, detail);
    }
    return VirtualFolder::getDetailsOf(item, column, detail);
}

// ---------------------------------------------------------------------------------------------

VolumesFolder::VolumesFolder(IdListPtr absolute, bool networkOnly)
    : VirtualFolder(std::move(absolute)), m_networkOnly(networkOnly)
{
}

std::vector<VirtualChild> VolumesFolder::readChildren()
{
    std::vector<VirtualChild> out;
    // Makes one item per mount in the mount table; a network-only folder skips local mounts.
    for (const MountInfo& m : MountTable::instance().mounts()) {
        if (m_networkOnly && !m.network)
            continue;
        VirtualChild c;
        c.kind = ItemKind::Mount;
        // The mount path bytes name the item, so find() matches it only while that path is in the
        // mount table. The display text falls back to the decoded path when the mount has no name.
        c.name = m.mountPath;
        c.display = m.name.isEmpty() ? decodePath(m.mountPath) : m.name;
        c.parsingName = decodePath(m.mountPath);
        c.path = m.mountPath;
        // The icon is chosen in this order: network, then removable, then plain disk.
        c.iconName = m.network ? QStringLiteral("folder-remote")
                     : m.removable ? QStringLiteral("drive-removable-media")
                                   : QStringLiteral("drive-harddisk");
        c.attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER |
                       SFGAO_HASPROPSHEET | SFGAO_CANLINK | SFGAO_CANCOPY;
        if (m.removable)
            c.attributes |= SFGAO_REMOVABLE;
        if (m.network)
            c.attributes |= SFGAO_SHARE;
        // Read-only mounts get SFGAO_READONLY and lack SFGAO_DROPTARGET, so dropTargetOf refuses
        // them.
        if (m.readOnly)
            c.attributes |= SFGAO_READONLY;
        else
            c.attributes |= SFGAO_DROPTARGET;
        // "/" gets rank 0 and every other mount gets 1, so the root sorts before the other mounts,
        // which then sort by size or name.
        c.rank = m.mountPath == "/" ? 0 : 1;
        // Sizes ask the volume itself: a dead network volume would block, so not for those.
        if (!m.network)
            fillVolumeSizes(c);
        out.push_back(std::move(c));
    }
    return out;
}

HResult VolumesFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    // Refreshes the mount table before the base re-reads the list on SFGAO_VALIDATE; in the other
    // order the list would be read from stale mounts.
    if (items.empty() && (mask & SFGAO_VALIDATE))
        MountTable::instance().refresh();
    return VirtualFolder::attributesOf(items, mask);
}

// ---------------------------------------------------------------------------------------------

RecentFolder::RecentFolder(IdListPtr absolute) : VirtualFolder(std::move(absolute)) {}

std::vector<VirtualChild> RecentFolder::readChildren()
{
    std::vector<VirtualChild> out;
    // Recent documents come from a GLib bookmark file. An empty file name or a failed load gives
    // an empty list.
    const QByteArray file = ShellNamespace::locations().recentFile;
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    if (!file.isEmpty() && g_bookmark_file_load_from_file(bookmarks, file.constData(), nullptr)) {
        gsize count = 0;
        gchar** uris = g_bookmark_file_get_uris(bookmarks, &count);
        struct Entry {
            QByteArray uri, path;
            qint64 when;
        };
        std::vector<Entry> entries;
        for (gsize i = 0; i < count; ++i) {
            const QByteArray uri(uris[i]);
            // Entries whose URI gives no path, or whose file no longer exists, are left out.
            const QByteArray path = pathOfFileUri(uri);
            struct stat st;
            if (path.isEmpty() || stat(path.constData(), &st) != 0)
                continue;
            GDateTime* visited = g_bookmark_file_get_visited_date_time(bookmarks, uris[i], nullptr);
            GDateTime* modified = g_bookmark_file_get_modified_date_time(bookmarks, uris[i], nullptr);
            // The time used is the later of the last visit and the last change, in Unix seconds.
            // An entry with neither date gets 0 and sorts last.
            qint64 when = 0;
            if (visited)
                when = g_date_time_to_unix(visited);
            if (modified)
                when = std::max<qint64>(when, g_date_time_to_unix(modified));
            entries.push_back({uri, path, when});
        }
        g_strfreev(uris);
        // Sorts newest first. The sort is stable, so entries with equal times keep the bookmark
        // file's order: times 50, 90, 50 give 90, then both 50s in file order.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
        for (const Entry& e : entries) {
            VirtualChild c;
            c.kind = ItemKind::Recent;
            // The URI is the item's name, so find() matches the item by it across reloads. The
            // display text is the last path component.
            c.name = e.uri;
            c.path = e.path;
            c.display = QString::fromUtf8(e.path.mid(e.path.lastIndexOf('/') + 1));
            c.parsingName = decodePath(e.path);
            const bool folder = isDir(e.path);
            // Every item is a link that can be copied; folders get the folder bits and other files
            // get SFGAO_STREAM.
            c.attributes = SFGAO_FILESYSTEM | SFGAO_LINK | SFGAO_CANCOPY | SFGAO_CANLINK | SFGAO_HASPROPSHEET |
                           (folder ? SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER : SFGAO_STREAM);
            // Rank follows the sorted order, so compareIds keeps newest first among folders and
            // among files.
            c.rank = int(out.size());
            out.push_back(std::move(c));
        }
    }
    // The bookmark file is freed whether or not loading worked.
    g_bookmark_file_free(bookmarks);
    return out;
}

} // namespace platform
