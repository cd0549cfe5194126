// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <functional>
#include <utility>

// Swaps one process-wide service for the life of the scope and puts back what it replaced, on
// every way out of the test. `set` is the service's setter, which returns what it replaces:
//
//   ServiceScope boxes{platform::MessageBoxService::setHandler, [&](const auto& r) { ...; }};
//   ServiceScope modals{platform::ModalService::setHandler, ...};
//   ServiceScope choosers{sheetwindow::WindowServices::setSaveFileHandler, ...};
//   ServiceScope ini{platform::setSysIniPathForTesting, dir.filePath("sys.ini").toStdString()};
//   ServiceScope depth{qv::setColorDepthOverride, 8};
//
// Scopes nest: an inner one (in a test body) restores the outer one's (a fixture member's).
// Declare fixture members after the data their handlers use, so they go first.
class ServiceScope {
public:
    template <typename Set, typename Value>
    ServiceScope(Set set, Value&& value)
    {
        auto previous = set(std::forward<Value>(value));
        m_restore = [set, previous = std::move(previous)]() mutable { set(std::move(previous)); };
    }
    ~ServiceScope() { m_restore(); }

    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    std::function<void()> m_restore;
};
