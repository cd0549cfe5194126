// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellfolder.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Where the desktop's folders are. Read from the environment and the XDG user dirs on first use;
// tests set their own. Paths are raw bytes; an empty path means "there is none".
struct ShellLocations {
    QByteArray home;
    QByteArray documents;  // XDG Documents; empty when it is missing or is the home folder
    QByteArray desktop;    // XDG Desktop; empty when it is missing or is the home folder
    QByteArray sendTo;     // $XDG_DATA_HOME/qelvo/SendTo
    QByteArray trashFiles; // $XDG_DATA_HOME/Trash/files
    QByteArray recentFile; // $XDG_DATA_HOME/recently-used.xbel

    static ShellLocations fromEnvironment();
};

// Special-folder numbers the layer knows; every other number fails.
inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_RECENT = 8;
inline constexpr int CSIDL_SENDTO = 9;
inline constexpr int CSIDL_DRIVES = 17;
inline constexpr int CSIDL_NETWORK = 18;
inline constexpr int CSIDL_NONE = 50;

// The desktop namespace on Linux. The desktop root holds Home, Documents, Recent, Computer,
// Network and Trash, then the entries of the XDG Desktop folder. Computer holds the root and
// the visible volumes; Network the network volumes; Recent the documents of
// recently-used.xbel that still exist; Trash the freedesktop Trash of the user.
//
// A path parses to the form Computer / volume / names..., the volume being the deepest visible
// one holding it. Everything here runs on the user-interface thread, holds no open file and
// never writes: browsing changes nothing.
class ShellNamespace {
public:
    static const ShellLocations& locations();
    static void setLocations(const ShellLocations& locations);

    // The desktop's folder (one object for the process).
    static ShellFolderPtr desktopFolder();
    // The folder of an absolute id list (the desktop for null or empty).
    static HResult bindAbsolute(const ItemIdList* absolute, ShellFolderPtr& folder);
    // An absolute id list for a path ("/…", "~", "~/…", "file://…", relative to the Desktop
    // folder) or for the parsing name of a virtual folder ("computer:///", "recent:///",
    // "network:///", "trash:///"). A missing path gives the system's failure (ENOENT).
    static HResult parseDisplayName(const QString& name, IdListPtr& absolute);
    // The location of a special folder, or E_INVALIDARG for a number it does not know and
    // the failure of a folder that is missing.
    static HResult specialFolderLocation(int csidl, IdListPtr& absolute);
    // Raw path of an absolute id list; empty when the item has no path.
    static QByteArray nativePathOf(const ItemIdList* absolute);
    // Icon-theme name of an item of an absolute id list, closed or open.
    static QString iconNameOf(const ItemIdList* absolute, bool open);

    // Keys of the desktop's own entries.
    static QByteArray homeKey() { return "home"; }
    static QByteArray documentsKey() { return "documents"; }
    static QByteArray recentKey() { return "recent"; }
    static QByteArray computerKey() { return "computer"; }
    static QByteArray networkKey() { return "network"; }
    static QByteArray trashKey() { return "trash"; }
};

// Raw path of a file:// address (empty when it is none).
QByteArray pathOfFileUriBytes(const QByteArray& uri);

// Joins a folder path and an entry name.
QByteArray joinNativePath(const QByteArray& dir, const QByteArray& name);

} // namespace platform
