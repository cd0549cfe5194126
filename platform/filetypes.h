// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

namespace platform {

// Content types of files, by name only: browsing never opens a file to sniff it (a FIFO or a
// slow network file must not hang a listing). Thread-safe; cheap after the first call.

// The type name a file manager shows ("Folder", "OpenDocument Spreadsheet", ...).
QString fileTypeName(const QString& fileName, bool isFolder);
// The icon-theme name of the file's type, and the generic one to fall back on.
QString fileTypeIconName(const QString& fileName, bool isFolder);
QString fileTypeGenericIconName(const QString& fileName, bool isFolder);
// The MIME type name ("inode/directory" for folders).
QString fileMimeType(const QString& fileName, bool isFolder);

} // namespace platform
