// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/linktarget.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace filechooser {

namespace {

// The system's own bound on links followed in one lookup.
constexpr int kMaxLinkHops = 40;
// A link .desktop file is a few lines; anything larger is not read.
constexpr qint64 kMaxDesktopFile = 1 << 20;

// An existing target is resolved in full by realpath. Only a missing target (ENOENT) is walked by
// hand, one link at a time.
QString symlinkTarget(const QByteArray& native)
{
    char resolved[PATH_MAX];
    if (::realpath(native.constData(), resolved))
        return QFile::decodeName(resolved);
    if (errno != ENOENT)
        return {}; // a loop, or a target the user may not look up
    // A dangling link: follow it by hand to the first name that does not exist.
    QByteArray current = native;
    // Gives up after kMaxLinkHops hops, which also ends a loop among dangling links.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        // lstat looks at the link itself, not its target; the first name that is missing or is not
        // a link is the answer.
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return QDir::cleanPath(QFile::decodeName(current));
        char buf[PATH_MAX];
        // readlink writes no terminating NUL, so only its returned length n is used.
        const ssize_t n = ::readlink(current.constData(), buf, sizeof buf - 1);
        if (n <= 0)
            return {};
        QByteArray next(buf, n);
        // A relative target is taken from the folder of the link that holds it. Example:
        // "/a/b/link" pointing to "../c" gives "/a/b/../c", which cleanPath later turns into
        // "/a/c".
        if (!next.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            next = (slash >= 0 ? current.left(slash + 1) : QByteArray()) + next;
        }
        current = next;
    }
    return {};
}

// \s, \n, \t and \r become their characters; any other escaped character stands for itself, so a
// doubled backslash gives one. A lone trailing backslash is kept as it is.
QString unescapeDesktopValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar e = value.at(++i);
        if (e == u's')
            out += u' ';
        else if (e == u'n')
            out += u'\n';
        else if (e == u't')
            out += u'\t';
        else if (e == u'r')
            out += u'\r';
        else
            out += e;
    }
    return out;
}

// Files larger than kMaxDesktopFile are refused before they are opened. Only keys inside the
// [Desktop Entry] group count, and lines starting with # are skipped.
QString desktopLinkTarget(const QString& path)
{
    QFile file(path);
    if (file.size() > kMaxDesktopFile || !file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    bool inEntry = false;
    QString type, url;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the entry, so keys under a later group are ignored.
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescapeDesktopValue(line.mid(eq + 1).trimmed());
        // The first value wins over later lines with the same key. An empty value leaves the field
        // null, so a later line with that key can still fill it.
        if (key == u"Type" && type.isNull())
            type = value;
        else if (key == u"URL" && url.isNull())
            url = value;
    }
    if (type != u"Link" || url.isEmpty())
        return {};
    if (url.startsWith(u'/'))
        return QDir::cleanPath(url);
    // Anything other than an absolute path must parse in strict mode as a file: URL.
    const QUrl address(url, QUrl::StrictMode);
    return address.isLocalFile() ? QDir::cleanPath(address.toLocalFile()) : QString();
}

} // namespace

// lstat looks at the path itself, so a link is handled as a link. A .desktop file is read only
// when it is a regular file with that suffix, in any letter case.
QString LinkTarget(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (native.isEmpty() || ::lstat(native.constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return symlinkTarget(native);
    if (S_ISREG(st.st_mode) && path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive))
        return desktopLinkTarget(path);
    return {};
}

} // namespace filechooser
