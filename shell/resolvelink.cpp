// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/resolvelink.h"

#include "platform/fileclipboard.h"

#include <QFile>

#include <glib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void fillTarget(TQvShellLinkData& data, std::uint32_t mode)
{
    struct stat st;
    // stat follows links, so this tests the final target. With an empty or missing target, every
    // other field keeps the default set by ResolveLink.
    data.targetExists = !data.nativeTarget.isEmpty() && stat(data.nativeTarget.constData(), &st) == 0;
    if (!data.targetExists)
        return;
    data.targetAttributes = S_ISDIR(st.st_mode) ? kFileAttributeDirectory : 0;
    // Read-only means not writable by this process; a leading dot in the last path part marks the
    // target hidden, e.g. "/home/u/.cache" gives ".cache".
    if (access(data.nativeTarget.constData(), W_OK) != 0)
        data.targetAttributes |= kFileAttributeReadOnly;
    const int slash = data.nativeTarget.lastIndexOf('/');
    if (data.nativeTarget.mid(slash + 1).startsWith('.'))
        data.targetAttributes |= kFileAttributeHidden;
    data.targetSize = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    data.targetModified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    data.targetAccessed = QDateTime::fromSecsSinceEpoch(st.st_atim.tv_sec);
    // st_ctim is the status-change time, taken here as the creation time.
    data.targetCreated = QDateTime::fromSecsSinceEpoch(st.st_ctim.tv_sec);
    // Parsing to an id list is done only when the caller asks for it.
    if (mode & kResolveWantIdList)
        data.targetIdList = shell::ParseToIdList(QString::fromUtf8(data.nativeTarget));
}

bool resolveSymlink(const QByteArray& path, TQvShellLinkData& data, std::uint32_t mode)
{
    char buffer[PATH_MAX];
    // readlink does not add a terminator, so only the n bytes it returns are used.
    const ssize_t n = readlink(path.constData(), buffer, sizeof buffer - 1);
    if (n < 0)
        return false;
    const QByteArray written(buffer, int(n));
    // realpath resolves the whole chain; when it fails, ELOOP tells a loop from a link whose
    // target is missing.
    if (char* real = realpath(path.constData(), nullptr)) {
        data.nativeTarget = real;
        std::free(real);
    } else if (errno == ELOOP) {
        return false; // a link loop has no target
    } else {
        // Dangling: the written target, made absolute.
        const int slash = path.lastIndexOf('/');
        // A relative target is joined to the link's folder, e.g. "/a/b/link" holding "x" gives
        // "/a/b/x"; with no slash, left(0) is empty and "x" is used as written.
        data.nativeTarget = written.startsWith('/') ? written : path.left(slash + 1) + written;
    }
    data.targetPath = QString::fromUtf8(data.nativeTarget);
    // The description keeps the text stored in the link, not the resolved path.
    data.description = QString::fromUtf8(written);
    fillTarget(data, mode);
    return true;
}

bool resolveDesktopLink(const QByteArray& path, TQvShellLinkData& data, std::uint32_t mode)
{
    GKeyFile* file = g_key_file_new();
    bool ok = false;
    if (g_key_file_load_from_file(file, path.constData(), G_KEY_FILE_NONE, nullptr)) {
        gchar* type = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr);
        gchar* url = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_URL, nullptr);
        // Only a desktop entry of type Link with a URL counts; any other entry returns false.
        if (type && url && qstrcmp(type, G_KEY_FILE_DESKTOP_TYPE_LINK) == 0) {
            ok = true;
            const QByteArray u(url);
            // A URL that is not an absolute path goes through pathOfFileUri; when that yields
            // nothing, targetPath keeps the URL text and fillTarget finds no target.
            data.nativeTarget = u.startsWith('/') ? u : platform::pathOfFileUri(u);
            data.targetPath = data.nativeTarget.isEmpty() ? QString::fromUtf8(u) : QString::fromUtf8(data.nativeTarget);
            gchar* name = g_key_file_get_locale_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME,
                                                       nullptr, nullptr);
            gchar* comment = g_key_file_get_locale_string(file, G_KEY_FILE_DESKTOP_GROUP,
                                                          G_KEY_FILE_DESKTOP_KEY_COMMENT, nullptr, nullptr);
            gchar* icon = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr);
            // The comment is preferred over the name; with neither, the description is empty.
            data.description = QString::fromUtf8(comment ? comment : name ? name : "");
            data.iconLocation = QString::fromUtf8(icon ? icon : "");
            g_free(name);
            g_free(comment);
            g_free(icon);
            fillTarget(data, mode);
        }
        g_free(type);
        g_free(url);
    }
    g_key_file_free(file);
    return ok;
}

} // namespace

bool ResolveLink(const QByteArray& nativePath, TQvShellLinkData& data, std::uint32_t mode)
{
    // Resetting first means a failed call leaves no fields from an earlier link.
    data = TQvShellLinkData();
    struct stat st;
    // lstat examines the path itself, so a symbolic link is seen as a link, not as its target.
    if (nativePath.isEmpty() || lstat(nativePath.constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode))
        return resolveSymlink(nativePath, data, mode);
    // Only regular files ending in ".desktop" and smaller than 1 MiB are read as desktop entries.
    if (S_ISREG(st.st_mode) && nativePath.endsWith(".desktop") && st.st_size < 1024 * 1024)
        return resolveDesktopLink(nativePath, data, mode);
    return false;
}

bool ResolveLink(const QString& path, TQvShellLinkData& data, std::uint32_t mode)
{
    // The path is encoded to the local file-name bytes before the byte overload runs.
    return ResolveLink(QFile::encodeName(path), data, mode);
}
