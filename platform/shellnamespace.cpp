// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/shellnamespace.h"

#include "platform/filesystemfolder.h"
#include "platform/filetypes.h"
#include "platform/mounttable.h"
#include "platform/desktopfolder.h"
#include "platform/recentfolder.h"
#include "platform/volumesfolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <glib.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

// Function-local static: stays empty until the first call of locations() or setLocations() fills
// it.
std::optional<ShellLocations>& storedLocations()
{
    static std::optional<ShellLocations> l;
    return l;
}

// The one desktop folder handed out by desktopFolder(); setLocations() clears it so the next call
// builds a new one under the new locations.
ShellFolderPtr& desktopSlot()
{
    static ShellFolderPtr d;
    return d;
}

// Decodes, removes "." and ".." steps and doubled or trailing slashes, then encodes back to raw
// bytes; an empty path stays empty. Example: "/home/u/./docs/" gives "/home/u/docs".
QByteArray cleanNative(const QByteArray& p)
{
    return p.isEmpty() ? p : QFile::encodeName(QDir::cleanPath(QFile::decodeName(p)));
}

// False for an empty, missing or non-directory path; stat follows symbolic links, so a link to a
// folder counts as a folder.
bool isDirectory(const QByteArray& p)
{
    struct stat st;
    return !p.isEmpty() && stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends the names of the items from `from` on to a path.
QByteArray appendItems(QByteArray path, const ItemIdList* from)
{
    // Stops at a null pointer or the empty terminator. Example: "/home/u" with items "a" and "b"
    // gives "/home/u/a/b".
    for (const ItemIdList* p = from; p && !idListIsEmpty(p); p = idListNext(p))
        path = joinNativePath(path, idListFirstItem(p).name);
    return path;
}

// Splits an absolute list into the folder that roots its file-system part and the rest.
struct Split {
    // DesktopDir covers items of the XDG Desktop folder; Volume and RecentItem are the second
    // level under Computer or Network, and under Recent.
    enum Root { Desktop, DesktopDir, Home, Documents, Trash, Recent, Computer, Network, Volume, RecentItem, Invalid };
    Root root = Invalid;
    QByteArray base;                  // the path the rest hangs below
    const ItemIdList* rest = nullptr; // items below `base`
    int prefixItems = 0;              // items that make the root folder
};

// The first item decides the root: an empty list is the desktop itself, a file-system item hangs
// below the Desktop folder, a desktop entry names a root by its key. Anything else, an unknown key
// or a wrong second-level kind, gives Invalid.
Split split(const ItemIdList* abs)
{
    Split s;
    const ShellLocations& loc = ShellNamespace::locations();
    if (idListIsEmpty(abs)) {
        s.root = Split::Desktop;
        return s;
    }
    const ItemView first = idListFirstItem(abs);
    const ItemIdList* next = idListNext(abs);
    const ItemKind k = baseItemKind(first.kind);
    // File-system items at the top are entries of the XDG Desktop folder, so the whole list is the
    // rest and no items are prefix.
    if (k == ItemKind::FsFolder || k == ItemKind::FsFile) {
        s.root = Split::DesktopDir;
        s.base = loc.desktop;
        s.rest = abs;
        return s;
    }
    if (first.kind != ItemKind::DesktopEntry)
        return s;
    s.prefixItems = 1;
    s.rest = next;
    // Home, Documents and Trash have their path in the locations; an empty location leaves `base`
    // empty.
    if (first.name == ShellNamespace::homeKey()) {
        s.root = Split::Home;
        s.base = loc.home;
    } else if (first.name == ShellNamespace::documentsKey()) {
        s.root = Split::Documents;
        s.base = loc.documents;
    } else if (first.name == ShellNamespace::trashKey()) {
        s.root = Split::Trash;
        s.base = loc.trashFiles;
    } else if (first.name == ShellNamespace::recentKey() || first.name == ShellNamespace::computerKey() ||
               first.name == ShellNamespace::networkKey()) {
        const bool recent = first.name == ShellNamespace::recentKey();
        s.root = recent ? Split::Recent : first.name == ShellNamespace::computerKey() ? Split::Computer : Split::Network;
        // With one level this is the virtual folder itself: no base and no rest.
        if (idListIsEmpty(next))
            return s;
        const ItemView second = idListFirstItem(next);
        // Under Recent only Recent items are valid, under Computer and Network only Mount items.
        if (second.kind != (recent ? ItemKind::Recent : ItemKind::Mount)) {
            s.root = Split::Invalid;
            return s;
        }
        s.root = recent ? Split::RecentItem : Split::Volume;
        s.base = recent ? pathOfFileUriBytes(second.name) : second.name;
        s.rest = idListNext(next);
        s.prefixItems = 2;
    } else {
        s.root = Split::Invalid;
    }
    return s;
}

} // namespace

QByteArray pathOfFileUriBytes(const QByteArray& uri)
{
    gchar* path = g_filename_from_uri(uri.constData(), nullptr, nullptr);
    const QByteArray out(path ? path : "");
    g_free(path);
    return out;
}

// Examples: ("", "a") gives "a", ("/", "etc") gives "/etc", ("/home", "u") gives "/home/u".
QByteArray joinNativePath(const QByteArray& dir, const QByteArray& name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith('/'))
        return dir + name;
    return dir + '/' + name;
}

ShellLocations ShellLocations::fromEnvironment()
{
    ShellLocations l;
    l.home = cleanNative(QFile::encodeName(QDir::homePath()));
    const QByteArray docs = cleanNative(QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // A Documents or Desktop folder equal to home is emptied, so the root does not show the home
    // folder twice.
    l.documents = docs == l.home ? QByteArray() : docs;
    const QByteArray desk = cleanNative(QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    l.desktop = desk == l.home ? QByteArray() : desk;
    // Trash and recent documents where GLib keeps them, so the Trash shown is the one used.
    const QByteArray data(g_get_user_data_dir());
    l.trashFiles = joinNativePath(data, "Trash/files");
    l.recentFile = joinNativePath(data, "recently-used.xbel");
    l.sendTo = joinNativePath(data, "qelvo/SendTo");
    return l;
}

// Built on first use; the reference points at the stored value, which a later setLocations()
// overwrites.
const ShellLocations& ShellNamespace::locations()
{
    auto& l = storedLocations();
    if (!l)
        l = ShellLocations::fromEnvironment();
    return *l;
}

void ShellNamespace::setLocations(const ShellLocations& locations)
{
    storedLocations() = locations;
    desktopSlot().reset();
}

// Created on first call and shared afterwards until setLocations() drops it.
ShellFolderPtr ShellNamespace::desktopFolder()
{
    auto& d = desktopSlot();
    if (!d)
        d = std::make_shared<DesktopFolder>();
    return d;
}

HResult ShellNamespace::bindAbsolute(const ItemIdList* absolute, ShellFolderPtr& folder)
{
    // Reset first so that every failure leaves `folder` null.
    folder.reset();
    const Split s = split(absolute);
    // Whether the list goes below its root; used to tell the Trash folder from folders inside it.
    const bool more = s.rest && !idListIsEmpty(s.rest);
    switch (s.root) {
    // Virtual folders are built from their first item only; Recent, Computer and Network need no
    // path.
    case Split::Desktop:
        folder = desktopFolder();
        return kSOk;
    case Split::Recent:
        folder = std::make_shared<RecentFolder>(idListPrefix(absolute, 1));
        return kSOk;
    case Split::Computer:
    case Split::Network:
        folder = std::make_shared<VolumesFolder>(idListPrefix(absolute, 1), s.root == Split::Network);
        return kSOk;
    case Split::Invalid:
        return kEInvalidArg;
    default:
        break;
    }
    // No path to bind below, e.g. Documents when there is no separate Documents folder, or a
    // recent item that is not a local file.
    if (s.base.isEmpty())
        return hresultFromErrno(ENOENT);
    const QByteArray path = appendItems(s.base, s.rest);
    // Only folders bind; a missing one still binds (it enumerates with the system's error),
    // so a folder deleted while shown fails where it is read, not where it is named.
    struct stat st;
    if (stat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        return hresultFromErrno(ENOTDIR);
    // Set only for the Trash folder itself, never for folders inside it.
    const bool hidden = s.root == Split::Trash && !more;
    folder = std::make_shared<FileSystemFolder>(joinIdLists(absolute, nullptr), path, hidden);
    return kSOk;
}

QByteArray ShellNamespace::nativePathOf(const ItemIdList* absolute)
{
    const Split s = split(absolute);
    switch (s.root) {
    case Split::Desktop:
        // The desktop has a path only while the XDG Desktop folder exists as a directory.
        return isDirectory(locations().desktop) ? locations().desktop : QByteArray();
    case Split::Trash:
        // The Trash root has no path of its own, but the items in it do.
        if (!s.rest || idListIsEmpty(s.rest))
            return {};
        break;
    case Split::Recent:
    case Split::Computer:
    case Split::Network:
    case Split::Invalid:
        return {};
    default:
        break;
    }
    if (s.base.isEmpty())
        return {};
    return appendItems(s.base, s.rest);
}

HResult ShellNamespace::parseDisplayName(const QString& name, IdListPtr& absolute)
{
    absolute.reset();
    QString text = name;
    if (text.isEmpty())
        return kEInvalidArg;
    const struct {
        const char* uri;
        QByteArray key;
    } virtuals[] = {{"computer:///", computerKey()}, {"recent:///", recentKey()}, {"network:///", networkKey()},
                    {"trash:///", trashKey()}};
    for (const auto& v : virtuals)
        if (text == QLatin1String(v.uri) || text == QLatin1String(v.uri).chopped(1)) {
            absolute = makeSingleItem(ItemKind::DesktopEntry, v.key);
            return kSOk;
        }
    QByteArray path;
    if (text.startsWith(QLatin1String("file://"))) {
        path = pathOfFileUriBytes(text.toUtf8());
        if (path.isEmpty())
            return kEInvalidArg;
    } else if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/"))) {
        // "~" gives home and "~/docs" gives home + "/docs"; other names starting with "~" fall
        // through to the relative case.
        path = locations().home + QFile::encodeName(text.mid(1));
    } else if (text.startsWith(QLatin1Char('/'))) {
        path = QFile::encodeName(text);
    } else {
        IdListPtr rel;
        // The desktop is the root, so a list relative to it is already absolute.
        const HResult r = desktopFolder()->parseDisplayName(text, rel);
        if (succeeded(r))
            absolute = std::move(rel);
        return r;
    }
    // Cleaned before the length check so redundant steps do not count against it.
    path = cleanNative(path);
    if (path.size() >= 4096)
        return hresultFromErrno(ENAMETOOLONG);
    struct stat st;
    // lstat, so a dangling symbolic link still parses; any other failure returns the system's
    // errno.
    if (lstat(path.constData(), &st) != 0)
        return hresultFromErrno(errno);

    const MountInfo volume = MountTable::instance().volumeOf(path);
    IdListBuilder b;
    b.append(ItemKind::DesktopEntry, computerKey()).append(ItemKind::Mount, volume.mountPath);
    // The names below the mount point. Examples: mount "/" with "/home/u" gives "home/u"; mount
    // "/media/usb" with "/media/usb/a/b" gives "a/b"; the mount point itself gives an empty rest.
    const QByteArray rest = volume.mountPath == "/" ? path.mid(1) : path.mid(volume.mountPath.size() + 1);
    QByteArray dir = volume.mountPath;
    if (!rest.isEmpty()) {
        for (const QByteArray& part : rest.split('/')) {
            bool link = false;
            // Each part's kind is read from the folder that holds it, which is why `dir` is
            // extended after each part; the link flag is not used.
            b.append(FileSystemFolder::kindOfEntry(dir, part, 0 /* DT_UNKNOWN */, &link), part);
            dir = joinNativePath(dir, part);
        }
    }
    absolute = b.take();
    return kSOk;
}

HResult ShellNamespace::specialFolderLocation(int csidl, IdListPtr& absolute)
{
    absolute.reset();
    const ShellLocations& loc = locations();
    switch (csidl) {
    case CSIDL_DESKTOP:
        absolute = makeEmptyIdList();
        return kSOk;
    case CSIDL_PERSONAL:
        absolute = makeSingleItem(ItemKind::DesktopEntry,
                                  isDirectory(loc.documents) && loc.documents != loc.home ? documentsKey() : homeKey());
        return kSOk;
    case CSIDL_RECENT:
        absolute = makeSingleItem(ItemKind::DesktopEntry, recentKey());
        return kSOk;
    case CSIDL_SENDTO:
        if (!isDirectory(loc.sendTo))
            return hresultFromErrno(ENOENT);
        // Parsed as a path, so SendTo gets the Computer / volume / names form rather than a
        // desktop entry.
        return parseDisplayName(QFile::decodeName(loc.sendTo), absolute);
    case CSIDL_DRIVES:
        absolute = makeSingleItem(ItemKind::DesktopEntry, computerKey());
        return kSOk;
    case CSIDL_NETWORK:
        absolute = makeSingleItem(ItemKind::DesktopEntry, networkKey());
        return kSOk;
    default:
        return kEInvalidArg;
    }
}

QString ShellNamespace::iconNameOf(const ItemIdList* absolute, bool open)
{
    const Split s = split(absolute);
    // Only the roots themselves get the fixed icons below; items under them fall to the kind-based
    // choice at the end.
    const bool top = !s.rest || idListIsEmpty(s.rest);
    if (top) {
        switch (s.root) {
        case Split::Desktop:
            return QStringLiteral("user-desktop");
        case Split::Home:
            return QStringLiteral("user-home");
        case Split::Documents:
            return QStringLiteral("folder-documents");
        case Split::Trash: {
            const QByteArray files = locations().trashFiles;
            bool full = false;
            // Full when the files folder has at least one entry (GLib skips "." and ".."); a
            // folder that cannot be opened counts as empty.
            if (GDir* d = g_dir_open(files.constData(), 0, nullptr)) {
                full = g_dir_read_name(d) != nullptr;
                g_dir_close(d);
            }
            return full ? QStringLiteral("user-trash-full") : QStringLiteral("user-trash");
        }
        case Split::Recent:
            return QStringLiteral("document-open-recent");
        case Split::Computer:
            return QStringLiteral("computer");
        case Split::Network:
            return QStringLiteral("network-workgroup");
        case Split::Volume: {
            const ItemView v = idListFirstItem(idListNext(absolute));
            if (v.name == "/")
                return QStringLiteral("drive-harddisk");
            // A network mount wins over removable; a path not found in the mount table gets the
            // hard-disk icon.
            for (const MountInfo& m : MountTable::instance().mounts())
                if (m.mountPath == v.name)
                    return m.network ? QStringLiteral("folder-remote")
                           : m.removable ? QStringLiteral("drive-removable-media")
                                         : QStringLiteral("drive-harddisk");
            return QStringLiteral("drive-harddisk");
        }
        case Split::Invalid:
            return QStringLiteral("unknown");
        default:
            break;
        }
    }
    const ItemView last = idListFirstItem(idListLast(absolute));
    // A recent item's own kind says nothing about folder or file, so the target path is checked on
    // disk; other items use the kind of their last item.
    const bool folder = s.root == Split::RecentItem && top ? isDirectory(s.base)
                                                            : baseItemKind(last.kind) == ItemKind::FsFolder;
    if (folder)
        return open ? QStringLiteral("folder-open") : QStringLiteral("folder");
    const QByteArray name = s.root == Split::RecentItem && top ? s.base : last.name;
    // Only the last path segment goes to the file-type lookup. Example: "/home/u/a.txt" gives
    // "a.txt".
    return fileTypeIconName(QString::fromUtf8(name.mid(name.lastIndexOf('/') + 1)), false);
}

} // namespace platform
