// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>

#include <functional>

class QWidget;

namespace platform {

// Showing the properties of a file: the real service opens a PropertiesWindow, not modal, that
// deletes itself when closed. Tests install a handler instead. Thread: the user-interface thread.
class PropertiesService {
public:
    using Handler = std::function<void(QWidget* owner, const QByteArray& path)>;
    static void show(QWidget* owner, const QByteArray& path);
    // An empty handler restores the window.
    // Returns the handler it replaces.
    static Handler setHandler(Handler handler);
};

} // namespace platform
