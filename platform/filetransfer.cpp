// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/filetransfer.h"

#include "platform/messagebox.h"

// GIO names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Paths are raw file-system bytes. They are shown as UTF-8, so a name in another encoding appears
// with replacement characters in messages.
QString displayPath(const QByteArray& p) { return QString::fromUtf8(p); }

// Returns the text after the last slash, or the whole path when there is none: "/home/a/b.txt"
// gives "b.txt", and "/home/a/" gives an empty name.
QByteArray baseName(const QByteArray& p)
{
    const int i = p.lastIndexOf('/');
    return i < 0 ? p : p.mid(i + 1);
}

// Returns the text before the last slash. A slash at position 0, or no slash at all, gives "/":
// "/etc" yields "/", and "/etc/x" yields "/etc".
QByteArray dirName(const QByteArray& p)
{
    const int i = p.lastIndexOf('/');
    return i <= 0 ? QByteArray("/") : p.left(i);
}

// Uses lstat, so a dangling symbolic link still counts as an existing entry at that name.
bool exists(const QByteArray& p)
{
    struct stat st;
    return lstat(p.constData(), &st) == 0;
}

// Takes ownership of `error` and frees it. A null error, from a GIO call that failed without
// setting one, gets a generic text instead.
QString takeError(GError* error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("Unspecified error");
    if (error)
        g_error_free(error);
    return text;
}

// A free name for a copy of `name` in `dir`: "a (copy).txt", "a (copy 2).txt", ...
QByteArray copyName(const QByteArray& dir, const QByteArray& name)
{
    // A dot at position 0, or no dot, means no extension: ".bashrc" becomes ".bashrc (copy)".
    // "a.tar.gz" splits at the last dot, giving "a.tar (copy).gz".
    int dot = name.lastIndexOf('.');
    if (dot <= 0)
        dot = name.size();
    const QByteArray stem = name.left(dot), ext = name.mid(dot);
    // Counts up from 1 until a candidate is free in `dir`. With "a.txt" and "a (copy).txt" both
    // taken, n=2 gives "a (copy 2).txt".
    for (int n = 1;; ++n) {
        const QByteArray candidate = stem + (n == 1 ? QByteArray(" (copy)") : " (copy " + QByteArray::number(n) + ")") + ext;
        if (!exists(dir + '/' + candidate))
            return candidate;
    }
}

// One run of transferFiles. It keeps the user's answers (Yes to All, skip, cancel) and the error
// texts across all sources and through the recursion of merges and tree copies.
class Transfer {
public:
    Transfer(QWidget* owner, TransferKind kind) : m_owner(owner), m_kind(kind) {}

    // Set by Cancel, or by any answer other than Yes, Yes to All or No. Once set, place does
    // nothing and transferFiles takes no further sources.
    bool cancelled = false;
    // Set when the user answered No at least once. A cross-volume folder move then keeps its
    // source, and the run returns kSFalse.
    bool skipped = false;
    QStringList errors;

    // The checks run in order. A move into the folder the source already lies in is dropped first.
    // Then a folder sent into itself is refused. Only after that does a copy into its own folder
    // get a fresh name, before place handles conflicts.
    void one(const QByteArray& src, const QByteArray& dir)
    {
        QByteArray name = baseName(src);
        if (m_kind == TransferKind::Move && dirName(src) == dir)
            return; // already there
        // Tests whether the target directory is the source or lies below it, as when copying "/a"
        // into "/a/b". A link is exempt because it creates no copy of the tree.
        if (m_kind != TransferKind::Link && isRealDirectory(src) && isPathInside(dir, src)) {
            errors << QStringLiteral("Cannot put '%1' inside itself.").arg(displayPath(src));
            return;
        }
        if (m_kind == TransferKind::Copy && dirName(src) == dir)
            name = copyName(dir, name);
        // Avoids a double slash when the target ends in one: "/" plus "x" gives "/x".
        const QByteArray dest = dir + (dir.endsWith('/') ? "" : "/") + name;
        place(src, dest);
    }

private:
    // Asks before replacing; true to go on with `dest` replaced.
    bool mayReplace(const QByteArray& dest)
    {
        // After Yes to All, every later conflict in this run is replaced without asking, including
        // conflicts inside merged folders.
        if (m_all)
            return true;
        MessageRequest req;
        req.owner = m_owner;
        req.caption = QStringLiteral("Confirm File Replace");
        req.text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(displayPath(dest));
        req.icon = QMessageBox::Warning;
        req.buttons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel;
        // Any answer other than the three named ones, Cancel or a closed box, cancels the whole
        // run.
        switch (MessageBoxService::show(req)) {
        case QMessageBox::Yes:
            return true;
        case QMessageBox::YesToAll:
            m_all = true;
            return true;
        case QMessageBox::No:
            skipped = true;
            return false;
        default:
            cancelled = true;
            return false;
        }
    }

    // For an existing destination: the same path does nothing. Two real directories are merged
    // entry by entry, except when linking. Anything else asks first. Then a kind mismatch or a
    // link target is sent to the Trash, while file over file uses GIO's overwrite flag.
    void place(const QByteArray& src, const QByteArray& dest)
    {
        if (cancelled)
            return;
        const bool srcDir = isRealDirectory(src);
        bool overwrite = false;
        if (exists(dest)) {
            if (src == dest)
                return;
            const bool destDir = isRealDirectory(dest);
            if (srcDir && destDir && m_kind != TransferKind::Link) {
                mergeInto(src, dest);
                return;
            }
            if (!mayReplace(dest))
                return;
            // g_file_make_symbolic_link takes no overwrite flag, and a folder cannot be
            // overwritten by a file or the reverse, so the old entry must be moved away first.
            if (srcDir || destDir || m_kind == TransferKind::Link) {
                // A different kind cannot be written over: the old one goes to the Trash.
                QString why;
                if (!moveToTrash(dest, &why)) {
                    errors << QStringLiteral("Cannot replace '%1': %2").arg(displayPath(dest), why);
                    return;
                }
            } else {
                overwrite = true;
            }
        }
        GFile* s = g_file_new_for_path(src.constData());
        GFile* d = g_file_new_for_path(dest.constData());
        GError* error = nullptr;
        // NOFOLLOW_SYMLINKS moves or copies a link as a link rather than its target. ALL_METADATA
        // also carries over permissions, times and ownership where the file system allows. The
        // link case ignores these flags.
        const auto flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA |
                                          (overwrite ? G_FILE_COPY_OVERWRITE : 0));
        bool ok = true;
        switch (m_kind) {
        case TransferKind::Link:
            // The link stores `src` exactly as given, so a relative source path yields a link
            // resolved relative to the target directory.
            ok = g_file_make_symbolic_link(d, src.constData(), nullptr, &error);
            break;
        case TransferKind::Move:
            ok = g_file_move(s, d, flags, nullptr, nullptr, nullptr, &error);
            if (!ok && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_RECURSE)) {
                // A folder to another volume: copy, then remove the source only if all arrived.
                g_clear_error(&error);
                // Comparing the error count before and after isolates this tree's failures from
                // errors of earlier sources. ok is forced true afterwards because copyTree and
                // removeTree record their own errors.
                const int before = errors.size();
                copyTree(src, dest);
                if (errors.size() == before && !cancelled && !skipped)
                    removeTree(src);
                ok = true;
            }
            break;
        case TransferKind::Copy:
            // g_file_copy copies single files only, so a directory goes through copyTree.
            if (srcDir) {
                copyTree(src, dest);
            } else {
                ok = g_file_copy(s, d, flags, nullptr, nullptr, nullptr, &error);
            }
            break;
        }
        // takeError frees the GError. The verb in the message follows the transfer kind.
        if (!ok)
            errors << QStringLiteral("Cannot %1 '%2': %3")
                          .arg(m_kind == TransferKind::Move ? QStringLiteral("move") : m_kind == TransferKind::Copy ? QStringLiteral("copy") : QStringLiteral("link"),
                               displayPath(src), takeError(error));
        // Both GFile objects are released on every path through the switch, the cross-volume
        // fallback included.
        g_object_unref(s);
        g_object_unref(d);
    }

    // Lists entry names without following links. An open failure is recorded and gives an empty
    // list. The enumerator returns null both at the end and on a read error, and either one ends
    // the loop.
    QList<QByteArray> children(const QByteArray& dir)
    {
        QList<QByteArray> out;
        GFile* f = g_file_new_for_path(dir.constData());
        GError* error = nullptr;
        GFileEnumerator* en = g_file_enumerate_children(f, G_FILE_ATTRIBUTE_STANDARD_NAME, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS,
                                                        nullptr, &error);
        if (!en) {
            errors << QStringLiteral("Cannot read '%1': %2").arg(displayPath(dir), takeError(error));
        } else {
            while (GFileInfo* info = g_file_enumerator_next_file(en, nullptr, nullptr)) {
                out << QByteArray(g_file_info_get_name(info));
                g_object_unref(info);
            }
            g_object_unref(en);
        }
        g_object_unref(f);
        return out;
    }

    // Each child goes back through place, so deeper conflicts again ask, merge or replace. rmdir
    // removes only an empty directory, so anything left behind keeps the source folder. Its result
    // is not checked.
    void mergeInto(const QByteArray& srcDir, const QByteArray& destDir)
    {
        const TransferKind kind = m_kind;
        for (const QByteArray& n : children(srcDir))
            place(srcDir + '/' + n, destDir + '/' + n);
        if (kind == TransferKind::Move && !cancelled && !skipped && errors.isEmpty())
            rmdir(srcDir.constData());
    }

    // A non-directory, links included, is copied as one entry without the overwrite flag, so an
    // existing destination file becomes an error. A mkdir failure on a directory already there is
    // accepted, so the copy merges into it. Mode 0777 is narrowed by the umask.
    void copyTree(const QByteArray& src, const QByteArray& dest)
    {
        if (!isRealDirectory(src)) {
            GFile* s = g_file_new_for_path(src.constData());
            GFile* d = g_file_new_for_path(dest.constData());
            GError* error = nullptr;
            if (!g_file_copy(s, d, GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA), nullptr,
                             nullptr, nullptr, &error))
                errors << QStringLiteral("Cannot copy '%1': %2").arg(displayPath(src), takeError(error));
            g_object_unref(s);
            g_object_unref(d);
            return;
        }
        if (mkdir(dest.constData(), 0777) != 0 && !isRealDirectory(dest)) {
            errors << QStringLiteral("Cannot create '%1': %2").arg(displayPath(dest), QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        for (const QByteArray& n : children(src)) {
            if (cancelled)
                return;
            copyTree(src + '/' + n, dest + '/' + n);
        }
    }

    // Removes the source of a finished cross-volume move, which now lives at its destination.
    void removeTree(const QByteArray& path)
    {
        // Children are removed first so each directory is empty when g_file_delete reaches it.
        // Links are deleted as links because isRealDirectory does not follow them.
        if (isRealDirectory(path))
            for (const QByteArray& n : children(path))
                removeTree(path + '/' + n);
        GFile* f = g_file_new_for_path(path.constData());
        GError* error = nullptr;
        if (!g_file_delete(f, nullptr, &error))
            errors << QStringLiteral("Cannot remove '%1' after moving it: %2").arg(displayPath(path), takeError(error));
        g_object_unref(f);
    }

    QWidget* m_owner;
    TransferKind m_kind;
    bool m_all = false;
};

} // namespace

// Uses lstat: a link to a directory is not a real directory, so transfers treat it as a single
// entry.
bool isRealDirectory(const QByteArray& p)
{
    struct stat st;
    return lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A pure string test that resolves neither ".." nor links: "/a/b" is inside "/a", "/ab" is not,
// and "/a" counts as inside "/a".
bool isPathInside(const QByteArray& path, const QByteArray& dir)
{
    return path == dir || path.startsWith(dir.endsWith('/') ? dir : dir + '/');
}

// Shows all the texts in one warning box, one per line.
void tellFileErrors(QWidget* owner, const QString& caption, const QStringList& errors)
{
    MessageRequest req;
    req.owner = owner;
    req.caption = caption;
    req.text = errors.join(QLatin1Char('\n'));
    req.icon = QMessageBox::Warning;
    MessageBoxService::show(req);
}

// Errors take precedence in the result: a run with both an error and a skip returns kEFail.
// Sources after a Cancel are not attempted.
HResult transferFiles(QWidget* owner, const QList<QByteArray>& sources, const QByteArray& directory, TransferKind kind)
{
    Transfer t(owner, kind);
    for (const QByteArray& src : sources) {
        if (t.cancelled)
            break;
        t.one(src, directory);
    }
    if (!t.errors.isEmpty()) {
        tellFileErrors(owner, QStringLiteral("Error"), t.errors);
        return kEFail;
    }
    return t.cancelled || t.skipped ? kSFalse : kSOk;
}

// The GFile is released before the error is handled. When the caller passes no error pointer, any
// GError is freed here.
bool moveToTrash(const QByteArray& path, QString* error)
{
    GFile* f = g_file_new_for_path(path.constData());
    GError* e = nullptr;
    const bool ok = g_file_trash(f, nullptr, &e);
    g_object_unref(f);
    if (!ok && error)
        *error = takeError(e);
    else if (e)
        g_error_free(e);
    return ok;
}
} // namespace platform
