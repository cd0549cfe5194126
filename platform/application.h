// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QApplication>

namespace platform {

// The application object. Any exception that still escapes an event handler is caught at the
// one place every event passes, reported, and the loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Maps the fonts the forms name to fonts a Linux desktop has.
    static void installFontSubstitutions();
};

} // namespace platform
