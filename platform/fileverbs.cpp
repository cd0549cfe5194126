// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/fileverbs.h"

#include "platform/messagebox.h"
#include "platform/propertieswindow.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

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

// Clipboard format of GNOME-style file managers: a first line "copy" or "cut", then one file URI
// per line. makeMimeData writes it, and localPaths prefers it because only this format can mark a
// cut.
const char kGnomeCopied[] = "x-special/gnome-copied-files";
// Standard URI list: one URI per line ended by CRLF, with lines starting with '#' as comments.
const char kUriList[] = "text/uri-list";

// offset is the command id relative to the menu's idFirst. verb is the name matched by
// invokeCommand and returned by getCommandString. text is the label, with & before its access key.
// help is the status tip.
struct VerbEntry {
    int offset;
    const char* verb;
    const char* text;
    const char* help;
};

// The order of this table does not matter: lookups search it by offset or by verb, and
// queryContextMenu decides the menu's order.
const VerbEntry kVerbs[] = {
    {kVerbOpen, "open", "&Open", "Opens the selected items."},
    {kVerbCut, "cut", "Cu&t", "Removes the selected items and copies them onto the clipboard."},
    {kVerbCopy, "copy", "&Copy", "Copies the selected items to the clipboard."},
    {kVerbPaste, "paste", "&Paste", "Inserts the items you have copied or cut into the selected location."},
    {kVerbDelete, "delete", "&Delete", "Moves the selected items to the Trash."},
    {kVerbRename, "rename", "Rena&me", "Renames the selected item."},
    {kVerbProperties, "properties", "P&roperties", "Displays the properties of the selected items."},
};

// Linear search. It returns null for an offset no entry has, which getCommandString turns into
// kEInvalidArg.
const VerbEntry* verbByOffset(int offset)
{
    for (const VerbEntry& v : kVerbs)
        if (v.offset == offset)
            return &v;
    return nullptr;
}

// Compares without regard to case, so "Open" and "open" pick the same entry.
const VerbEntry* verbByName(const QByteArray& verb)
{
    for (const VerbEntry& v : kVerbs)
        if (verb.compare(v.verb, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

QString displayPath(const QByteArray& p) { return QString::fromUtf8(p); }

// Returns the last path component: "/x/y" gives "y".
QByteArray baseName(const QByteArray& p)
{
    const int i = p.lastIndexOf('/');
    return i < 0 ? p : p.mid(i + 1);
}

// Returns the parent directory; a top-level path such as "/y" gives "/".
QByteArray dirName(const QByteArray& p)
{
    const int i = p.lastIndexOf('/');
    return i <= 0 ? QByteArray("/") : p.left(i);
}

// Uses lstat, so a broken link counts as taken.
bool exists(const QByteArray& p)
{
    struct stat st;
    return lstat(p.constData(), &st) == 0;
}

// Uses lstat, so a link to a directory is false here and is handled as one entry.
bool isRealDir(const QByteArray& p)
{
    struct stat st;
    return lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/data" contains "/data/x" but not "/database", because the test adds a trailing slash.
bool isInside(const QByteArray& path, const QByteArray& dir)
{
    return path == dir || path.startsWith(dir.endsWith('/') ? dir : dir + '/');
}

// Frees the GError it is given and returns its message.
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
    // "notes" has no dot, so its copies are "notes (copy)", "notes (copy 2)" and so on.
    int dot = name.lastIndexOf('.');
    if (dot <= 0)
        dot = name.size();
    const QByteArray stem = name.left(dot), ext = name.mid(dot);
    for (int n = 1;; ++n) {
        const QByteArray candidate = stem + (n == 1 ? QByteArray(" (copy)") : " (copy " + QByteArray::number(n) + ")") + ext;
        if (!exists(dir + '/' + candidate))
            return candidate;
    }
}

// Carries one copy, move or link run: the error list, the skip and cancel state and the Yes to All
// answer are shared by every source and nested call.
class Transfer {
public:
    Transfer(QWidget* owner, TransferKind kind) : m_owner(owner), m_kind(kind) {}

    bool cancelled = false;
    bool skipped = false;
    QStringList errors;

    // Copying "/d/a.txt" into "/d" places it at "/d/a (copy).txt", while moving it into "/d" does
    // nothing.
    void one(const QByteArray& src, const QByteArray& dir)
    {
        QByteArray name = baseName(src);
        if (m_kind == TransferKind::Move && dirName(src) == dir)
            return; // already there
        if (m_kind != TransferKind::Link && isRealDir(src) && isInside(dir, src)) {
            errors << QStringLiteral("Cannot put '%1' inside itself.").arg(displayPath(src));
            return;
        }
        if (m_kind == TransferKind::Copy && dirName(src) == dir)
            name = copyName(dir, name);
        const QByteArray dest = dir + (dir.endsWith('/') ? "" : "/") + name;
        place(src, dest);
    }

private:
    // Asks before replacing; true to go on with `dest` replaced.
    bool mayReplace(const QByteArray& dest)
    {
        if (m_all)
            return true;
        MessageRequest req;
        req.owner = m_owner;
        req.caption = QStringLiteral("Confirm File Replace");
        req.text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(displayPath(dest));
        req.icon = QMessageBox::Warning;
        req.buttons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel;
        // Yes to All is stored in m_all, No marks the run skipped, and everything else cancels it.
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

    // Returns at once once the run is cancelled, so merges stop between entries.
    void place(const QByteArray& src, const QByteArray& dest)
    {
        if (cancelled)
            return;
        const bool srcDir = isRealDir(src);
        bool overwrite = false;
        if (exists(dest)) {
            if (src == dest)
                return;
            const bool destDir = isRealDir(dest);
            if (srcDir && destDir && m_kind != TransferKind::Link) {
                mergeInto(src, dest);
                return;
            }
            if (!mayReplace(dest))
                return;
            // A file cannot be written over a folder or the reverse, and the link call cannot
            // overwrite, so the old entry goes to the Trash.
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
        const auto flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA |
                                          (overwrite ? G_FILE_COPY_OVERWRITE : 0));
        bool ok = true;
        switch (m_kind) {
        case TransferKind::Link:
            ok = g_file_make_symbolic_link(d, src.constData(), nullptr, &error);
            break;
        case TransferKind::Move:
            ok = g_file_move(s, d, flags, nullptr, nullptr, nullptr, &error);
            if (!ok && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_RECURSE)) {
                // A folder to another volume: copy, then remove the source only if all arrived.
                g_clear_error(&error);
                // Errors recorded before this point belong to other entries and must not decide
                // whether this source is removed.
                const int before = errors.size();
                copyTree(src, dest);
                if (errors.size() == before && !cancelled && !skipped)
                    removeTree(src);
                ok = true;
            }
            break;
        case TransferKind::Copy:
            if (srcDir) {
                copyTree(src, dest);
            } else {
                ok = g_file_copy(s, d, flags, nullptr, nullptr, nullptr, &error);
            }
            break;
        }
        if (!ok)
            errors << QStringLiteral("Cannot %1 '%2': %3")
                          .arg(m_kind == TransferKind::Move ? QStringLiteral("move") : m_kind == TransferKind::Copy ? QStringLiteral("copy") : QStringLiteral("link"),
                               displayPath(src), takeError(error));
        g_object_unref(s);
        g_object_unref(d);
    }

    // Entry names only, links not followed. A failed open adds an error and yields nothing.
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

    // Merges two real directories. Only a move removes the emptied source, and only when the run
    // has no errors, skips or cancel.
    void mergeInto(const QByteArray& srcDir, const QByteArray& destDir)
    {
        const TransferKind kind = m_kind;
        for (const QByteArray& n : children(srcDir))
            place(srcDir + '/' + n, destDir + '/' + n);
        if (kind == TransferKind::Move && !cancelled && !skipped && errors.isEmpty())
            rmdir(srcDir.constData());
    }

    // Creates directories as needed and copies the other entries one by one. An already existing
    // directory is reused, not an error.
    void copyTree(const QByteArray& src, const QByteArray& dest)
    {
        if (!isRealDir(src)) {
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
        if (mkdir(dest.constData(), 0777) != 0 && !isRealDir(dest)) {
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
        // Deletes depth-first so each folder is empty by the time it is deleted.
        if (isRealDir(path))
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

// An empty handler, the default, leaves DesktopLauncher::open to the desktop's default
// application. setHandler replaces it for the whole process.
DesktopLauncher::Handler& launcherHandler()
{
    static DesktopLauncher::Handler h;
    return h;
}

// An empty handler, the default, makes PropertiesService::show open a PropertiesWindow.
PropertiesService::Handler& propertiesHandler()
{
    static PropertiesService::Handler h;
    return h;
}

// Joins the texts one per line in a single warning box.
void tellFailure(QWidget* owner, const QString& caption, const QStringList& errors)
{
    MessageRequest req;
    req.owner = owner;
    req.caption = caption;
    req.text = errors.join(QLatin1Char('\n'));
    req.icon = QMessageBox::Warning;
    MessageBoxService::show(req);
}

} // namespace

QByteArray fileUriOf(const QByteArray& path)
{
    gchar* uri = g_filename_to_uri(path.constData(), nullptr, nullptr);
    const QByteArray out(uri ? uri : "");
    g_free(uri);
    return out;
}

// Trimming strips the CR of CRLF lines. A URI that is not a local file gives an empty path, which
// localPaths drops.
QByteArray pathOfFileUri(const QByteArray& uri)
{
    gchar* path = g_filename_from_uri(uri.trimmed().constData(), nullptr, nullptr);
    const QByteArray out(path ? path : "");
    g_free(path);
    return out;
}

QMimeData* FileClipboard::makeMimeData(const QList<QByteArray>& paths, bool cut)
{
    // Builds three forms at once: the GNOME list starting with the operation word, the CRLF URI
    // list, and newline-separated raw paths for text fields.
    QByteArray uriList, gnome = cut ? "cut" : "copy", text;
    for (const QByteArray& p : paths) {
        const QByteArray uri = fileUriOf(p);
        uriList += uri + "\r\n";
        gnome += '\n' + uri;
        text += (text.isEmpty() ? "" : "\n") + p;
    }
    // The caller owns the returned object. put hands it to the clipboard, which takes ownership.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kUriList), uriList);
    data->setData(QString::fromLatin1(kGnomeCopied), gnome);
    data->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    return data;
}

// cut may be null and otherwise starts false. Only the GNOME format can report a cut, so a plain
// URI list always reads as a copy.
QList<QByteArray> FileClipboard::localPaths(const QMimeData& data, bool* cut)
{
    QList<QByteArray> out;
    if (cut)
        *cut = false;
    const QByteArray gnome = data.data(QString::fromLatin1(kGnomeCopied));
    QList<QByteArray> uris;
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

// Reads the current clipboard on each call and returns true only when at least one local path is
// on it.
bool FileClipboard::get(QList<QByteArray>& paths, bool& cut)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    paths = data ? localPaths(*data, &cut) : QList<QByteArray>();
    return !paths.isEmpty();
}

// Any error wins over skip or cancel: the user is told and kEFail returned. Otherwise skip or
// cancel gives kSFalse.
HResult transferFiles(QWidget* owner, const QList<QByteArray>& sources, const QByteArray& directory, TransferKind kind)
{
    Transfer t(owner, kind);
    for (const QByteArray& src : sources) {
        if (t.cancelled)
            break;
        t.one(src, directory);
    }
    if (!t.errors.isEmpty()) {
        tellFailure(owner, QStringLiteral("Error"), t.errors);
        return kEFail;
    }
    return t.cancelled || t.skipped ? kSFalse : kSOk;
}

// When the caller gives no error pointer, any GError is freed here instead of being returned.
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

// Tries the installed handler first, then GIO's default application for the URI. On a GIO failure
// its error is discarded and QDesktopServices is tried. The result tells whether either one
// launched.
bool DesktopLauncher::open(const QByteArray& path)
{
    if (launcherHandler())
        return launcherHandler()(path);
    const QByteArray uri = fileUriOf(path);
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error))
        return true;
    g_clear_error(&error);
    return QDesktopServices::openUrl(QUrl::fromEncoded(uri));
}

void DesktopLauncher::setHandler(Handler handler) { launcherHandler() = std::move(handler); }

// The window is parented to `owner` and deletes itself when closed, so no reference to it is kept.
void PropertiesService::show(QWidget* owner, const QByteArray& path)
{
    if (propertiesHandler()) {
        propertiesHandler()(owner, path);
        return;
    }
    auto* w = new PropertiesWindow(path, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

void PropertiesService::setHandler(Handler handler) { propertiesHandler() = std::move(handler); }

FileContextMenu::FileContextMenu(std::vector<FileMenuItem> items) : m_items(std::move(items)) {}

// Builds a list of verb offsets, with -1 for separators, then adds the actions. Virtual items get
// only Open and Properties, and CMF_DEFAULTONLY yields Open alone. Returns one past the highest
// offset used, so the caller knows how many ids were consumed.
HResult FileContextMenu::queryContextMenu(QMenu& menu, int idFirst, int idLast, std::uint32_t flags)
{
    const bool one = m_items.size() == 1;
    bool anyVirtual = false, allDelete = true;
    for (const FileMenuItem& i : m_items) {
        anyVirtual |= i.virtualItem;
        allDelete &= i.canDelete;
    }
    // Example: one deletable real folder with CMF_CANRENAME gives Open, separator, Cut, Copy,
    // Paste, separator, Delete, Rename, separator, Properties.
    std::vector<int> offsets{kVerbOpen};
    if (!(flags & CMF_DEFAULTONLY)) {
        if (!anyVirtual) {
            offsets.insert(offsets.end(), {-1, kVerbCut, kVerbCopy});
            if (one && m_items[0].folder)
                offsets.push_back(kVerbPaste);
            offsets.push_back(-1);
            if (allDelete)
                offsets.push_back(kVerbDelete);
            if ((flags & CMF_CANRENAME) && one && m_items[0].canRename)
                offsets.push_back(kVerbRename);
        }
        if (one)
            offsets.insert(offsets.end(), {-1, kVerbProperties});
    }
    int used = 0;
    for (int offset : offsets) {
        if (offset < 0) {
            // Never starts the menu with a separator and never places two in a row.
            if (!menu.isEmpty() && !menu.actions().constLast()->isSeparator())
                menu.addSeparator();
            continue;
        }
        // Skips a verb whose id would fall past idLast, instead of taking an id outside the range.
        if (idFirst + offset > idLast)
            continue;
        const VerbEntry* v = verbByOffset(offset);
        QAction* a = menu.addAction(QString::fromLatin1(v->text));
        a->setData(idFirst + offset);
        a->setStatusTip(QString::fromLatin1(v->help));
        if (offset == kVerbOpen)
            menu.setDefaultAction(a);
        // Paste is enabled only when the clipboard currently names local paths.
        if (offset == kVerbPaste) {
            QList<QByteArray> paths;
            bool cut = false;
            a->setEnabled(FileClipboard::get(paths, cut));
        }
        used = std::max(used, offset + 1);
    }
    // Drops a trailing separator. Example: a multi-selection with an item that cannot be deleted
    // ends in Copy followed by a separator, which is removed.
    if (!menu.actions().isEmpty() && menu.actions().constLast()->isSeparator())
        menu.removeAction(menu.actions().constLast());
    return used;
}

HResult FileContextMenu::getCommandString(int offset, std::uint32_t kind, QString& text)
{
    const VerbEntry* v = verbByOffset(offset);
    if (!v)
        return kEInvalidArg;
    // GCS_HELPTEXTA returns the help text, and any other kind returns the verb name.
    text = QString::fromLatin1(kind == GCS_HELPTEXTA ? v->help : v->verb);
    return kSOk;
}

HResult FileContextMenu::invokeCommand(const InvokeCommandInfo& info)
{
    // A verb name takes precedence over the numeric offset.
    const VerbEntry* v = info.verb.isEmpty() ? verbByOffset(info.offset) : verbByName(info.verb);
    if (!v || m_items.empty())
        return kEInvalidArg;
    QList<QByteArray> paths;
    for (const FileMenuItem& i : m_items)
        paths << i.path;
    switch (v->offset) {
    case kVerbOpen: {
        bool ok = true;
        // &= does not short-circuit, so every item is opened even after one fails.
        for (const QByteArray& p : paths)
            ok &= DesktopLauncher::open(p);
        return ok ? kSOk : kEFail;
    }
    case kVerbCut:
    case kVerbCopy:
        FileClipboard::put(paths, v->offset == kVerbCut);
        return kSOk;
    case kVerbPaste: {
        // Pastes only into a single selected folder, whose path is paths[0].
        if (m_items.size() != 1 || !m_items[0].folder)
            return kEInvalidArg;
        QList<QByteArray> sources;
        bool cut = false;
        if (!FileClipboard::get(sources, cut))
            return kSFalse;
        // A cut becomes a move, a copy stays a copy.
        const HResult r = transferFiles(info.owner, sources, paths[0], cut ? TransferKind::Move : TransferKind::Copy);
        // Cut files are pasted once; afterwards the clipboard no longer names them.
        if (cut && r == kSOk)
            QGuiApplication::clipboard()->clear();
        return r;
    }
    case kVerbDelete: {
        QStringList errors;
        // Every item is tried, failures are collected, and one box reports them together.
        for (const QByteArray& p : paths) {
            QString why;
            if (!moveToTrash(p, &why))
                errors << QStringLiteral("Cannot move '%1' to the Trash: %2").arg(displayPath(p), why);
        }
        if (!errors.isEmpty()) {
            tellFailure(info.owner, QStringLiteral("Error Deleting File"), errors);
            return kEFail;
        }
        return kSOk;
    }
    case kVerbProperties:
        // Shows the properties of the first item only.
        PropertiesService::show(info.owner, paths[0]);
        return kSOk;
    case kVerbRename:
        return kSOk; // the control edits the name in place
    }
    return kEInvalidArg;
}

FileDropTarget::FileDropTarget(QByteArray directory) : m_dir(std::move(directory)) {}

// Ctrl+Shift links, Ctrl copies and Shift moves. Without modifiers, the first source alone decides
// by volume. When the wanted effect is not allowed, the first allowed one in the order copy, move,
// link is used: allowed COPY|LINK with a wanted MOVE gives COPY.
std::uint32_t FileDropTarget::chooseEffect(std::uint32_t keyState, std::uint32_t allowed) const
{
    if (m_sources.isEmpty())
        return DROPEFFECT_NONE;
    std::uint32_t want;
    if ((keyState & MK_CONTROL) && (keyState & MK_SHIFT))
        want = DROPEFFECT_LINK;
    else if (keyState & MK_CONTROL)
        want = DROPEFFECT_COPY;
    else if (keyState & MK_SHIFT)
        want = DROPEFFECT_MOVE;
    else {
        // Within one volume a drop moves, across volumes it copies, as file managers do.
        struct stat a, b;
        // stat follows the target directory, so a link to a folder on another volume counts as
        // that volume. The source is checked with lstat, not followed.
        want = stat(m_dir.constData(), &a) == 0 && lstat(m_sources.first().constData(), &b) == 0 && a.st_dev == b.st_dev
                   ? DROPEFFECT_MOVE
                   : DROPEFFECT_COPY;
    }
    if (allowed & want)
        return want;
    for (std::uint32_t e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & e)
            return e;
    return DROPEFFECT_NONE;
}

// `effect` comes in as the effects the drag source allows and goes out as the chosen one. The
// sources are parsed once here and kept until the drop or leave.
HResult FileDropTarget::dragEnter(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect)
{
    m_sources = FileClipboard::localPaths(data);
    // A folder cannot take itself or its own parent's copy of itself.
    for (const QByteArray& s : m_sources)
        if (isRealDir(s) && isInside(m_dir, s))
            m_sources.clear();
    m_allowed = effect;
    effect = chooseEffect(keyState, m_allowed);
    return kSOk;
}

// The incoming `effect` serves as the allowed set for this move of the pointer.
HResult FileDropTarget::dragOver(std::uint32_t keyState, std::uint32_t& effect)
{
    effect = chooseEffect(keyState, effect);
    return kSOk;
}

// Clearing the sources makes a later drop parse the data again.
HResult FileDropTarget::dragLeave()
{
    m_sources.clear();
    return kSOk;
}

// Reparses the data when no dragEnter came first. The transfer runs with no owner widget, and the
// sources are cleared afterwards whatever the result.
HResult FileDropTarget::drop(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect)
{
    if (m_sources.isEmpty())
        dragEnter(data, keyState, effect);
    else
        effect = chooseEffect(keyState, effect);
    if (effect == DROPEFFECT_NONE)
        return kSOk;
    // Any effect other than move or link, copy included, is carried out as a copy.
    const TransferKind kind = effect == DROPEFFECT_MOVE ? TransferKind::Move
                              : effect == DROPEFFECT_LINK ? TransferKind::Link
                                                          : TransferKind::Copy;
    const HResult r = transferFiles(nullptr, m_sources, m_dir, kind);
    m_sources.clear();
    return r;
}

} // namespace platform
