// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/workbook.h"

#include <algorithm>

namespace ss {

Workbook::Workbook() = default;

Sheet& Workbook::addSheet(std::string name)
{
    // Each sheet lives on the heap, so the returned reference stays valid when later additions
    // grow the vector.
    m_sheets.push_back(std::make_unique<Sheet>(*this, std::move(name)));
    return *m_sheets.back();
}

void Workbook::setActiveSheet(std::size_t index)
{
    // The index is zero-based but the message counts from 1. Index 3 in a two-sheet workbook says
    // "no sheet 4 in a workbook of 2 sheets".
    if (index >= m_sheets.size())
        throw Error("no sheet " + std::to_string(index + 1) + " in a workbook of "
                    + std::to_string(m_sheets.size()) + " sheets");
    m_active = index;
}

void Workbook::addSourceFile(const std::string& path)
{
    // Empty paths are skipped. Duplicates compare as exact strings, and first-added order is kept.
    if (!path.empty() && std::find(m_sourceFiles.begin(), m_sourceFiles.end(), path) == m_sourceFiles.end())
        m_sourceFiles.push_back(path);
}

void Workbook::addSourceFilesOf(const Workbook& other)
{
    // Merging a workbook with itself would add nothing, so it returns at once.
    if (&other == this)
        return;
    for (const std::string& path : other.m_sourceFiles)
        addSourceFile(path);
}

} // namespace ss
