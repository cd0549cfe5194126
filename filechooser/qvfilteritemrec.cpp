// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/qvfilteritemrec.h"

namespace filechooser {

namespace {

// Reads from `i` up to the next "|" or the end, then steps over that "|".
QString readField(const QString& text, qsizetype& i)
{
    const qsizetype start = i;
    while (i < text.size() && text.at(i) != u'|')
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    QString field = text.mid(start, i - start);
    if (i < text.size())
        ++i;
    return field;
}

} // namespace

std::vector<FilterPair> ParseFilterText(const QString& filter)
{
    std::vector<FilterPair> pairs;
    qsizetype i = 0;
    while (i < filter.size()) {
        FilterPair p;
        p.description = readField(filter, i);
        p.mask = readField(filter, i);
        pairs.push_back(std::move(p));
    }
    return pairs;
}

} // namespace filechooser
