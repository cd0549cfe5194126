// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

namespace shell {

// Raises a counter for the life of a scope, whatever way the scope is left (a control's "busy
// filling" or "sorting" depth).
class ScopedCounter {
public:
    explicit ScopedCounter(int& counter) : m_counter(counter) { ++m_counter; }
    ~ScopedCounter() { --m_counter; }
    ScopedCounter(const ScopedCounter&) = delete;
    ScopedCounter& operator=(const ScopedCounter&) = delete;

private:
    int& m_counter;
};

} // namespace shell
