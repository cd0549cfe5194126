// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <vector>

namespace platform {
struct MountInfo;
}

inline constexpr std::intptr_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr std::intptr_t DBT_DEVICEREMOVECOMPLETE = 0x8004;

// The one process-wide relay of device changes: a volume mounted is a device arrival, a volume
// unmounted a removal complete. The mount table reports a change at once; the relay posts
// itself WM_USER+100 and, when that message is handled on the user-interface thread, calls every
// registered callback in registration order with the two parameters (the event code, and 0).
// While a callback runs, CurrentMountPath() names the volume. An exception escaping a callback
// goes to the application's error report and the others still run.
// Created on first use (it then starts watching the mount table); freed when the application
// ends. Thread: the user-interface thread.
class TQvDeviceChangeHandler : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(void* owner, std::intptr_t wParam, std::intptr_t lParam);

    static TQvDeviceChangeHandler& instance();

    void Register(Callback callback, void* owner);
    // Removes the first equal pair.
    void Unregister(Callback callback, void* owner);
    int Count() const { return int(m_registrations.size()); }

    // A device-change broadcast: answered at once, relayed later.
    void DeviceChange(std::intptr_t wParam, const QByteArray& mountPath);
    QByteArray CurrentMountPath() const { return m_currentMount; }

protected:
    bool event(QEvent* event) override;

private:
    TQvDeviceChangeHandler();
    void onMountsChanged(const std::vector<platform::MountInfo>& added, const std::vector<platform::MountInfo>& removed);

    struct Registration {
        Callback callback;
        void* owner;
    };
    std::vector<Registration> m_registrations;
    std::vector<QByteArray> m_pendingMounts;
    QByteArray m_currentMount;
};

// Makes the Computer folder read the mount table again (its attributes asked with
// SFGAO_VALIDATE for no item), unless a re-validation is already running. The controls call it
// before they re-read anything after a device change.
void RevalidateMyComputer();
