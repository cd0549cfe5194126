// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Names a folder by absolute id list (mode 0) or by special-folder number (mode 1) and calls its
// owner back when it changes. The Folder of the file list, the BaseFolder and CurrentFolder of the
// tree and the CurrentFolder of the combo.
//
// Change rules: SetIdList fires when the locator held no list and was in mode 1 or gets a
// non-empty list, or when it held one and was in mode 1 or the new list compares different (a
// not-comparable result counts as equal). SetSpecialFolder fires unless it already was mode 1
// with that number. Assign fires unless both are equal; assigning nothing clears and fires.
// The callback runs inside the setter, after the new state is in place.
// Thread: the user-interface thread. Owns its id list.
class TQvShellLocator {
public:
    TQvShellLocator() = default;
    TQvShellLocator(const TQvShellLocator&) = delete;
    TQvShellLocator& operator=(const TQvShellLocator&) = delete;

    int Mode() const { return m_mode; }
    int SpecialFolder() const { return m_specialFolder; }
    // Mode 0: the stored list (null for the desktop). Mode 1: the special folder's location,
    // looked up on first use and kept (null when it cannot be had). Owned by the locator.
    const shell::ItemIdList* IdList();
    QString PathName();

    void SetIdList(const shell::ItemIdList* list);
    void SetSpecialFolder(int csidl);
    // Parses the path; a path that does not parse sets the desktop.
    void SetPathName(const QString& path);
    void Assign(const TQvShellLocator* other);
    bool Equals(const TQvShellLocator& other) const;

    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }

    // The "Pidl" form property: written only when a list is held or the mode is 1. One byte
    // mode; mode 1: one byte number; mode 0: a 32-bit little-endian length and the list's bytes.
    // A length of 0 reads as the desktop in mode 1. Reading sets the state without a callback;
    // damaged bytes are refused (false) and leave the desktop.
    bool StoresPidl() const { return m_idList || m_mode == 1; }
    QByteArray WritePidl() const;
    bool ReadPidl(const QByteArray& data);

private:
    void changed();

    int m_mode = 0;
    shell::IdListPtr m_idList;
    int m_specialFolder = 50;
    shell::IdListPtr m_specialLocation; // mode 1's looked-up location
    bool m_specialLooked = false;
    std::function<void()> m_onChange;
};
