// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/desktopfolder.h"

#include "platform/shellnamespace.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {

// Yields every item of the first enumerator, then every item of the second. Either one may be
// null, and once the first reports kSFalse it is released, so later calls go straight to the
// second.
class ChainEnum : public ShellEnum {
public:
    ChainEnum(std::unique_ptr<ShellEnum> first, std::unique_ptr<ShellEnum> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }
    HResult next(IdListPtr& item) override
    {
        if (m_first) {
            const HResult r = m_first->next(item);
            // Any result other than kSFalse, failures included, is passed on unchanged; only
            // kSFalse moves the chain on to the second enumerator.
            if (r != kSFalse)
                return r;
            m_first.reset();
        }
        return m_second ? m_second->next(item) : kSFalse;
    }

private:
    std::unique_ptr<ShellEnum> m_first, m_second;
};

// True when the base kind is a file-system folder or file; the methods below route such items to
// the Desktop directory's folder rather than to the desktop's own entries.
bool isFileSystemKind(ItemKind k)
{
    const ItemKind b = baseItemKind(k);
    return b == ItemKind::FsFolder || b == ItemKind::FsFile;
}

QString decodePath(const QByteArray& p) { return QFile::decodeName(p); }

// False for an empty path, a path stat cannot read, or anything that is not a directory. stat
// follows symbolic links, so a link to a directory counts as one.
bool isDir(const QByteArray& p)
{
    struct stat st;
    return !p.isEmpty() && stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// The desktop is the root, so its id list is empty, and the Desktop directory's folder gets the
// same empty root. That folder is made only when the location is an existing directory, so every
// method below checks m_desktopDir before routing to it.
DesktopFolder::DesktopFolder() : VirtualFolder(makeEmptyIdList())
{
    const QByteArray dir = ShellNamespace::locations().desktop;
    if (isDir(dir))
        m_desktopDir = std::make_unique<FileSystemFolder>(makeEmptyIdList(), dir);
}

FileSystemFolder* DesktopFolder::fileSystemPart() { return m_desktopDir.get(); }

// Builds the desktop's own entries in a fixed order, each ranked by its position in the list. Home
// and Documents are added only when they are directories, and Documents is skipped when it is the
// same path as Home. The four virtual entries are always added, with no path and a fixed parsing
// address.
std::vector<VirtualChild> DesktopFolder::readChildren()
{
    const ShellLocations& loc = ShellNamespace::locations();
    std::vector<VirtualChild> out;
    auto add = [&](const QByteArray& key, const char* display, const char* icon, std::uint32_t attrs, QByteArray path,
                   QString parsing) {
        VirtualChild c;
        c.kind = ItemKind::DesktopEntry;
        c.name = key;
        c.display = QString::fromLatin1(display);
        c.iconName = QString::fromLatin1(icon);
        // Every entry is marked as a folder with a property sheet, whatever attrs holds.
        c.attributes = attrs | SFGAO_FOLDER | SFGAO_HASPROPSHEET;
        c.path = std::move(path);
        // An entry with no explicit parsing name parses as its decoded native path.
        c.parsingName = parsing.isEmpty() ? decodePath(c.path) : parsing;
        c.rank = int(out.size());
        out.push_back(std::move(c));
    };
    const std::uint32_t fsDir = SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET;
    const std::uint32_t virt = SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
    if (isDir(loc.home))
        add(ShellNamespace::homeKey(), "Home", "user-home", fsDir, loc.home, {});
    if (isDir(loc.documents) && loc.documents != loc.home)
        add(ShellNamespace::documentsKey(), "Documents", "folder-documents", fsDir, loc.documents, {});
    add(ShellNamespace::recentKey(), "Recent", "document-open-recent", virt, {}, QStringLiteral("recent:///"));
    add(ShellNamespace::computerKey(), "Computer", "computer", virt, {}, QStringLiteral("computer:///"));
    add(ShellNamespace::networkKey(), "Network", "network-workgroup", virt, {}, QStringLiteral("network:///"));
    add(ShellNamespace::trashKey(), "Trash", "user-trash", virt, {}, QStringLiteral("trash:///"));
    return out;
}

// A relative name is tried in the Desktop directory first. An absolute name, an empty one, or one
// the directory fails to parse goes to the virtual folder.
HResult DesktopFolder::parseDisplayName(const QString& name, IdListPtr& result)
{
    if (m_desktopDir && !name.isEmpty() && !name.startsWith(QLatin1Char('/'))) {
        if (succeeded(m_desktopDir->parseDisplayName(name, result)))
            return kSOk;
    }
    return VirtualFolder::parseDisplayName(name, result);
}

// The desktop's own entries come before the Desktop directory's contents in one chain, and the
// call returns kSOk whatever the parts report.
HResult DesktopFolder::enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result)
{
    std::unique_ptr<ShellEnum> own;
    VirtualFolder::enumObjects(flags, own);
    std::unique_ptr<ShellEnum> files;
    // An unreadable Desktop folder leaves the desktop's own entries.
    if (m_desktopDir && failed(m_desktopDir->enumObjects(flags, files)))
        files.reset();
    result = std::make_unique<ChainEnum>(std::move(own), std::move(files));
    return kSOk;
}

// Two file-system items are ordered by the Desktop directory. A file-system item compared with a
// desktop entry sorts after it. Anything else, including invalid ids, goes to the virtual folder.
HResult DesktopFolder::compareIds(int param, const ItemIdList* a, const ItemIdList* b)
{
    const ItemView va = idListFirstItem(a), vb = idListFirstItem(b);
    const bool fa = va.valid && isFileSystemKind(va.kind), fb = vb.valid && isFileSystemKind(vb.kind);
    if (fa && fb && m_desktopDir)
        return m_desktopDir->compareIds(param, a, b);
    if (fa != fb && va.valid && vb.valid)
        return makeCompareResult(fa ? 1 : -1); // the desktop's own entries first
    return VirtualFolder::compareIds(param, a, b);
}

HResult DesktopFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    // fs ends true only if every item is a file-system item, and own only if none is. Both start
    // false for an empty span, which then goes to the virtual folder.
    bool fs = !items.empty(), own = !items.empty();
    for (const ItemIdList* item : items) {
        const ItemView v = idListFirstItem(item);
        (v.valid && isFileSystemKind(v.kind) ? own : fs) = false;
    }
    if (fs && m_desktopDir)
        return m_desktopDir->attributesOf(items, mask);
    if (own || items.empty())
        return VirtualFolder::attributesOf(items, mask);
    // A mixed set: the bits both parts share.
    std::uint32_t all = mask;
    // Each item is asked alone through this same method, and the result is the AND of the per-item
    // masks; for example, 0b110 and 0b011 give 0b010. The first failure is returned as it is.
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
    // The empty id names the desktop itself. Its text is "Desktop", or, for a parsing name asked
    // outside a folder, the Desktop directory's decoded path when there is one.
    if (idListIsEmpty(item)) {
        QString text = QStringLiteral("Desktop");
        if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER) && !nativePath().isEmpty())
            text = decodePath(nativePath());
        // The string type the caller set in name decides whether the text is stored as ANSI or as
        // wide.
        if (name.type == StrRet::Type::Ansi)
            setStrRetAnsi(name, text);
        else
            name.wide = text;
        return kSOk;
    }
    const ItemView v = idListFirstItem(item);
    // As in the methods after this one, the first item's kind picks the part: file-system items go
    // to the Desktop directory when it exists, and everything else goes to the virtual folder.
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->displayNameOf(item, flags, name);
    return VirtualFolder::displayNameOf(item, flags, name);
}

HResult DesktopFolder::setNameOf(QWidget* owner, const ItemIdList* item, const QString& name, std::uint32_t flags,
                                 IdListPtr* result)
{
    const ItemView v = idListFirstItem(item);
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->setNameOf(owner, item, name, flags, result);
    return VirtualFolder::setNameOf(owner, item, name, flags, result);
}

HResult DesktopFolder::contextMenuOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellContextMenu>& result)
{
    // Only the first item is looked at, so a mixed selection is routed by its first item's kind;
    // an empty selection goes to the virtual folder.
    const ItemView v = items.empty() ? ItemView() : idListFirstItem(items[0]);
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->contextMenuOf(owner, items, result);
    return VirtualFolder::contextMenuOf(owner, items, result);
}

HResult DesktopFolder::dropTargetOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellDropTarget>& result)
{
    const ItemView v = items.empty() ? ItemView() : idListFirstItem(items[0]);
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir)
        return m_desktopDir->dropTargetOf(owner, items, result);
    return VirtualFolder::dropTargetOf(owner, items, result);
}

HResult DesktopFolder::createDropTarget(QWidget* owner, std::shared_ptr<ShellDropTarget>& result)
{
    // A drop on the desktop itself lands in the Desktop directory when there is one.
    if (m_desktopDir)
        return m_desktopDir->createDropTarget(owner, result);
    return VirtualFolder::createDropTarget(owner, result);
}

QByteArray DesktopFolder::nativePathOf(const ItemIdList* item) const
{
    // The empty id is the desktop itself; any other id is resolved by ShellNamespace.
    return idListIsEmpty(item) ? nativePath() : ShellNamespace::nativePathOf(item);
}

// Empty when no Desktop directory exists.
QByteArray DesktopFolder::nativePath() const { return m_desktopDir ? m_desktopDir->nativePath() : QByteArray(); }

HResult DesktopFolder::getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail)
{
    const ItemView v = idListFirstItem(item);
    if (v.valid && isFileSystemKind(v.kind) && m_desktopDir) {
        // The desktop's columns are Name, Type and Location.
        if (column == 2) {
            // Column 2 takes the directory's Name result code but replaces the text with the
            // Desktop directory's decoded path. Column 1 asks the directory's column 2, and column
            // 0 passes through unchanged.
            const HResult r = m_desktopDir->getDetailsOf(item, 0, detail);
            detail.str.wide = decodePath(nativePath());
            return r;
        }
        return m_desktopDir->getDetailsOf(item, column == 1 ? 2 : column, detail);
    }
    return VirtualFolder::getDetailsOf(item, column, detail);
}

} // namespace platform
