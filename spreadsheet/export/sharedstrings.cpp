// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/sharedstrings.h"

#include "spreadsheet/export/xmltext.h"
#include "spreadsheet/export/zipwriter.h"

#include <string>

namespace ss::xlsxexport {

namespace {
// The most an escaped text grows: a control character becomes the seven bytes of _x0001_.
constexpr std::uint64_t kEscapeGrowth = 7;
// Room per item for the tags around its text: "<si><t xml:space="preserve">" and "</t></si>"
// together take 37 bytes.
constexpr std::uint64_t kItemOverhead = 64;
} // namespace

SharedStringTable::SharedStringTable(const StringPool& pool)
    : m_pool(pool)
    , m_index(pool.size(), kNone)
{
}

std::uint64_t SharedStringTable::partSizeBound() const
{
    // Room for the XML declaration, the sst tags and both counts, none of which grow with the
    // texts.
    std::uint64_t bound = 512;
    // Each unique text counts once, at seven bytes per byte plus its tags: a 10-byte text adds 10
    // * 7 + 64 = 134.
    for (StringId id : m_order)
        bound += m_pool.at(id).size() * kEscapeGrowth + kItemOverhead;
    return bound;
}

void SharedStringTable::write(ZipWriter& zip) const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"";
    // count is every call to index, one per cell that uses a text; uniqueCount is the number of
    // distinct texts.
    out += std::to_string(m_references);
    out += "\" uniqueCount=\"";
    out += std::to_string(m_order.size());
    out += "\">";
    for (StringId id : m_order) {
        const std::string_view text = m_pool.at(id);
        out += hasEdgeSpace(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        appendCellText(out, text);
        out += "</t></si>";
        // Hands the XML over in pieces of about 64 KiB so the whole part is never built in memory;
        // the last piece goes out with "</sst>".
        if (out.size() >= 64 * 1024) {
            zip.write(out);
            out.clear();
        }
    }
    out += "</sst>";
    zip.write(out);
}

} // namespace ss::xlsxexport
