// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/recentfolder.h"

#include "platform/fileclipboard.h"
#include "platform/shellnamespace.h"

#include <QFile>

#include <glib.h>

#include <algorithm>
#include <sys/stat.h>

namespace platform {

namespace {

// Turns raw path bytes into a QString with Qt's file-name decoding.
QString decodePath(const QByteArray& p) { return QFile::decodeName(p); }

// False for an empty path, a path that cannot be stat'ed, or anything that is not a directory;
// links are followed.
bool isDir(const QByteArray& p)
{
    struct stat st;
    return !p.isEmpty() && stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

RecentFolder::RecentFolder(IdListPtr absolute) : VirtualFolder(std::move(absolute)) {}

std::vector<VirtualChild> RecentFolder::readChildren()
{
    std::vector<VirtualChild> out;
    const QByteArray file = ShellNamespace::locations().recentFile;
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    // An empty location or a file that fails to load gives an empty list; the bookmark object is
    // freed either way.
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
            const QByteArray path = pathOfFileUri(uri);
            struct stat st;
            // Entries whose URI gives no local path, or whose path cannot be stat'ed, are dropped,
            // so removed files do not appear.
            if (path.isEmpty() || stat(path.constData(), &st) != 0)
                continue;
            GDateTime* visited = g_bookmark_file_get_visited_date_time(bookmarks, uris[i], nullptr);
            GDateTime* modified = g_bookmark_file_get_modified_date_time(bookmarks, uris[i], nullptr);
            // The sort key is the later of the visited and modified times in Unix seconds; a
            // missing time counts as zero, so such entries sort last.
            qint64 when = 0;
            if (visited)
                when = g_date_time_to_unix(visited);
            if (modified)
                when = std::max<qint64>(when, g_date_time_to_unix(modified));
            entries.push_back({uri, path, when});
        }
        g_strfreev(uris);
        // Newest first; being stable, entries with equal times keep the order of the bookmark
        // file.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
        for (const Entry& e : entries) {
            VirtualChild c;
            c.kind = ItemKind::Recent;
            // name keeps the full URI, display the last path component and parsingName the decoded
            // full path.
            c.name = e.uri;
            c.path = e.path;
            c.display = QString::fromUtf8(e.path.mid(e.path.lastIndexOf('/') + 1));
            c.parsingName = decodePath(e.path);
            const bool folder = isDir(e.path);
            // Each entry is flagged as a file-system link; a folder adds the folder flags,
            // anything else the stream flag.
            c.attributes = SFGAO_FILESYSTEM | SFGAO_LINK | SFGAO_CANCOPY | SFGAO_CANLINK | SFGAO_HASPROPSHEET |
                           (folder ? SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER : SFGAO_STREAM);
            // rank is the position in the sorted list, 0 for the newest.
            c.rank = int(out.size());
            out.push_back(std::move(c));
        }
    }
    g_bookmark_file_free(bookmarks);
    return out;
}

} // namespace platform
