// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a shortcut says: on Linux a symbolic link or a .desktop file of Type=Link.
struct TQvShellLinkData {
    QString targetPath;       // the target (a URL when it is not a local file)
    QByteArray nativeTarget;  // the target's raw bytes; empty when it is not a local file
    QString description;
    QString workingDirectory;
    QString arguments;
    QString iconLocation;
    int hotKey = 0;
    int showCommand = 1;      // SW_SHOWNORMAL
    // The target's directory entry.
    bool targetExists = false;
    std::uint32_t targetAttributes = 0; // kFileAttributeDirectory for a folder
    qint64 targetSize = 0;
    QDateTime targetCreated, targetAccessed, targetModified;
    shell::IdListPtr targetIdList; // filled when asked for and the target exists
};

inline constexpr std::uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kFileAttributeHidden = 0x02;
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;

enum ResolveLinkMode : std::uint32_t {
    kResolveNone = 0,
    kResolveWantIdList = 1,
};

// Reads a shortcut. False when the file is no shortcut or cannot be read (a link loop, an
// unreadable .desktop file). A link whose target is gone reads as true with `targetExists`
// false and no id list. Reads only; never changes a file.
// Thread: any. Cost: a few system calls and, for .desktop files, one small read.
bool ResolveLink(const QByteArray& nativePath, TQvShellLinkData& data, std::uint32_t mode = kResolveNone);
bool ResolveLink(const QString& path, TQvShellLinkData& data, std::uint32_t mode = kResolveNone);
