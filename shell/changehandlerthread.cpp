// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/changehandlerthread.h"

#include "platform/directorywatch.h"
#include "shell/shellmessage.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using platform::DirectoryWatchGroup;

namespace {
// Codes stored in State::action. kEnd clears every watch like kCloseAll and then ends the worker's
// loop.
enum Action { kAdd = 0, kClose = 1, kCloseAll = 2, kEnd = 3 };
}

// Held through shared_ptr by both the object and the worker, so a detached worker keeps it alive
// until it returns.
struct TChangeHandlerThread::State {
    QObject* owner = nullptr;
    int message = 0;
    int actionFd = -1;

    std::mutex mutex;
    std::condition_variable processed;
    // The next action and its answer, guarded by the mutex.
    int action = -1;
    int actionSlot = -1;
    // Each handed-over action increments requested; the worker sets done to the requested value it
    // saw, and Act waits until done reaches its own ticket. For example, requested going from 4 to
    // 5 means Act waits for done >= 5.
    std::uint64_t requested = 0, done = 0;
    QByteArray pendingPath;
    std::uint32_t pendingFilter = 0;
    bool pendingSubtree = false;
    int resultSlot = -1;
    int resultError = 0;
    // Copy of the occupied-slot count, so WatchCount never reads the worker's table.
    int inUse = 0;
    bool finished = false;

    // The worker's own: the watches and the slot table.
    DirectoryWatchGroup group;
    // The array index is the slot number posted to the owner.
    std::array<int, kSlotCount> table; // watch id, or -1 when free

    ~State()
    {
        if (actionFd >= 0)
            ::close(actionFd);
    }
};

TChangeHandlerThread::TChangeHandlerThread(QObject* owner, int message) : m_state(std::make_shared<State>())
{
    m_state->owner = owner;
    m_state->message = message;
    // If eventfd fails, actionFd stays -1, so every write fails and Act returns false.
    m_state->actionFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_state->table.fill(-1);
    m_thread = std::thread(&TChangeHandlerThread::Run, m_state);
}

TChangeHandlerThread::~TChangeHandlerThread()
{
    {
        std::unique_lock lock(m_state->mutex);
        m_state->action = kEnd;
        const std::uint64_t one = 1;
        ++m_state->requested;
        if (::write(m_state->actionFd, &one, sizeof one) < 0) {
            // The counter cannot overflow here; nothing else can fail on an eventfd.
        }
        // Waiting releases the mutex so the worker can take it to answer.
        m_state->processed.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [&] { return m_state->finished; });
    }
    if (m_state->finished) {
        m_thread.join();
    } else {
        // The worker still holds the shared state; it ends on its own and frees it then.
        m_thread.detach();
    }
}

void TChangeHandlerThread::Run(std::shared_ptr<State> s)
{
    for (;;) {
        std::array<pollfd, 2> fds{};
        fds[0] = {s->actionFd, POLLIN, 0};
        fds[1] = {s->group.fd(), POLLIN, 0};
        // The watch group's descriptor is polled only while the group is valid.
        const int nfds = s->group.valid() ? 2 : 1;
        if (::poll(fds.data(), nfds, -1) < 0)
            continue; // interrupted by a signal
        if (fds[0].revents & POLLIN) {
            std::uint64_t counter = 0;
            // Reading an eventfd resets its counter, so several writes merge into one wake-up;
            // only the action currently stored in State is processed.
            if (::read(s->actionFd, &counter, sizeof counter) < 0) {
                // Nothing to read: another wake-up took it.
            }
            // Take the action under the lock, do it without (a subtree watch reads many
            // folders), then answer under the lock again.
            int action = -1, actionSlot = -1;
            std::uint64_t ticket = 0;
            QByteArray path;
            std::uint32_t filter = 0;
            bool subtree = false;
            {
                std::lock_guard lock(s->mutex);
                // A wake-up whose action was already answered is skipped, along with the watch
                // check for this round.
                if (s->done == s->requested)
                    continue;
                action = s->action;
                actionSlot = s->actionSlot;
                // The ticket is the latest request, so an action overwritten before it was read
                // also counts as done.
                ticket = s->requested;
                path = s->pendingPath;
                filter = s->pendingFilter;
                subtree = s->pendingSubtree;
            }
            int resultSlot = -1, resultError = 0;
            switch (action) {
            case kAdd: {
                // With no free slot, resultSlot stays -1 and resultError stays 0.
                const auto free = std::find(s->table.begin(), s->table.end(), -1);
                if (free != s->table.end()) {
                    const int id = s->group.add(path, subtree, filter, &resultError);
                    if (id >= 0) {
                        *free = id;
                        resultSlot = int(free - s->table.begin());
                    }
                }
                break;
            }
            case kClose:
                // A slot out of range or already free is ignored, but the action is still
                // answered.
                if (actionSlot >= 0 && actionSlot < kSlotCount && s->table[actionSlot] >= 0) {
                    s->group.remove(s->table[actionSlot]);
                    s->table[actionSlot] = -1;
                }
                break;
            case kCloseAll:
            case kEnd:
                s->group.removeAll();
                s->table.fill(-1);
                break;
            }
            {
                std::lock_guard lock(s->mutex);
                s->resultSlot = resultSlot;
                s->resultError = resultError;
                // The count is taken from the worker's table after the action.
                s->inUse = int(std::count_if(s->table.begin(), s->table.end(), [](int id) { return id >= 0; }));
                s->done = ticket;
                if (action == kEnd)
                    s->finished = true;
            }
            // Notified after the lock is released, so waiters can take it at once.
            s->processed.notify_all();
            if (action == kEnd)
                return;
        }
        if (nfds > 1 && (fds[1].revents & POLLIN)) {
            const auto reports = s->group.read();
            for (const auto& r : reports) {
                // Reports for ids not in the table are dropped.
                const auto slot = std::find(s->table.begin(), s->table.end(), r.id);
                if (slot == s->table.end())
                    continue;
                const int number = int(slot - s->table.begin());
                // Posted before a gone watch is removed, so the owner gets one last message for
                // that slot; the second parameter is always 0.
                QCoreApplication::postEvent(s->owner, new ShellMessageEvent(s->message, number, 0));
                if (r.gone) {
                    s->group.remove(r.id);
                    *slot = -1;
                }
            }
            std::lock_guard lock(s->mutex);
            s->inUse = int(std::count_if(s->table.begin(), s->table.end(), [](int id) { return id >= 0; }));
        }
    }
}

// True only when the worker answers within kActionWaitMs; false when the eventfd write fails or
// the wait times out.
bool TChangeHandlerThread::Act(int action, int slot)
{
    std::unique_lock lock(m_state->mutex);
    m_state->action = action;
    m_state->actionSlot = slot;
    const std::uint64_t ticket = ++m_state->requested;
    const std::uint64_t one = 1;
    if (::write(m_state->actionFd, &one, sizeof one) < 0)
        return false;
    return m_state->processed.wait_for(lock, std::chrono::milliseconds(kActionWaitMs),
                                       [&] { return m_state->done >= ticket; });
}

bool TChangeHandlerThread::WatchDirectory(const QByteArray& path, std::uint32_t filter, bool subtree, int* slot)
{
    if (slot)
        *slot = -1;
    if (path.isEmpty())
        return false;
    {
        // The pending fields are set before Act stores the action, and the worker reads both in
        // one locked step.
        std::lock_guard lock(m_state->mutex);
        m_state->pendingPath = path;
        m_state->pendingFilter = filter;
        m_state->pendingSubtree = subtree;
    }
    if (!Act(kAdd, -1))
        return false;
    std::lock_guard lock(m_state->mutex);
    // The slot is read after the worker's answer; -1 means no free slot or the folder could not be
    // watched.
    if (slot)
        *slot = m_state->resultSlot;
    return m_state->resultSlot >= 0;
}

bool TChangeHandlerThread::WatchDirectory(const QString& path, std::uint32_t filter, bool subtree, int* slot)
{
    // Converts to file-name bytes with QFile's encoding, then uses the byte-array overload.
    return WatchDirectory(QFile::encodeName(path), filter, subtree, slot);
}

bool TChangeHandlerThread::CloseWatch(int slot) { return Act(kClose, slot); }

bool TChangeHandlerThread::StopAllWatches() { return Act(kCloseAll, -1); }

int TChangeHandlerThread::WatchCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->inUse;
}
