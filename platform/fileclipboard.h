// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QList>

class QMimeData;

namespace platform {

// The desktop clipboard of files, in the forms file managers exchange: text/uri-list, and
// x-special/gnome-copied-files, which also tells a cut from a copy. Paths are raw bytes, so a
// name that is not valid UTF-8 travels unchanged. Thread: the user-interface thread.
class FileClipboard {
public:
    // Offers the files for a paste: cut marks them to be moved.
    static void put(const QList<QByteArray>& paths, bool cut);
    // The files on the clipboard and whether they were cut; false when it holds none.
    static bool get(QList<QByteArray>& paths, bool& cut);
    // The data put() offers (the caller owns it), and the local files some data names.
    static QMimeData* makeMimeData(const QList<QByteArray>& paths, bool cut);
    static QList<QByteArray> localPaths(const QMimeData& data, bool* cut = nullptr);
};

// file:// address of a raw path, and back (empty when it is no local file).
QByteArray fileUriOf(const QByteArray& path);
QByteArray pathOfFileUri(const QByteArray& uri);

} // namespace platform
