// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshelllistdata.h"

#include "platform/filetypes.h"
#include "shell/qvcustomshelllist.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <sys/stat.h>

using namespace platform;

TQvShellListData::TQvShellListData(TQvCustomShellList* owner, shell::IdListPtr relative)
    : m_owner(owner), m_relative(std::move(relative))
{
}

// Drops every cache built from the old relative list: the absolute list is rebuilt on the next
// AbsoluteIdList, and the display name and report texts on their next use.
void TQvShellListData::SetRelativeIdList(shell::IdListPtr relative)
{
    m_relative = std::move(relative);
    m_absolute.reset();
    m_displayNameValid = false;
    m_displayName.clear();
    m_detailsValid = false;
}

// Built on first use from the owner's current folder list and the relative list, then kept until
// SetRelativeIdList drops it.
const shell::ItemIdList* TQvShellListData::AbsoluteIdList()
{
    if (!m_absolute)
        m_absolute = shell::ConcatIdLists(m_owner->folderIdList(), m_relative.get());
    return m_absolute.get();
}

// The wanted mask goes into the folder's query and the answered bits come back in the same
// variable; no folder or a failed query gives 0, which reads as no attributes at all.
std::uint32_t TQvShellListData::Attributes() const
{
    ShellFolder* folder = m_owner->folderInterface();
    if (!folder)
        return 0;
    std::uint32_t mask = shell::listItemAttributes();
    const ItemIdList* items[] = {m_relative.get()};
    if (failed(folder->attributesOf(items, mask)))
        return 0;
    return mask;
}

bool TQvShellListData::IsFolder() const
{
    return shell::IsFolder(Attributes(), m_owner->hasOption(sloFilesCanBeFolders));
}

// The name test needs only the path; the attribute query runs only when the path does not end in
// ".lnk" in any letter case.
bool TQvShellListData::IsLink()
{
    if (PathName().endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        return true;
    return (Attributes() & SFGAO_LINK) != 0;
}

bool TQvShellListData::CanRename() const
{
    return (Attributes() & SFGAO_CANRENAME) != 0;
}

QString TQvShellListData::DisplayName()
{
    if (!m_displayNameValid) {
        m_displayName = shell::GetItemDisplayName(m_owner->folderInterface(), m_relative.get(),
                                                  shell::DisplayNameKind::Normal);
        m_displayNameValid = true;
    }
    return m_displayName;
}

QString TQvShellListData::PathName()
{
    return shell::PathName(AbsoluteIdList());
}

QByteArray TQvShellListData::NativePathName()
{
    return shell::NativePathName(AbsoluteIdList());
}

// Everything after the last '/'; a path without '/' gives lastIndexOf -1, so mid(0) returns the
// whole path, and an empty path gives an empty name.
QString TQvShellListData::FileName()
{
    const QString path = PathName();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// With a details provider every column other than 0 comes from it and the stat-based texts are
// never loaded; a failed query gives an empty text.
QString TQvShellListData::ColumnText(int column)
{
    if (column == 0)
        return DisplayName();
    if (ShellDetails* details = m_owner->detailsProvider()) {
        ShellDetail detail;
        if (failed(details->getDetailsOf(m_relative.get(), column, detail)))
            return {};
        return shell::StrRetToString(detail.str, m_relative.get());
    }
    LoadFileDetails();
    switch (column) {
    case 1:
        return m_size;
    case 2:
        return m_type;
    case 3:
        return m_modified;
    default:
        return {};
    }
}

QString TQvShellListData::formatSize(qint64 bytes)
{
    // Rounds up to whole kilobytes: 0 bytes gives 0KB, 1 and 1024 give 1KB, 1025 gives 2KB.
    const qint64 kb = (bytes + 1023) / 1024;
    return QStringLiteral("%1KB").arg(QLocale().toString(kb));
}

QString TQvShellListData::formatModified(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(local.time(), QLocale::ShortFormat);
}

// Runs once per item: the flag is set before any work, so a failing stat leaves empty size and
// date texts that are not retried until SetRelativeIdList clears the flag.
void TQvShellListData::LoadFileDetails()
{
    if (m_detailsValid)
        return;
    m_detailsValid = true;
    const std::uint32_t attributes = Attributes();
    const QByteArray path = NativePathName();
    bool isDirectory = shell::IsFolder(attributes, true);
    // Paths of three bytes or fewer skip stat, keeping the attribute-based folder guess and empty
    // size and date.
    if (path.size() > 3) {
        struct stat st;
        if (::stat(path.constData(), &st) == 0) {
            isDirectory = S_ISDIR(st.st_mode);
            if (!isDirectory)
                m_size = formatSize(st.st_size);
            // A zero modification time falls back to the status-change time.
            const qint64 seconds = st.st_mtime != 0 ? qint64(st.st_mtime) : qint64(st.st_ctime);
            m_modified = formatModified(QDateTime::fromSecsSinceEpoch(seconds));
        }
    }
    // Items outside the file system all share one fixed type text; the others are typed by their
    // last path component and whether they are directories.
    if (attributes & SFGAO_FILESYSTEM)
        m_type = fileTypeName(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)), isDirectory);
    else
        m_type = QStringLiteral("System Folder");
}
