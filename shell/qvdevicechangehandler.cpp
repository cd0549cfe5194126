// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvdevicechangehandler.h"

#include "platform/errorreport.h"
#include "platform/mounttable.h"
#include "platform/shellnamespace.h"
#include "shell/shellidlist.h"
#include "shell/shellmessage.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The private message number the relay posts to itself; event() swallows any other shell message
// without calling callbacks.
constexpr int kRelayMessage = WM_USER + 100;

// Holds the single handler in a function-local static, so instance() and freeHandler() reach the
// same pointer.
std::unique_ptr<TQvDeviceChangeHandler>& slot()
{
    static std::unique_ptr<TQvDeviceChangeHandler> handler;
    return handler;
}

void freeHandler() { slot().reset(); }

} // namespace

// Creates the handler on first use and registers freeHandler with Qt only then, so it is destroyed
// with the QCoreApplication; later calls return the same object.
TQvDeviceChangeHandler& TQvDeviceChangeHandler::instance()
{
    auto& h = slot();
    if (!h) {
        h.reset(new TQvDeviceChangeHandler);
        qAddPostRoutine(freeHandler);
    }
    return *h;
}

// Connects before starting the monitor, so changes reported once monitoring runs reach
// onMountsChanged.
TQvDeviceChangeHandler::TQvDeviceChangeHandler()
{
    auto& table = platform::MountTable::instance();
    connect(&table, &platform::MountTable::changed, this, &TQvDeviceChangeHandler::onMountsChanged);
    table.startMonitoring();
}

// No duplicate check: a pair registered twice is called twice per round and needs two Unregister
// calls to go.
void TQvDeviceChangeHandler::Register(Callback callback, void* owner) { m_registrations.push_back({callback, owner}); }

void TQvDeviceChangeHandler::Unregister(Callback callback, void* owner)
{
    for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it)
        if (it->callback == callback && it->owner == owner) {
            m_registrations.erase(it);
            return;
        }
}

// Relays removals before arrivals, each mount as its own posted message.
void TQvDeviceChangeHandler::onMountsChanged(const std::vector<platform::MountInfo>& added,
                                             const std::vector<platform::MountInfo>& removed)
{
    for (const auto& m : removed)
        DeviceChange(DBT_DEVICEREMOVECOMPLETE, m.mountPath);
    for (const auto& m : added)
        DeviceChange(DBT_DEVICEARRIVAL, m.mountPath);
}

// The path is queued beside the posted message; Qt delivers posted events to one receiver in
// posting order, so each handled message takes the oldest queued path.
void TQvDeviceChangeHandler::DeviceChange(std::intptr_t wParam, const QByteArray& mountPath)
{
    m_pendingMounts.push_back(mountPath);
    QCoreApplication::postEvent(this, new ShellMessageEvent(kRelayMessage, wParam, 0));
}

bool TQvDeviceChangeHandler::event(QEvent* e)
{
    if (e->type() != ShellMessageEvent::eventType())
        return QObject::event(e);
    const auto* m = static_cast<ShellMessageEvent*>(e);
    if (m->message() != kRelayMessage)
        return true;
    // An empty queue leaves CurrentMountPath empty during the round.
    m_currentMount = m_pendingMounts.empty() ? QByteArray() : m_pendingMounts.front();
    if (!m_pendingMounts.empty())
        m_pendingMounts.erase(m_pendingMounts.begin());
    // A callback may register or unregister: the round goes over the registrations as they were.
    const std::vector<Registration> round = m_registrations;
    for (const Registration& r : round) {
        try {
            // Each callback gets the event code as wParam and 0 as lParam; an exception is
            // reported and the loop goes on to the next registration.
            r.callback(r.owner, m->wParam(), m->lParam());
        } catch (const std::exception& error) {
            platform::ErrorReport::show(error);
        } catch (...) {
            platform::ErrorReport::show(QStringLiteral("Unknown error"));
        }
    }
    // Cleared so CurrentMountPath is empty outside a round.
    m_currentMount.clear();
    return true;
}

// The static flag makes a call that arrives while one is running, for instance from inside
// attributesOf, return at once.
void RevalidateMyComputer()
{
    static bool running = false;
    if (running)
        return;
    running = true;
    const shell::IdListPtr computer = shell::SpecialFolderLocation(platform::CSIDL_DRIVES);
    if (const shell::ShellFolderPtr folder = shell::BindToFolder(computer.get())) {
        std::uint32_t mask = platform::SFGAO_VALIDATE;
        folder->attributesOf({}, mask);
    }
    running = false;
}
