// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <thread>

class QObject;

// The directory watcher of a file list or tree: a worker thread that waits on up to 63
// directory watches at once and posts a ShellMessageEvent (the owner's message number, the slot
// number as first parameter) to the owner whenever a watched folder changes. A watch whose folder
// is deleted or unmounted posts once more and is closed, its slot freed.
//
// The user-interface thread changes the slots only through an action (add, close one, close
// all, end) handed over with an eventfd, and waits at most 2000 ms for the worker to say it was
// processed. The worker touches only its own slots and never the owner: it only posts.
// Created running; the destructor ends the thread (waiting at most 30000 ms) and closes every
// watch. Destroy it before its owner (posted messages still pending for a destroyed owner are
// dropped by the toolkit).
class TChangeHandlerThread {
public:
    static constexpr int kSlotCount = 63;
    static constexpr int kActionWaitMs = 2000;
    static constexpr int kEndWaitMs = 30000;

    TChangeHandlerThread(QObject* owner, int message);
    ~TChangeHandlerThread();
    TChangeHandlerThread(const TChangeHandlerThread&) = delete;
    TChangeHandlerThread& operator=(const TChangeHandlerThread&) = delete;

    // Watches a folder with a filter of FILE_NOTIFY_CHANGE_* bits. False when the folder cannot
    // be watched, when all slots are in use (slot -1) or when the worker did not answer in time.
    bool WatchDirectory(const QByteArray& path, std::uint32_t filter, bool subtree, int* slot = nullptr);
    bool WatchDirectory(const QString& path, std::uint32_t filter, bool subtree, int* slot = nullptr);
    bool CloseWatch(int slot);
    bool StopAllWatches();
    // Slots in use, as the worker last reported them.
    int WatchCount() const;

private:
    struct State;
    bool Act(int action, int slot);
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
