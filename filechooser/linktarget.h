// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

namespace filechooser {

// Where a shortcut leads: a symbolic link (followed to its last target, which may not exist)
// or a .desktop file of Type=Link whose URL names a local file. Empty when the path is no
// shortcut, when its links form a loop, or when a .desktop link leads somewhere that is not a
// local file. Reads only; never changes a file.
QString LinkTarget(const QString& path);

} // namespace filechooser
