// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace ss {

// A workbook: its sheets, the texts and styles they share, the active sheet.
// Owns everything; not copyable.
class Workbook {
public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    StringPool& strings() { return m_strings; }
    const StringPool& strings() const { return m_strings; }
    StyleTable& styles() { return m_styles; }
    const StyleTable& styles() const { return m_styles; }

    Sheet& addSheet(std::string name);
    std::size_t sheetCount() const { return m_sheets.size(); }
    Sheet& sheet(std::size_t index) { return *m_sheets.at(index); }
    const Sheet& sheet(std::size_t index) const { return *m_sheets.at(index); }

    std::size_t activeSheet() const { return m_active; }
    void setActiveSheet(std::size_t index);

    // The files whose cells this workbook holds: the one it was read from and those of the
    // blocks pasted into it (absolute paths). A save of it must never replace them.
    const std::vector<std::string>& sourceFiles() const { return m_sourceFiles; }
    void addSourceFile(const std::string& path);
    void addSourceFilesOf(const Workbook& other);

    // Serial dates count from 1904-01-01 instead of 1899-12-30.
    bool date1904() const { return m_date1904; }
    void setDate1904(bool on) { m_date1904 = on; }

private:
    StringPool m_strings;
    StyleTable m_styles;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::size_t m_active = 0;
    std::vector<std::string> m_sourceFiles;
    bool m_date1904 = false;
};

} // namespace ss
