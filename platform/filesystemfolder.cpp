// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/filesystemfolder.h"

#include "platform/filetypes.h"
#include "platform/filecontextmenu.h"
#include "platform/filedroptarget.h"
#include "platform/shellnamespace.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Yields the directory's entries one per next() call as single-item id lists, filtered by the
// SHCONTF flags; it owns the DIR stream and closes it on destruction.
class DirEnum : public ShellEnum {
public:
    DirEnum(DIR* dir, QByteArray path, std::uint32_t flags) : m_dir(dir), m_path(std::move(path)), m_flags(flags) {}
    ~DirEnum() override { closedir(m_dir); }

    HResult next(IdListPtr& item) override
    {
        for (;;) {
            // errno is cleared first because readdir returns null both at the end and on error:
            // errno 0 ends the listing with kSFalse, anything else is reported as an error.
            errno = 0;
            const dirent* e = readdir(m_dir);
            if (!e)
                return errno ? hresultFromErrno(errno) : kSFalse;
            const char* n = e->d_name;
            // Skips "." and ".." unconditionally.
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            // Any other name starting with '.' is hidden unless SHCONTF_INCLUDEHIDDEN is set.
            if (n[0] == '.' && !(m_flags & SHCONTF_INCLUDEHIDDEN))
                continue;
            // One stat relative to the open directory gives the kind of a link's target and
            // the rights the item's attributes need, without a walk of the full path.
            const ItemKind kind = FileSystemFolder::kindOfEntryAt(dirfd(m_dir), n, e->d_type);
            const bool folder = baseItemKind(kind) == ItemKind::FsFolder;
            // A link to a folder counts as a folder here, so it needs SHCONTF_FOLDERS to be
            // listed.
            if (folder ? !(m_flags & SHCONTF_FOLDERS) : !(m_flags & SHCONTF_NONFOLDERS))
                continue;
            item = makeSingleItem(kind, n, std::strlen(n));
            return kSOk;
        }
    }

private:
    DIR* m_dir;
    QByteArray m_path;
    std::uint32_t m_flags;
};

ItemKind baseKind(ItemKind k) { return baseItemKind(k); }
bool isLinkKind(ItemKind k) { return isLinkItemKind(k); }

QString decodeName(const QByteArray& name) { return QString::fromUtf8(name); }

// Name of the last item of an id list, e.g. the folder's own name when given its absolute list.
QByteArray lastNameOf(const ItemIdList* item)
{
    return idListFirstItem(idListLast(item)).name;
}

// Joins the names of all items with '/', without a leading slash; an empty list gives an empty
// path.
QByteArray relativePathOf(const ItemIdList* item)
{
    QByteArray rel;
    for (const ItemIdList* p = item; p && !idListIsEmpty(p); p = idListNext(p)) {
        if (!rel.isEmpty())
            rel += '/';
        rel += idListFirstItem(p).name;
    }
    return rel;
}

// Ten characters in the style of ls, e.g. mode 040755 gives "drwxr-xr-x"; any non-directory, a
// link or device included, shows '-' first.
QString permissionsText(mode_t m)
{
    const char s[10] = {char(S_ISDIR(m) ? 'd' : '-'), char(m & S_IRUSR ? 'r' : '-'), char(m & S_IWUSR ? 'w' : '-'),
                        char(m & S_IXUSR ? 'x' : '-'), char(m & S_IRGRP ? 'r' : '-'), char(m & S_IWGRP ? 'w' : '-'),
                        char(m & S_IXGRP ? 'x' : '-'), char(m & S_IROTH ? 'r' : '-'), char(m & S_IWOTH ? 'w' : '-'),
                        char(m & S_IXOTH ? 'x' : '-')};
    return QString::fromLatin1(s, 10);
}

// Rejects empty names, "." and "..", any '/', and an embedded NUL byte, which a QByteArray can
// hold but a system call would cut short.
bool validNewName(const QByteArray& n)
{
    return !n.isEmpty() && n != "." && n != ".." && !n.contains('/') && !n.contains('\0');
}

} // namespace

// Returns -1, 0 or 1. Case-insensitive numeric collation orders "file9" before "file10"; when the
// collator ties, the raw bytes decide, so "A" (0x41) precedes "a" and only identical names compare
// equal.
int compareNamesForDisplay(const QByteArray& a, const QByteArray& b)
{
    // One collator per thread and locale: making one costs far more than a comparison.
    thread_local QString locName;
    thread_local QCollator collator;
    QLocale loc;
    // The collator is rebuilt only when this thread's default locale name changes.
    if (locName != loc.name()) {
        locName = loc.name();
        // The toolkit's C-locale collator compares code points and ignores numeric mode; a user
        // without a locale still expects "file9" before "file10".
        if (loc.language() == QLocale::C)
            loc = QLocale(QLocale::English, QLocale::UnitedStates);
        collator = QCollator(loc);
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    // Names are decoded as UTF-8 for collation; invalid bytes are replaced during decoding, which
    // the byte comparison below then disambiguates.
    const int c = collator.compare(decodeName(a), decodeName(b));
    if (c != 0)
        return c < 0 ? -1 : 1;
    const int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// `want` is a mask of the rwx bits of one class: 4 read, 2 write, 1 execute. Only one class
// applies, chosen owner first, then group, then others. Example: mode 0640, another owner, file
// group among the process's groups gives bits 4, so read is allowed and write is not.
bool modeAllows(mode_t mode, uid_t uid, gid_t gid, int want)
{
    // The process's groups, read again only when its user changes: asking the kernel for them
    // per item would cost a listing dearly.
    struct Identity {
        uid_t uid = uid_t(-1);
        gid_t gid = 0;
        std::vector<gid_t> groups;
        void refresh()
        {
            uid = geteuid();
            gid = getegid();
            // getgroups(0, nullptr) returns the count; the second call fills the list, and the
            // vector shrinks to the number actually returned, or to zero on failure.
            const int n = getgroups(0, nullptr);
            groups.assign(std::size_t(std::max(n, 0)), 0);
            if (n > 0)
                groups.resize(std::size_t(std::max(getgroups(n, groups.data()), 0)));
        }
    };
    thread_local Identity me;
    // The cache is refreshed only when the effective user changes; a group change under the same
    // user is not seen.
    if (me.uid != geteuid())
        me.refresh();
    // For root every right is granted, except that execute still needs at least one x bit in the
    // mode.
    if (me.uid == 0)
        return want != 1 || (mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    int bits;
    if (uid == me.uid)
        bits = (mode >> 6) & 7;
    else if (gid == me.gid || std::find(me.groups.begin(), me.groups.end(), gid) != me.groups.end())
        bits = (mode >> 3) & 7;
    else
        bits = mode & 7;
    return (bits & want) == want;
}

// Each folder starts with its own empty entry-information cache, shared through a shared pointer.
FileSystemFolder::FileSystemFolder(IdListPtr absolute, QByteArray path, bool pathHidden)
    : m_idList(std::move(absolute)), m_path(std::move(path)), m_pathHidden(pathHidden),
      m_info(std::make_shared<FileEntryInfoCache>())
{
}

// Classifies a directory entry from its readdir type: folders and plain kinds need no system call,
// links and unknown types are examined with fstatat relative to dirFd.
ItemKind FileSystemFolder::kindOfEntryAt(int dirFd, const char* name, unsigned char dtype)
{
    // The entry's type tells most kinds; only links and unknown types cost a stat.
    if (dtype == DT_DIR)
        return ItemKind::FsFolder;
    // Sockets, devices, pipes and regular files all count as files.
    if (dtype != DT_LNK && dtype != DT_UNKNOWN)
        return ItemKind::FsFile;
    struct stat st;
    bool link = dtype == DT_LNK;
    // Some file systems report no type; the entry is then examined without following links, and a
    // failed call makes it a file.
    if (dtype == DT_UNKNOWN) {
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return ItemKind::FsFile;
        link = S_ISLNK(st.st_mode);
        if (!link)
            return S_ISDIR(st.st_mode) ? ItemKind::FsFolder : ItemKind::FsFile;
    }
    // A dangling link or a loop is a file.
    const bool dir = fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    // A link is marked as such and classed by its target: a folder only if the followed fstatat
    // succeeds and finds a directory.
    return withLinkMark(dir ? ItemKind::FsFolder : ItemKind::FsFile);
}

ItemKind FileSystemFolder::kindOfEntry(const QByteArray& dir, const QByteArray& name, unsigned char dtype, bool* isLink)
{
    // AT_FDCWD with the joined path makes a relative `dir` resolve against the process's working
    // directory; `isLink` must not be null.
    const ItemKind k = kindOfEntryAt(AT_FDCWD, joinNativePath(dir, name).constData(), dtype);
    *isLink = isLinkItemKind(k);
    return k;
}

HResult FileSystemFolder::parseDisplayName(const QString& name, IdListPtr& result)
{
    result.reset();
    // Only relative names are parsed; after cleanPath, "a/./b/" becomes "a/b" and "a/../.."
    // becomes "..", which is refused below.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return kEInvalidArg;
    const QByteArray rel = QFile::encodeName(QDir::cleanPath(name));
    if (rel.startsWith("..") || rel == ".")
        return kEInvalidArg;
    const QByteArray full = joinNativePath(m_path, rel);
    struct stat st;
    // lstat after a failed stat lets a dangling link still parse.
    if (stat(full.constData(), &st) != 0 && lstat(full.constData(), &st) != 0)
        return hresultFromErrno(errno);
    IdListBuilder b;
    QByteArray dir = m_path;
    // Each component's kind comes from a stat of its path under the growing directory, so every
    // intermediate folder is classified in turn.
    for (const QByteArray& part : rel.split('/')) {
        bool link = false;
        b.append(kindOfEntry(dir, part, DT_UNKNOWN, &link), part);
        dir = joinNativePath(dir, part);
    }
    result = b.take();
    return kSOk;
}

HResult FileSystemFolder::enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result)
{
    result.reset();
    // A new listing starts with a fresh information cache and forgets the cached writability, so
    // both reflect the folder as it is now.
    m_info = std::make_shared<FileEntryInfoCache>();
    m_writable = -1;
    DIR* dir = opendir(m_path.constData());
    if (!dir)
        return hresultFromErrno(errno);
    result = std::make_unique<DirEnum>(dir, m_path, flags);
    return kSOk;
}

HResult FileSystemFolder::bindToObject(const ItemIdList* item, ShellFolderPtr& result)
{
    result.reset();
    if (idListIsEmpty(item))
        return kEInvalidArg;
    // The child's absolute id list is this folder's list followed by the relative one, bound
    // through the namespace rather than built here.
    const IdListPtr abs = joinIdLists(m_idList.get(), item);
    return ShellNamespace::bindAbsolute(abs.get(), result);
}

const FileEntryInfo& FileSystemFolder::infoOf(const QByteArray& name)
{
    // Results are cached per name until the cache is replaced by a new enumeration or an
    // SFGAO_VALIDATE query.
    auto it = m_info->constFind(name);
    if (it != m_info->constEnd())
        return *it;
    FileEntryInfo info;
    struct stat st;
    const QByteArray full = joinNativePath(m_path, name);
    // stat follows links and lstat covers dangling ones; if both fail, an entry with ok false is
    // cached, so the failure is not retried until the cache is replaced.
    if (stat(full.constData(), &st) == 0 || lstat(full.constData(), &st) == 0) {
        info.ok = true;
        info.mode = st.st_mode;
        info.uid = st.st_uid;
        info.gid = st.st_gid;
        info.size = st.st_size;
        // Milliseconds since the epoch: 10 s and 2 500 000 ns give 10002.
        info.mtimeMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    }
    // A deep copy of the key: `name` may point into an id list.
    return *m_info->insert(QByteArray(name.constData(), name.size()), info);
}

bool FileSystemFolder::parentWritable()
{
    // -1 means not yet checked; creating, renaming or deleting entries needs both write and search
    // rights on the directory.
    if (m_writable < 0)
        m_writable = access(m_path.constData(), W_OK | X_OK) == 0 ? 1 : 0;
    return m_writable == 1;
}

// Folders always sort before files whatever the column. Column 1 compares file sizes, 2 file type
// names, 3 modification times (for folders too); any other column, and every tie, falls back to
// the name.
int FileSystemFolder::compareItems(int column, const ItemView& a, const ItemView& b)
{
    const bool fa = baseKind(a.kind) == ItemKind::FsFolder;
    const bool fb = baseKind(b.kind) == ItemKind::FsFolder;
    if (fa != fb)
        return fa ? -1 : 1;
    int c = 0;
    switch (column) {
    case 1:
        if (!fa) {
            const qint64 sa = infoOf(a.name).size, sb = infoOf(b.name).size;
            c = sa < sb ? -1 : sa > sb ? 1 : 0;
        }
        break;
    case 2:
        if (!fa)
            c = QString::compare(fileTypeName(decodeName(a.name), false), fileTypeName(decodeName(b.name), false),
                                 Qt::CaseInsensitive);
        break;
    case 3: {
        const qint64 ta = infoOf(a.name).mtimeMs, tb = infoOf(b.name).mtimeMs;
        c = ta < tb ? -1 : ta > tb ? 1 : 0;
        break;
    }
    default:
        break;
    }
    if (c != 0)
        return c < 0 ? -1 : 1;
    c = compareNamesForDisplay(a.name, b.name);
    // A final tie on the name is broken by the kind's enumeration order, so zero means same name
    // bytes and same kind.
    if (c == 0 && baseKind(a.kind) != baseKind(b.kind))
        c = static_cast<int>(baseKind(a.kind)) < static_cast<int>(baseKind(b.kind)) ? -1 : 1;
    return c;
}

HResult FileSystemFolder::compareIds(int param, const ItemIdList* a, const ItemIdList* b)
{
    const bool ea = idListIsEmpty(a), eb = idListIsEmpty(b);
    // An empty list sorts before a non-empty one; two empty lists are equal.
    if (ea || eb)
        return makeCompareResult(ea == eb ? 0 : ea ? -1 : 1);
    const ItemView va = idListFirstItem(a), vb = idListFirstItem(b);
    if (!va.valid || !vb.valid)
        return kEInvalidArg;
    // Only the low 16 bits of `param` select the column; the full value is handed on to child
    // folders.
    const int c = compareItems(param & 0xFFFF, va, vb);
    if (c != 0)
        return makeCompareResult(c);
    const ItemIdList* ra = idListNext(a);
    const ItemIdList* rb = idListNext(b);
    const bool era = idListIsEmpty(ra), erb = idListIsEmpty(rb);
    if (era || erb)
        return makeCompareResult(era == erb ? 0 : era ? -1 : 1);
    // The first items are equal, so the comparison continues in the child folder they name, on the
    // remaining items.
    const IdListPtr first = idListPrefix(a, 1);
    ShellFolderPtr child;
    const HResult r = bindToObject(first.get(), child);
    if (failed(r))
        return r;
    return child->compareIds(param, ra, rb);
}

HResult FileSystemFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    if (items.empty()) {
        // An empty item list asks about this folder itself; SFGAO_VALIDATE drops the cached entry
        // information.
        if (mask & SFGAO_VALIDATE)
            m_info = std::make_shared<FileEntryInfoCache>();
        // For the folder itself only these four attributes can be reported, and only if asked.
        mask &= SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
        return kSOk;
    }
    const std::uint32_t asked = mask;
    // Starts with every bit set and is ANDed with each item's attributes, so the result keeps only
    // those all items share.
    std::uint32_t all = ~0u;
    for (const ItemIdList* item : items) {
        // A deeper list is answered by the folder that holds its last item.
        if (idListItemCount(item) > 1) {
            // Example: for "a/b/c" the folder for "a/b" is bound and asked about "c" alone.
            const IdListPtr parent = idListPrefix(item, idListItemCount(item) - 1);
            ShellFolderPtr sub;
            const HResult r = bindToObject(parent.get(), sub);
            if (failed(r))
                return r;
            const ItemIdList* last = idListLast(item);
            std::uint32_t m = asked;
            const HResult r2 = sub->attributesOf(ItemSpan(&last, 1), m);
            if (failed(r2))
                return r2;
            all &= m;
            continue;
        }
        const ItemRef v = idListFirstRef(item);
        if (!v.valid)
            return kEInvalidArg;
        const bool folder = baseKind(v.kind) == ItemKind::FsFolder;
        std::uint32_t a = SFGAO_FILESYSTEM;
        if (folder)
            a |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        else
            a |= SFGAO_STREAM;
        if (isLinkKind(v.kind))
            a |= SFGAO_LINK;
        // Any name starting with '.' counts as hidden.
        if (v.size > 0 && v.name[0] == '.')
            a |= SFGAO_HIDDEN;
        const std::uint32_t needInfo = SFGAO_READONLY | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE |
                                       SFGAO_CANLINK | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET;
        // Only the attributes in needInfo cost a stat, so callers that ask for none of them skip
        // it.
        if (asked & needInfo) {
            // Property sheet and link are offered even when the stat below fails.
            a |= SFGAO_HASPROPSHEET | SFGAO_CANLINK;
            // One stat of the entry's full path, built on the stack; only callers that ask
            // for rights pay it.
            char full[PATH_MAX];
            struct stat st;
            bool ok = false;
            // The full path plus its terminating zero must fit in PATH_MAX; a longer path gets no
            // stat, and only the parent's writability still counts. With m_path "/" no second
            // slash is added, giving "/name".
            if (m_path.size() + 1 + v.size < PATH_MAX) {
                std::memcpy(full, m_path.constData(), std::size_t(m_path.size()));
                std::size_t at = std::size_t(m_path.size());
                if (at == 0 || full[at - 1] != '/')
                    full[at++] = '/';
                std::memcpy(full + at, v.name, std::size_t(v.size));
                full[at + std::size_t(v.size)] = 0;
                ok = stat(full, &st) == 0 || lstat(full, &st) == 0;
            }
            if (ok) {
                // Read right allows copying; without write right the item is read-only, while a
                // writable folder becomes a drop target.
                if (modeAllows(st.st_mode, st.st_uid, st.st_gid, 4))
                    a |= SFGAO_CANCOPY;
                if (!modeAllows(st.st_mode, st.st_uid, st.st_gid, 2))
                    a |= SFGAO_READONLY;
                else if (folder)
                    a |= SFGAO_DROPTARGET;
            }
            // Moving, renaming and deleting depend on the containing directory's rights, not on
            // the item's own.
            if (parentWritable())
                a |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
        }
        if ((asked & SFGAO_HASSUBFOLDER) && folder) {
            // Costs a directory read, so only when asked; an unreadable folder may have some.
            const QByteArray full = joinNativePath(m_path, QByteArray(v.name, v.size));
            // The scan stops at the first subfolder, a link to a folder included.
            if (DIR* d = opendir(full.constData())) {
                while (const dirent* e = readdir(d)) {
                    const char* n = e->d_name;
                    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                        continue;
                    bool link = false;
                    if (baseKind(kindOfEntry(full, QByteArray(n), e->d_type, &link)) == ItemKind::FsFolder) {
                        a |= SFGAO_HASSUBFOLDER;
                        break;
                    }
                }
                closedir(d);
            } else {
                // An unreadable folder is assumed to have subfolders, so it still shows as
                // expandable.
                a |= SFGAO_HASSUBFOLDER;
            }
        }
        all &= a;
    }
    // Bits the caller did not ask for are never returned.
    mask = asked & all;
    return kSOk;
}

HResult FileSystemFolder::displayNameOf(const ItemIdList* item, std::uint32_t flags, StrRet& name)
{
    QString text;
    if (idListIsEmpty(item)) {
        // For the folder itself: the full path when a parsing name outside the folder is asked,
        // else the last name of its absolute id list.
        text = (flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER) ? QFile::decodeName(m_path)
                                                                        : decodeName(lastNameOf(m_idList.get()));
    } else if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER)) {
        // Parsing names are the absolute path without SHGDN_INFOLDER and the path relative to this
        // folder with it; plain display names show only the last item's name.
        text = decodeName(joinNativePath(m_path, relativePathOf(item)));
    } else if (flags & SHGDN_FORPARSING) {
        text = decodeName(relativePathOf(item));
    } else {
        const ItemRef v = idListFirstRef(idListLast(item));
        if (!v.valid)
            return kEInvalidArg;
        text = QString::fromUtf8(v.name, v.size);
    }
    // An Ansi request is answered in that form; every other request gets the Wide form.
    if (name.type == StrRet::Type::Ansi) {
        setStrRetAnsi(name, text);
    } else {
        name.type = StrRet::Type::Wide;
        name.wide = text;
    }
    return kSOk;
}

HResult FileSystemFolder::setNameOf(QWidget*, const ItemIdList* item, const QString& name, std::uint32_t,
                                    IdListPtr* result)
{
    if (result)
        result->reset();
    // Only an item directly inside this folder can be renamed.
    if (idListItemCount(item) != 1)
        return kEInvalidArg;
    const ItemView v = idListFirstItem(item);
    const QByteArray newName = QFile::encodeName(name);
    if (!validNewName(newName))
        return hresultFromErrno(EINVAL);
    // NAME_MAX counts bytes of the encoded name, not characters.
    if (newName.size() > NAME_MAX)
        return hresultFromErrno(ENAMETOOLONG);
    const QByteArray from = joinNativePath(m_path, v.name);
    const QByteArray to = joinNativePath(m_path, newName);
    // Renaming to the same name does nothing on disk but still succeeds and returns the new item.
    if (newName != v.name) {
        // Never replaces an existing entry.
        if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
            // EINVAL or ENOSYS means the file system or kernel lacks RENAME_NOREPLACE; the code
            // then checks for an existing target with lstat and falls back to plain rename.
            if (errno != EINVAL && errno != ENOSYS)
                return hresultFromErrno(errno);
            struct stat st;
            if (lstat(to.constData(), &st) == 0)
                return hresultFromErrno(EEXIST);
            if (rename(from.constData(), to.constData()) != 0)
                return hresultFromErrno(errno);
        }
    }
    // Both names leave the cache so the next lookup of either stats the disk again.
    m_info->remove(v.name);
    m_info->remove(newName);
    if (result)
        *result = makeSingleItem(v.kind, newName);
    return kSOk;
}

HResult FileSystemFolder::contextMenuOf(QWidget*, ItemSpan items, std::shared_ptr<ShellContextMenu>& result)
{
    result.reset();
    if (items.empty())
        return kEInvalidArg;
    std::vector<FileMenuItem> entries;
    for (const ItemIdList* item : items) {
        // Only the three attributes the menu needs are asked for; deeper items are answered by the
        // folder holding them.
        std::uint32_t m = SFGAO_FOLDER | SFGAO_CANRENAME | SFGAO_CANDELETE;
        const HResult r = attributesOf(ItemSpan(&item, 1), m);
        if (failed(r))
            return r;
        FileMenuItem e;
        e.path = nativePathOf(item);
        e.folder = m & SFGAO_FOLDER;
        e.canRename = m & SFGAO_CANRENAME;
        e.canDelete = m & SFGAO_CANDELETE;
        // Every entry gets the folder's hidden-path flag; virtualItem stays false for file-system
        // items.
        e.inTrash = m_pathHidden;
        entries.push_back(std::move(e));
    }
    result = std::make_shared<FileContextMenu>(std::move(entries));
    return kSOk;
}

HResult FileSystemFolder::dropTargetOf(QWidget*, ItemSpan items, std::shared_ptr<ShellDropTarget>& result)
{
    result.reset();
    // A drop target is made for exactly one item, and only for a folder or a link to one.
    if (items.size() != 1)
        return kEInvalidArg;
    const ItemView v = idListFirstItem(idListLast(items[0]));
    if (!v.valid || baseKind(v.kind) != ItemKind::FsFolder)
        return kENoInterface;
    result = std::make_shared<FileDropTarget>(nativePathOf(items[0]));
    return kSOk;
}

HResult FileSystemFolder::createDropTarget(QWidget*, std::shared_ptr<ShellDropTarget>& result)
{
    result.reset();
    // A folder whose path is hidden offers no drop target of its own.
    if (m_pathHidden)
        return kENoInterface;
    result = std::make_shared<FileDropTarget>(m_path);
    return kSOk;
}

QByteArray FileSystemFolder::nativePathOf(const ItemIdList* item) const
{
    // An empty list names this folder itself.
    if (idListIsEmpty(item))
        return nativePath();
    return joinNativePath(m_path, relativePathOf(item));
}

HResult FileSystemFolder::getDefaultColumnState(int column, std::uint32_t& state)
{
    if (column < 0 || column > 4)
        return kEInvalidArg;
    // Columns 0 to 3 show by default; permissions, column 4, is off.
    state = column < 4 ? SHCOLSTATE_ONBYDEFAULT : 0;
    return kSOk;
}

HResult FileSystemFolder::getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail)
{
    static const struct {
        const char* title;
        int fmt;
        int chars;
    } kColumns[] = {{"Name", ShellDetail::Left, 30}, {"Size", ShellDetail::Right, 10}, {"Type", ShellDetail::Left, 20},
                    {"Modified", ShellDetail::Left, 18}, {"Permissions", ShellDetail::Left, 10}};
    if (column < 0 || column > 4)
        return kEInvalidArg;
    detail.fmt = kColumns[column].fmt;
    detail.cxChar = kColumns[column].chars;
    detail.str.type = StrRet::Type::Wide;
    // An empty item asks for the column's header title.
    if (idListIsEmpty(item)) {
        detail.str.wide = QString::fromLatin1(kColumns[column].title);
        return kSOk;
    }
    if (idListItemCount(item) != 1)
        return kEInvalidArg;
    const ItemView v = idListFirstItem(item);
    const bool folder = baseKind(v.kind) == ItemKind::FsFolder;
    const QLocale loc;
    switch (column) {
    case 0:
        detail.str.wide = decodeName(v.name);
        break;
    case 1: {
        const FileEntryInfo& info = infoOf(v.name);
        // Sizes are shown in KB rounded up: 0 bytes give "0 KB", 1 byte "1 KB", 1025 bytes "2 KB";
        // folders and entries that could not be examined show nothing.
        detail.str.wide = folder || !info.ok ? QString()
                                             : loc.toString(std::ceil(double(info.size) / 1024.0), 'f', 0) +
                                                   QStringLiteral(" KB");
        break;
    }
    case 2:
        detail.str.wide = fileTypeName(decodeName(v.name), folder);
        break;
    case 3: {
        const FileEntryInfo& info = infoOf(v.name);
        // Local time in the locale's short format; an entry that could not be examined shows
        // nothing.
        detail.str.wide = info.ok ? loc.toString(QDateTime::fromMSecsSinceEpoch(info.mtimeMs), QLocale::ShortFormat)
                                  : QString();
        break;
    }
    case 4: {
        const FileEntryInfo& info = infoOf(v.name);
        // The text of the mode bits, e.g. "-rw-r--r--" for a regular file with mode 0644.
        detail.str.wide = info.ok ? permissionsText(info.mode) : QString();
        break;
    }
    }
    return kSOk;
}

} // namespace platform
