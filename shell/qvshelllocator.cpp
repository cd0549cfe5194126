// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshelllocator.h"

#include <cstring>

using namespace shell;
using namespace platform;

// Mode 1 looks its location up at most once per number: m_specialLooked, not a null check, marks
// the lookup, so a failed lookup giving null is not retried until the number changes or the state
// is reset.
const ItemIdList* TQvShellLocator::IdList()
{
    if (m_mode == 0)
        return m_idList.get();
    if (!m_specialLooked) {
        m_specialLocation = SpecialFolderLocation(m_specialFolder);
        m_specialLooked = true;
    }
    return m_specialLocation.get();
}

QString TQvShellLocator::PathName() { return shell::PathName(IdList()); }

void TQvShellLocator::changed()
{
    if (m_onChange)
        m_onChange();
}

// Whether to fire is decided from the old mode and list before anything changes. Example: holding
// no list in mode 0, setting an empty list does not fire; the same call in mode 1 fires because
// the mode changes.
void TQvShellLocator::SetIdList(const ItemIdList* list)
{
    bool fire;
    if (!m_idList) {
        fire = m_mode == 1 || !idListIsEmpty(list);
    } else {
        const int c = CompareIdLists(m_idList.get(), list);
        fire = m_mode == 1 || (c != 0 && c != kIdListsNotComparable);
    }
    m_mode = 0;
    // An empty list is stored as null, so the desktop has one form in mode 0 and StoresPidl writes
    // nothing for it.
    m_idList = idListIsEmpty(list) ? nullptr : CopyIdList(list);
    m_specialFolder = 50;
    m_specialLocation.reset();
    m_specialLooked = false;
    if (fire)
        changed();
}

// Switches to mode 1 and drops any held list; a cached lookup survives only when the number stays
// the same.
void TQvShellLocator::SetSpecialFolder(int csidl)
{
    const bool fire = !(m_mode == 1 && m_specialFolder == csidl);
    m_idList.reset();
    m_mode = 1;
    if (m_specialFolder != csidl) {
        m_specialLocation.reset();
        m_specialLooked = false;
    }
    m_specialFolder = csidl;
    if (fire)
        changed();
}

void TQvShellLocator::SetPathName(const QString& path)
{
    const IdListPtr list = ParseToIdList(path);
    SetIdList(list.get());
}

// Mode 1 compares numbers only, never looked-up lists; mode 0 compares the stored lists, either of
// which may be null.
bool TQvShellLocator::Equals(const TQvShellLocator& other) const
{
    if (m_mode != other.m_mode)
        return false;
    if (m_mode == 1)
        return m_specialFolder == other.m_specialFolder;
    return CompareIdLists(m_idList.get(), other.m_idList.get()) == 0;
}

// Assigning null resets to mode 0 with no list and fires even when the locator was already in that
// state.
void TQvShellLocator::Assign(const TQvShellLocator* other)
{
    if (!other) {
        m_idList.reset();
        m_mode = 0;
        m_specialFolder = 50;
        m_specialLocation.reset();
        m_specialLooked = false;
        changed();
        return;
    }
    // Self-assignment and an equal locator change nothing and fire nothing; otherwise the copied
    // state starts without a looked-up location.
    if (other == this || Equals(*other))
        return;
    m_mode = other->m_mode;
    m_idList = other->m_idList ? CopyIdList(other->m_idList.get()) : nullptr;
    m_specialFolder = other->m_specialFolder;
    m_specialLocation.reset();
    m_specialLooked = false;
    changed();
}

// Layout example: mode 1 with number 5 writes the two bytes 01 05; mode 0 with a 10-byte list
// writes 00 0A 00 00 00 and then the ten bytes. Only the low byte of the mode and number is
// written.
QByteArray TQvShellLocator::WritePidl() const
{
    QByteArray out;
    out += char(m_mode);
    if (m_mode == 1) {
        out += char(m_specialFolder);
        return out;
    }
    const auto size = std::uint32_t(IdListSize(m_idList.get()));
    for (int i = 0; i < 4; ++i)
        out += char((size >> (8 * i)) & 0xFF);
    if (size)
        out.append(reinterpret_cast<const char*>(idListBytes(m_idList.get())), int(size));
    return out;
}

bool TQvShellLocator::ReadPidl(const QByteArray& data)
{
    // Every refusal, and also a valid zero length, ends in mode 1 with number 0 and no list; no
    // path through ReadPidl runs the callback.
    auto toDesktop = [this] {
        m_mode = 1;
        m_specialFolder = 0;
        m_idList.reset();
        m_specialLocation.reset();
        m_specialLooked = false;
    };
    if (data.isEmpty()) {
        toDesktop();
        return false;
    }
    const int mode = uchar(data[0]);
    if (mode == 1) {
        if (data.size() < 2) {
            toDesktop();
            return false;
        }
        toDesktop();
        m_specialFolder = uchar(data[1]);
        return true;
    }
    if (mode != 0 || data.size() < 5) {
        toDesktop();
        return false;
    }
    std::uint32_t size = 0;
    // The length is assembled little-endian from bytes 1 to 4: 0A 00 00 00 gives 10.
    for (int i = 0; i < 4; ++i)
        size |= std::uint32_t(uchar(data[1 + i])) << (8 * i);
    if (size == 0) {
        toDesktop();
        return true;
    }
    // The bytes must be a whole list: counts that fit and a terminator at the end.
    if (size < 2 || data.size() - 5 < qint64(size)) {
        toDesktop();
        return false;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData() + 5);
    std::uint32_t at = 0;
    // Walks the items by their 16-bit little-endian counts; each count must be at least 2 and
    // leave room for the two-byte terminator. Example: size 8 with counts 3 and 3 reaches offset 6
    // and then needs bytes 6 and 7 to be zero.
    while (at + 2 <= size) {
        const std::uint32_t n = p[at] | (p[at + 1] << 8);
        if (n == 0)
            break;
        if (n < 2 || at + n > size - 2) {
            toDesktop();
            return false;
        }
        at += n;
    }
    // The terminator must sit exactly at the end of the counted length; bytes of data beyond that
    // length are not looked at.
    if (at + 2 != size || p[at] != 0 || p[at + 1] != 0) {
        toDesktop();
        return false;
    }
    m_mode = 0;
    m_specialFolder = 50;
    m_specialLocation.reset();
    m_specialLooked = false;
    // A list holding only the terminator (size 2) leaves at as 0 and is stored as null, the same
    // desktop form SetIdList uses.
    m_idList = at == 0 ? nullptr : makeIdListFromBytes(p, at);
    return true;
}
