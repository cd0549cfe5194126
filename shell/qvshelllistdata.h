// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"
#include "widgets/qvitemdata.h"

#include <QString>

#include <cstdint>

class TQvCustomShellList;

// What the file list hangs on each of its items: the item's relative id list inside the list's
// current folder (owned), and caches filled on first use: the absolute id list, the display
// name and the report texts of folders without a details provider. Asks the owner's current
// folder for attributes and names, so it is valid only while that folder is shown.
// Thread: the user-interface thread.
class TQvShellListData : public TQvItemData {
public:
    // Takes ownership of `relative`.
    TQvShellListData(TQvCustomShellList* owner, shell::IdListPtr relative);

    TQvCustomShellList* owner() const { return m_owner; }
    const shell::ItemIdList* RelativeIdList() const { return m_relative.get(); }
    // Takes ownership; drops the absolute list, the display name and the details.
    void SetRelativeIdList(shell::IdListPtr relative);

    const shell::ItemIdList* AbsoluteIdList();
    // The list's item attributes (0x700F0037, plus SFGAO_STREAM from shell 6.0 on).
    std::uint32_t Attributes() const;
    bool IsFolder() const;
    // A shortcut: a ".lnk" name, or an item the folder marks as a link (symbolic links and
    // link .desktop files are this platform's shortcuts).
    bool IsLink();
    bool CanRename() const;
    QString DisplayName();
    QString PathName();
    QByteArray NativePathName();
    QString FileName();

    // Column 0 the caption; with a details provider its text, else 1 size, 2 type, 3 modified.
    QString ColumnText(int column);
    void LoadFileDetails();

    // Pure formatting of the report texts, shared with tests: "%sKB" of the whole kilobytes
    // rounded up, with the locale's thousands separators; the locale's short date and time.
    static QString formatSize(qint64 bytes);
    static QString formatModified(const class QDateTime& time);

private:
    TQvCustomShellList* m_owner;
    shell::IdListPtr m_relative;
    shell::IdListPtr m_absolute;
    QString m_displayName;
    bool m_displayNameValid = false;
    QString m_size, m_type, m_modified;
    bool m_detailsValid = false;
};
