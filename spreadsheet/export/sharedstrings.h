// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/stringpool.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace ss::xlsxexport {

class ZipWriter;

// The shared strings table of an .xlsx file: each text the cells use once, in the order the
// sheets first use them, so that the header texts of a hundred thousand strips are stored
// once. Indexes the workbook's own string pool (4 bytes per pool text), copies no text.
class SharedStringTable {
public:
    explicit SharedStringTable(const StringPool& pool);

    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    // The table index of pool text `id`; `added` tells whether this is its first use.
    std::uint32_t index(StringId id, bool& added)
    {
        ++m_references;
        std::uint32_t& slot = m_index[id];
        added = slot == kNone;
        if (added) {
            slot = std::uint32_t(m_order.size());
            m_order.push_back(id);
        }
        return slot;
    }

    std::size_t uniqueCount() const { return m_order.size(); }
    // The most bytes the table's part can take, for the zip's size decisions.
    std::uint64_t partSizeBound() const;
    // Writes xl/sharedStrings.xml as the current member of `zip`.
    void write(ZipWriter& zip) const;

private:
    const StringPool& m_pool;
    std::vector<std::uint32_t> m_index; // pool id -> table index
    std::vector<StringId> m_order;      // table index -> pool id
    std::uint64_t m_references = 0;
};

} // namespace ss::xlsxexport
