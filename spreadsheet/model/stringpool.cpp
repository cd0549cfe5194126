// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/stringpool.h"

#include <cstring>
#include <functional>

namespace ss {

namespace {
// Most cell texts are short; blocks of this size keep the allocation count low without
// wasting much on small workbooks.
constexpr std::size_t kBlockSize = 64 * 1024;
} // namespace

StringPool::StringPool()
    : m_index(16, Hash{this}, Equal{this})
{
    m_views.emplace_back("");
    m_index.insert(0);
}

std::size_t StringPool::Hash::operator()(StringId id) const
{
    return std::hash<std::string_view>{}(pool->m_views[id]);
}

std::size_t StringPool::Hash::operator()(std::string_view s) const
{
    return std::hash<std::string_view>{}(s);
}

bool StringPool::Equal::operator()(StringId a, StringId b) const
{
    return a == b || pool->m_views[a] == pool->m_views[b];
}

bool StringPool::Equal::operator()(std::string_view a, StringId b) const
{
    return a == pool->m_views[b];
}

bool StringPool::Equal::operator()(StringId a, std::string_view b) const
{
    return pool->m_views[a] == b;
}

StringId StringPool::intern(std::string_view text)
{
    if (text.empty())
        return 0;
    if (auto it = m_index.find(text); it != m_index.end())
        return *it;
    const auto id = static_cast<StringId>(m_views.size());
    m_views.push_back(store(text));
    m_index.insert(id);
    return id;
}

std::string_view StringPool::at(StringId id) const
{
    return id < m_views.size() ? m_views[id] : std::string_view("");
}

std::string_view StringPool::store(std::string_view text)
{
    // Each text is stored with a NUL after it, so that C interfaces (the xlsx writer) can take
    // it without a copy.
    const std::size_t n = text.size();
    if (n + 1 > kBlockSize / 4) {
        // A long text gets a block of its own, so the current block's free space is kept.
        auto block = std::make_unique<char[]>(n + 1);
        m_blockBytes += n + 1;
        std::memcpy(block.get(), text.data(), n);
        block[n] = '\0';
        const char* p = block.get();
        if (m_blocks.empty()) {
            m_blocks.push_back(std::move(block));
        } else {
            // Keep the open block last, where the next short text goes.
            m_blocks.insert(m_blocks.end() - 1, std::move(block));
        }
        return {p, n};
    }
    if (m_blocks.empty() || m_blockSize - m_blockUsed < n + 1) {
        m_blocks.push_back(std::make_unique<char[]>(kBlockSize));
        m_blockBytes += kBlockSize;
        m_blockSize = kBlockSize;
        m_blockUsed = 0;
    }
    char* p = m_blocks.back().get() + m_blockUsed;
    std::memcpy(p, text.data(), n);
    p[n] = '\0';
    m_blockUsed += n + 1;
    return {p, n};
}

std::size_t StringPool::memoryUse() const
{
    std::size_t bytes = m_views.capacity() * sizeof(std::string_view);
    bytes += m_index.bucket_count() * sizeof(void*) + m_index.size() * 3 * sizeof(void*);
    bytes += m_blocks.capacity() * sizeof(m_blocks[0]);
    return bytes + m_blockBytes;
}

} // namespace ss
