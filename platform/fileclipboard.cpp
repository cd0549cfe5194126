// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/fileclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <glib.h>

namespace platform {

namespace {

// Payload of this type is the operation word ("cut" or "copy") on its first line, then one file
// URI per line; of the two forms used here, only it tells a cut from a copy.
const char kGnomeCopied[] = "x-special/gnome-copied-files";
const char kUriList[] = "text/uri-list";

} // namespace

QByteArray fileUriOf(const QByteArray& path)
{
    // GLib percent-escapes the raw bytes, so a name that is not valid UTF-8 still yields a usable
    // URI; a failed conversion gives a null pointer and thus an empty result.
    gchar* uri = g_filename_to_uri(path.constData(), nullptr, nullptr);
    const QByteArray out(uri ? uri : "");
    g_free(uri);
    return out;
}

QByteArray pathOfFileUri(const QByteArray& uri)
{
    gchar* path = g_filename_from_uri(uri.trimmed().constData(), nullptr, nullptr);
    const QByteArray out(path ? path : "");
    g_free(path);
    return out;
}

QMimeData* FileClipboard::makeMimeData(const QList<QByteArray>& paths, bool cut)
{
    QByteArray uriList, gnome = cut ? "cut" : "copy", text;
    for (const QByteArray& p : paths) {
        const QByteArray uri = fileUriOf(p);
        uriList += uri + "\r\n";
        gnome += '\n' + uri;
        text += (text.isEmpty() ? "" : "\n") + p;
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kUriList), uriList);
    data->setData(QString::fromLatin1(kGnomeCopied), gnome);
    data->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    return data;
}

QList<QByteArray> FileClipboard::localPaths(const QMimeData& data, bool* cut)
{
    QList<QByteArray> out;
    if (cut)
        *cut = false;
    const QByteArray gnome = data.data(QString::fromLatin1(kGnomeCopied));
    QList<QByteArray> uris;
    // The gnome form wins whenever present, since it is the only one carrying the operation; when
    // only a uri-list is found, cut stays false.
    if (!gnome.isEmpty()) {
        uris = gnome.split('\n');
        const QByteArray op = uris.takeFirst().trimmed();
        if (cut)
            *cut = op == "cut";
    } else {
        uris = data.data(QString::fromLatin1(kUriList)).split('\n');
    }
    for (const QByteArray& line : uris) {
        const QByteArray u = line.trimmed();
        // Blank lines and uri-list comment lines starting with '#' name no file.
        if (u.isEmpty() || u.startsWith('#'))
            continue;
        const QByteArray p = pathOfFileUri(u);
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

void FileClipboard::put(const QList<QByteArray>& paths, bool cut)
{
    QGuiApplication::clipboard()->setMimeData(makeMimeData(paths, cut));
}

bool FileClipboard::get(QList<QByteArray>& paths, bool& cut)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // With no clipboard data at all, localPaths is not called and `cut` keeps whatever value the
    // caller passed in.
    paths = data ? localPaths(*data, &cut) : QList<QByteArray>();
    return !paths.isEmpty();
}

} // namespace platform
