// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ss {

using StringId = std::uint32_t;

// The workbook's shared texts. Each distinct text is stored once, in large blocks of bytes
// (UTF-8), and cells hold its 32-bit id. Ids stay valid and views stay pointing at the same
// bytes for the pool's lifetime. Id 0 is the empty text. Every view is followed by a NUL byte,
// so at(id).data() is also a C string (cut short if the text itself holds a NUL).
class StringPool {
public:
    StringPool();
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    // The id of an equal text already in the pool, or of the text newly added.
    StringId intern(std::string_view text);
    std::string_view at(StringId id) const;
    std::size_t size() const { return m_views.size(); }
    // Bytes held by the pool, for the benchmarks.
    std::size_t memoryUse() const;

private:
    struct Hash {
        using is_transparent = void;
        const StringPool* pool;
        std::size_t operator()(StringId id) const;
        std::size_t operator()(std::string_view s) const;
    };
    struct Equal {
        using is_transparent = void;
        const StringPool* pool;
        bool operator()(StringId a, StringId b) const;
        bool operator()(std::string_view a, StringId b) const;
        bool operator()(StringId a, std::string_view b) const;
    };
    std::string_view store(std::string_view text);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
    std::size_t m_blockBytes = 0;
    std::vector<std::string_view> m_views;
    std::unordered_set<StringId, Hash, Equal> m_index;
};

} // namespace ss
