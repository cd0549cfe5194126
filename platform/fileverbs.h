// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellfolder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QMimeData;

namespace platform {

// The item verbs of the file system, as the desktop's file managers do them:
// "open" with the desktop's default application, "cut" / "copy" / "paste" through the desktop
// clipboard (text/uri-list and x-special/gnome-copied-files), "delete" to the freedesktop
// Trash (never an unlink), "properties" in a small window, and "rename" (the control edits the
// name itself). Paste and drop never replace a file without asking; a replaced file or folder
// of another kind goes to the Trash first. All on the user-interface thread.

// Command offsets of the verb menu; "rename" keeps the offset the controls test for.
enum FileVerbOffset {
    kVerbOpen = 0,
    kVerbCut = 1,
    kVerbCopy = 2,
    kVerbPaste = 3,
    kVerbDelete = 4,
    kVerbProperties = 5,
    kVerbRename = 18,
};

// One item the menu acts on.
struct FileMenuItem {
    QByteArray path;
    bool folder = false;
    bool canRename = false;
    bool canDelete = false;
    bool inTrash = false;
    bool virtualItem = false; // a desktop entry or volume: open and properties only
};

class FileContextMenu : public ShellContextMenu {
public:
    explicit FileContextMenu(std::vector<FileMenuItem> items);
    HResult queryContextMenu(QMenu& menu, int idFirst, int idLast, std::uint32_t flags) override;
    HResult getCommandString(int offset, std::uint32_t kind, QString& text) override;
    HResult invokeCommand(const InvokeCommandInfo& info) override;

private:
    std::vector<FileMenuItem> m_items;
};

// Drop target of a directory: copies, moves or links the dropped local files into it.
class FileDropTarget : public ShellDropTarget {
public:
    explicit FileDropTarget(QByteArray directory);
    HResult dragEnter(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) override;
    HResult dragOver(std::uint32_t keyState, std::uint32_t& effect) override;
    HResult dragLeave() override;
    HResult drop(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) override;

private:
    std::uint32_t chooseEffect(std::uint32_t keyState, std::uint32_t allowed) const;
    QByteArray m_dir;
    QList<QByteArray> m_sources;
    std::uint32_t m_allowed = 0;
};

// The desktop clipboard of files.
struct FileClipboard {
    // Offers the files for a paste: cut marks them to be moved.
    static void put(const QList<QByteArray>& paths, bool cut);
    // The files on the clipboard and whether they were cut; false when it holds none.
    static bool get(QList<QByteArray>& paths, bool& cut);
    static QMimeData* makeMimeData(const QList<QByteArray>& paths, bool cut);
    static QList<QByteArray> localPaths(const QMimeData& data, bool* cut = nullptr);
};

// Copying, moving and linking files into a folder, with the file manager's question before a
// replace ("Yes", "Yes to All", "No", "Cancel"). Returns kSOk when all were done, kSFalse when
// the user skipped or cancelled some, and a failure (after telling the user) otherwise.
enum class TransferKind { Copy, Move, Link };
HResult transferFiles(QWidget* owner, const QList<QByteArray>& sources, const QByteArray& directory, TransferKind kind);

// Moves a file or folder to the user's Trash; false and the reason when it cannot.
bool moveToTrash(const QByteArray& path, QString* error);

// Opening a file or folder with the desktop's default application. Tests install a handler.
class DesktopLauncher {
public:
    using Handler = std::function<bool(const QByteArray& path)>;
    static bool open(const QByteArray& path);
    static void setHandler(Handler handler);
};

// Showing the properties of a file. Tests install a handler; the real one opens a
// PropertiesWindow that deletes itself when closed.
class PropertiesService {
public:
    using Handler = std::function<void(QWidget* owner, const QByteArray& path)>;
    static void show(QWidget* owner, const QByteArray& path);
    static void setHandler(Handler handler);
};

// file:// address of a raw path, and back (empty when it is no local file).
QByteArray fileUriOf(const QByteArray& path);
QByteArray pathOfFileUri(const QByteArray& uri);

} // namespace platform
