// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace platform {

// The application's standard error report: a modal box with the error's text; the event loop
// goes on afterwards.
class ErrorReport {
public:
    static void show(const std::exception& error);
    static void show(const QString& text);

    // Wraps an event handler so that an error escaping it is reported here and goes no further
    // (it never unwinds through the toolkit's own frames).
    template <typename F>
    static auto guard(F handler)
    {
        return [handler = std::move(handler)]() {
            try {
                handler();
            } catch (const std::exception& e) {
                show(e);
            } catch (...) {
                show(QStringLiteral("Unknown error"));
            }
        };
    }
};

} // namespace platform
