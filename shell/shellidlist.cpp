// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/shellidlist.h"

#include "platform/shellnamespace.h"
#include "platform/systemimagelist.h"

#include <QFile>
#include <QSysInfo>
#include <QVersionNumber>

#include <cstring>

namespace shell {

using namespace platform;

// The size in bytes of the whole list, its content plus the two-byte terminator: a list with one
// 20-byte item gives 22, an empty non-null list gives 2, and null gives 0.
int IdListSize(const ItemIdList* list)
{
    return list ? int(idListContentSize(list)) + 2 : 0;
}

IdListPtr CopyIdList(const ItemIdList* list) { return joinIdLists(list, nullptr); }

IdListPtr ConcatIdLists(const ItemIdList* parent, const ItemIdList* child) { return joinIdLists(parent, child); }

// Null and empty lists are settled before the namespace is asked. Two of them are equal. One of
// them against a non-empty list gives -1, whichever side the empty one is on.
int CompareIdLists(const ItemIdList* a, const ItemIdList* b)
{
    const bool ea = idListIsEmpty(a), eb = idListIsEmpty(b);
    if (ea && eb)
        return 0;
    if (ea != eb)
        return -1;
    const ShellFolderPtr desktop = ShellNamespace::desktopFolder();
    if (!desktop)
        return kIdListsNotComparable;
    const HResult r = desktop->compareIds(0, a, b);
    if (failed(r)) {
        // The namespace cannot order them (an item that is gone): equal bytes are still equal.
        const std::size_t na = idListContentSize(a), nb = idListContentSize(b);
        // Bytes are compared only when the sizes match, so memcmp never reads past the shorter
        // list. Any difference gives kIdListsNotComparable rather than a sign.
        return na == nb && std::memcmp(idListBytes(a), idListBytes(b), na) == 0 ? 0 : kIdListsNotComparable;
    }
    return compareResultValue(r);
}

void FreeIdList(ItemIdList* list)
{
    if (list)
        IdListAllocator::free(list);
}

// The code goes to `result` even on failure, while the folder comes back only on success, so a
// caller may test either one; ParseToIdList and SpecialFolderLocation follow the same pattern.
ShellFolderPtr BindToFolder(const ItemIdList* absolute, HResult* result)
{
    ShellFolderPtr folder;
    const HResult r = ShellNamespace::bindAbsolute(absolute, folder);
    if (result)
        *result = r;
    return succeeded(r) ? folder : nullptr;
}

IdListPtr ParseToIdList(const QString& path, HResult* result)
{
    IdListPtr list;
    const HResult r = ShellNamespace::parseDisplayName(path, list);
    if (result)
        *result = r;
    return succeeded(r) ? std::move(list) : nullptr;
}

QByteArray NativePathName(const ItemIdList* absolute) { return ShellNamespace::nativePathOf(absolute); }

// The native bytes are decoded as UTF-8, and bytes that are not valid UTF-8 become replacement
// characters.
QString PathName(const ItemIdList* absolute) { return QString::fromUtf8(NativePathName(absolute)); }

std::uint32_t displayNameFlags(DisplayNameKind kind)
{
    switch (kind) {
    case DisplayNameKind::Normal:
        return SHGDN_NORMAL;
    case DisplayNameKind::InFolder:
        return SHGDN_INFOLDER;
    case DisplayNameKind::ForParsing:
        return SHGDN_FORPARSING;
    case DisplayNameKind::ForEditing:
        // Editing names are in-folder names with the editing flag added.
        return SHGDN_INFOLDER | SHGDN_FOREDITING;
    }
    // This is reached only for a value outside the enumerators, which falls back to the normal
    // caption.
    return SHGDN_NORMAL;
}

QString GetItemDisplayName(ShellFolder* folder, const ItemIdList* relative, std::uint32_t flags)
{
    ShellFolderPtr desktop;
    // With no folder the desktop is used, and the local pointer keeps it alive until the name has
    // been read.
    if (!folder) {
        desktop = ShellNamespace::desktopFolder();
        folder = desktop.get();
    }
    StrRet ret;
    if (succeeded(folder->displayNameOf(relative, flags, ret)))
        return StrRetToString(ret, relative);
    // The retry starts from a fresh record whose type is preset to the 8-bit buffer form;
    // StrRetToString reads whichever form the folder leaves set.
    StrRet second;
    second.type = StrRet::Type::Ansi;
    if (succeeded(folder->displayNameOf(relative, flags, second)))
        return StrRetToString(second, relative);
    return {};
}

QString GetItemDisplayName(ShellFolder* folder, const ItemIdList* relative, DisplayNameKind kind)
{
    return GetItemDisplayName(folder, relative, displayNameFlags(kind));
}

QString GetAbsoluteDisplayName(const ItemIdList* absolute)
{
    const int levels = idListItemCount(absolute);
    // A list of zero or one level is already relative to the desktop, so it is named there
    // directly.
    if (levels <= 1)
        return GetItemDisplayName(nullptr, absolute, DisplayNameKind::InFolder);
    // Otherwise the parent is bound and only the last item is named inside it: a three-level list
    // binds its first two items and names the third. A parent that cannot be bound gives an empty
    // name.
    const IdListPtr parent = idListPrefix(absolute, levels - 1);
    const ShellFolderPtr folder = BindToFolder(parent.get());
    if (!folder)
        return {};
    return GetItemDisplayName(folder.get(), idListLast(absolute), DisplayNameKind::InFolder);
}

IdListPtr SpecialFolderLocation(int csidl, HResult* result)
{
    IdListPtr list;
    const HResult r = ShellNamespace::specialFolderLocation(csidl, list);
    if (result)
        *result = r;
    return succeeded(r) ? std::move(list) : nullptr;
}

int SpecialFolderOf(const ItemIdList* absolute)
{
    // Each number below CSIDL_NONE is asked for its location in turn, so one call costs that many
    // lookups. Numbers without a location are skipped, and the lowest match wins.
    for (int csidl = 0; csidl < CSIDL_NONE; ++csidl) {
        IdListPtr location;
        if (failed(ShellNamespace::specialFolderLocation(csidl, location)))
            continue;
        // Two empty lists compare equal, so a special folder whose location is empty matches a
        // null or empty list.
        if (CompareIdLists(location.get(), absolute) == 0)
            return csidl;
    }
    return CSIDL_NONE;
}

int SystemIconIndex(const ItemIdList* absolute, IconSize, bool open)
{
    // One list serves both sizes: an index names an icon, the size is chosen when drawn.
    const QString name = ShellNamespace::iconNameOf(absolute, open);
    if (name.isEmpty())
        return 0;
    QString fallback;
    // Names outside the folder, user- and drive families get a generic document icon as their
    // fallback; names in those families get none.
    if (!name.startsWith(QLatin1String("folder")) && !name.startsWith(QLatin1String("user-")) &&
        !name.startsWith(QLatin1String("drive")))
        fallback = QStringLiteral("text-x-generic");
    return SystemImageList::instance().indexOf(name, fallback);
}

QString StrRetToString(StrRet& ret, const ItemIdList* item)
{
    switch (ret.type) {
    case StrRet::Type::Wide: {
        QString s = std::move(ret.wide);
        ret.wide.clear(); // the wide form is freed after use
        return s;
    }
    case StrRet::Type::Offset: {
        // The offset points into the item's own bytes. An offset at or past their end gives an
        // empty name.
        const std::size_t size = idListContentSize(item);
        if (!item || ret.offset >= size)
            return {};
        const char* p = reinterpret_cast<const char*>(idListBytes(item)) + ret.offset;
        // The name stops at its first NUL or at the end of the item's bytes, whichever comes
        // first: with 30 bytes and offset 10, at most 20 bytes are read.
        return QString::fromUtf8(p, qstrnlen(p, size - ret.offset));
    }
    case StrRet::Type::Ansi:
        return QString::fromUtf8(ret.cStr, qstrnlen(ret.cStr, sizeof ret.cStr));
    }
    return {};
}

std::uint32_t listItemAttributes()
{
    // ShellVersion fixes the shell at 6.0, so the stream bit is always added here and in
    // treeNodeAttributes.
    return 0x700F0037u | (ShellVersion().atLeast60() ? SFGAO_STREAM : 0u);
}

std::uint32_t treeNodeAttributes()
{
    return 0xF20B0000u | (ShellVersion().atLeast60() ? SFGAO_STREAM : 0u);
}

const ShellVersionInfo& ShellVersion()
{
    // The layer under the controls is ours and behaves as shell 6.0; the toolkit's version
    // stands for the common controls, the kernel's for the system.
    static const ShellVersionInfo info = [] {
        ShellVersionInfo v;
        v.shell = 0x00060000;
        v.commonControls = (QT_VERSION_MAJOR << 16) | QT_VERSION_MINOR;
        // Only the leading numeric parts of the kernel string are read; a missing part reads as 0.
        const QVersionNumber k = QVersionNumber::fromString(QSysInfo::kernelVersion());
        v.system = (std::uint32_t(k.majorVersion()) << 16) | std::uint32_t(k.minorVersion() & 0xFFFF);
        return v;
    }();
    // The record is built once, on the first call, and every later call returns it.
    return info;
}

bool IsFolder(std::uint32_t attributes, bool filesCanBeFolders)
{
    if (!(attributes & SFGAO_FOLDER))
        return false;
    // Because atLeast60 always holds here, an item that is both folder and stream counts as a
    // folder only when filesCanBeFolders is set. SFGAO_FOLDER | SFGAO_STREAM with false gives
    // false.
    return filesCanBeFolders || !ShellVersion().atLeast60() || !(attributes & SFGAO_STREAM);
}

} // namespace shell
