// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/entrychecks.h"

#include "filechooser/choosererror.h"
#include "filechooser/entryhost.h"
#include "filechooser/entrytext.h"
#include "filechooser/resourcetexts.h"
#include "platform/messagebox.h"
#include "shell/resolvelink.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filechooser::ResText;

namespace {

// Longest text a message shows of a path that is too long to use; the middle is left out.
constexpr qsizetype kShownPathLength = 160;

// Example: a 200-character path shows as its first 80 characters, "…", then its last 80, which is
// 161 characters in all.
QString elided(const QString& text)
{
    if (text.size() <= kShownPathLength)
        return text;
    const qsizetype half = kShownPathLength / 2;
    return text.left(half) + QStringLiteral("…") + text.right(half);
}

// Every code up to 32 counts as blank, control characters included; an empty name also counts as
// blank.
bool isBlank(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() > 32)
            return false;
    return true;
}

// stat() follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// examined gives false.
bool isDirectory(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Lets two folder paths be compared whether or not either ends in "/".
QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

EntryChecks::EntryChecks(EntryCheckHost& host)
    : m_host(host)
{
}

void EntryChecks::warn(const QString& text)
{
    platform::MessageBoxService::show(
        {m_host.messageOwner(), text, m_host.caption(), QMessageBox::Warning, QMessageBox::Ok});
}

// Only a Yes gives true; No, or any other way of closing the box, gives false. `question` picks
// the question icon instead of the warning icon.
bool EntryChecks::ask(const QString& text, bool question)
{
    const auto answer = platform::MessageBoxService::show({m_host.messageOwner(), text, m_host.caption(),
        question ? QMessageBox::Question : QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No});
    return answer == QMessageBox::Yes;
}

// Faithfulness is tested before length, so a name with U+FFFD gets the invalid-name message even
// when it is also too long.
bool EntryChecks::refuseUnusable(const QString& path, const QString& shown)
{
    if (!filechooser::IsFaithfulText(path)) {
        warn(filechooser::resText(ResText::MsgInvalidName).arg(shown));
        return true;
    }
    if (filechooser::PathTooLong(path)) {
        warn(filechooser::resText(ResText::MsgTooLong).arg(elided(shown)));
        return true;
    }
    return false;
}

// AcceptedNames is emptied first, so a ChooserError thrown from EnterIfFolder leaves it empty.
// Each name is checked, resolved, tried as a folder and as a shortcut, then matched and checked
// again; the first refusal ends the loop.
bool EntryChecks::AcceptEntry(const QString& text)
{
    m_host.setAcceptedNames({});
    QStringList accepted;
    bool answer = false;

    const QStringList names = text.contains(u'"') ? filechooser::SplitNameList(text) : QStringList{text};
    const QString base = m_host.listFolderPath();
    const QString home = QDir::homePath();

    for (const QString& name : names) {
        if (!m_host.options().has(osoNoValidate) && !filechooser::IsValidEntry(text)) {
            warn(filechooser::resText(ResText::MsgInvalidName).arg(text));
            answer = false;
            break;
        }
        // A name of blanks only would become a file called "   ": it names nothing.
        if (isBlank(name))
            continue;
        // Empty for a relative name when the list's folder has no path; such a name is skipped
        // instead of refused.
        QString path = filechooser::ResolveName(base, name, home);
        if (path.isEmpty())
            continue;
        if (refuseUnusable(path, path)) {
            answer = false;
            break;
        }
        // Entering a folder ends the loop, and the names gathered so far go out as they stand.
        if (EnterIfFolder(path))
            break;
        if (!m_host.options().has(osoNoDereferenceLinks)) {
            const QString target = ResolveShortcut(path);
            // A shortcut to a folder opens the folder, as a double click on it does.
            if (target != path && EnterIfFolder(target))
                break;
            // From here on the path is the shortcut's target, or the path itself when it is no
            // usable shortcut.
            path = target;
        }

        // Only a single name uses the list: with several names, each resolved path goes straight
        // to the final checks.
        if (names.size() == 1) {
            const int selected = m_host.listSelectedShellItem();
            // When the list was used last, its selected item's path wins over the typed text.
            if (m_host.lastInput() == FromList && selected >= 0) {
                path = m_host.listItemPathName(selected, nullptr);
                // An item without a file-system path (a virtual folder) has nothing to return.
                if (path.isEmpty())
                    continue;
            } else {
                // The extension is added before matching, so "report" typed with default "txt" is
                // looked up in the list as "report.txt".
                ApplyDefaultExt(path);
                const QString fileName = filechooser::ExtractFileName(path);
                const QString folder = filechooser::ExtractFilePath(path);
                // Only a folder that exists is shown: the combo would fall back to the desktop.
                if (withSlash(folder) != withSlash(base) && isDirectory(folder))
                    m_host.setComboFolder(folder.size() > 1 ? folder.chopped(1) : folder);
                int match = -1;
                bool several = false;
                // Captions are compared without case. The loop stops at the second match, since
                // one is enough to call the name ambiguous.
                for (int i = 0; i < m_host.listItemCount(); ++i) {
                    if (m_host.listItemCaption(i).compare(fileName, Qt::CaseInsensitive) != 0)
                        continue;
                    if (match < 0) {
                        match = i;
                        continue;
                    }
                    several = true;
                    break;
                }
                if (several) {
                    warn(filechooser::resText(ResText::MsgSeveralFiles).arg(fileName));
                    // The first match is selected so the user sees which name is meant.
                    m_host.selectListItem(match);
                    answer = false;
                    break;
                }
                if (match >= 0) {
                    bool hasData = false;
                    const QString itemPath = m_host.listItemPathName(match, &hasData);
                    // A matched item's own PathName replaces the typed path only when the item
                    // carries shell data.
                    if (hasData && !itemPath.isEmpty())
                        path = itemPath;
                }
            }
        }

        // Checked again because the path may have changed since the first check: a shortcut's
        // target, an added extension or a list item's path.
        if (refuseUnusable(path, path)) {
            answer = false;
            break;
        }
        if (!CheckChosenFile(path)) {
            answer = false;
            break;
        }
        answer = true;
        accepted << path;
    }

    // One refusal drops every name accepted before it.
    if (!answer)
        accepted.clear();
    m_host.setAcceptedNames(accepted);
    return answer;
}

// Only directories are entered, and stat() follows links, so a symbolic link to a folder is
// entered as well.
bool EntryChecks::EnterIfFolder(const QString& path)
{
    if (!isDirectory(path))
        return false;
    // The list will read the folder: one that cannot be read is said now, with its reason.
    const QByteArray native = QFile::encodeName(path);
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
        // errno is copied at once, before the string building below can overwrite it.
        const int error = errno;
        // The message puts the path on one line and the system's reason on the next.
        throw ChooserError(path + u'\n' + qt_error_string(error));
    }
    ::closedir(dir);
    m_host.setComboFolder(path);
    m_host.selectAllEntryText();
    return true;
}

// Both the native target and the target path must be non-empty; otherwise the path is returned
// unchanged.
QString EntryChecks::ResolveShortcut(const QString& path) const
{
    TQvShellLinkData link;
    // A link to an address that is no local file gives nothing a program could open.
    if (ResolveLink(path, link) && !link.nativeTarget.isEmpty() && !link.targetPath.isEmpty())
        return link.targetPath;
    return path;
}

// An extension needs a dot and at least one more character. Prefixing "x" makes a file name such
// as "x.txt" for the database to match by name. The database object is built once and then reused.
bool EntryChecks::IsKnownExtension(const QString& ext)
{
    if (ext.size() < 2 || !ext.startsWith(u'.'))
        return false;
    static const QMimeDatabase db;
    return !db.mimeTypesForFileName(QStringLiteral("x") + ext).isEmpty();
}

// Example with default extension "txt": a selected mask "*.csv" turns "/a/report" into
// "/a/report.csv" and sets osoExtensionDifferent, and "/a/notes." turns into "/a/notes.csv". With
// no type selected, "/a/report" becomes "/a/report.txt" and the option is cleared. An extension
// that the database does not know stays, and the new one is added after it.
void EntryChecks::ApplyDefaultExt(QString& path)
{
    const QString defaultExt = m_host.defaultExt();
    if (defaultExt.isEmpty())
        return;
    const QString ext = filechooser::ExtractFileExt(path);
    // A known extension is kept as typed and always marks the option, even when it equals the
    // default.
    if (!ext.isEmpty() && IsKnownExtension(ext)) {
        m_host.ApplyOptions(m_host.options().with(osoExtensionDifferent));
        return;
    }
    bool selected = false;
    const QString mask = m_host.selectedTypeMask(&selected);
    QString typeExt = selected ? filechooser::ExtractFileExt(mask) : QString();
    // A mask such as "*.*" has no extension to give: the name would end in "*".
    if (filechooser::HoldsWildcard(typeExt))
        typeExt.clear();
    if (!typeExt.isEmpty()) {
        // An extension equal to the type's (compared without case) is left as is, and the option
        // stays as it was.
        if (ext.compare(typeExt, Qt::CaseInsensitive) == 0)
            return;
        if (!path.endsWith(u'.'))
            path += u'.';
        path += typeExt.mid(1);
        const bool differs = typeExt.compare(u'.' + defaultExt, Qt::CaseInsensitive) != 0;
        m_host.ApplyOptions(m_host.options().setTo(osoExtensionDifferent, differs));
        return;
    }
    if (!path.endsWith(u'.'))
        path += u'.';
    path += defaultExt;
    m_host.ApplyOptions(m_host.options().without(osoExtensionDifferent));
}

// A directory or a missing path takes the not-existing branch. The read-only test runs before the
// replace prompt, using the effective ids (AT_EACCESS). The replace prompt shows the full path;
// the create prompt shows only the file name.
bool EntryChecks::CheckChosenFile(const QString& path)
{
    const TQvOpenSaveOptions options = m_host.options();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    const bool existsAsFile = ::stat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (existsAsFile) {
        if (options.has(osoNoReadOnlyReturn) && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
            warn(filechooser::resText(ResText::MsgReadOnly).arg(path));
            return false;
        }
        if (options.has(osoOverwritePrompt))
            return ask(filechooser::resText(ResText::MsgReplace).arg(path), false);
        return true;
    }
    if (options.has(osoFileMustExist)) {
        warn(filechooser::resText(ResText::MsgNotFound).arg(path));
        return false;
    }
    if (options.has(osoCreatePrompt))
        return ask(filechooser::resText(ResText::MsgCreate).arg(filechooser::ExtractFileName(path)), true);
    return true;
}
