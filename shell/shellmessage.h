// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QEvent>

#include <cstdint>

// A message posted to a shell control from another thread or deferred on its own: the message
// number (the watcher's WM_USER+101, the device relay's WM_USER+100, ...) and two parameters.
// Controls receive it in QObject::event() with type ShellMessageEvent::eventType().
inline constexpr int WM_USER = 0x0400;

class ShellMessageEvent : public QEvent {
public:
    ShellMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
    }
    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    int message() const { return m_message; }
    std::intptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }

private:
    int m_message;
    std::intptr_t m_wParam;
    std::intptr_t m_lParam;
};
