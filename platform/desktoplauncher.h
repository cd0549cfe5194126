// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>

#include <functional>

namespace platform {

// Opening a file or folder (or a virtual folder's address such as "computer:///") with the
// desktop's default application, through GIO, else the toolkit's URL opener. Tests install a
// handler that records the request instead. Thread: the user-interface thread.
class DesktopLauncher {
public:
    using Handler = std::function<bool(const QByteArray& path)>;
    static bool open(const QByteArray& path);
    // An empty handler restores the desktop's. Returns the handler it replaces.
    static Handler setHandler(Handler handler);
};

} // namespace platform
