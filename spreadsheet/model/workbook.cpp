// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/workbook.h"

namespace ss {

Workbook::Workbook() = default;

Sheet& Workbook::addSheet(std::string name)
{
    m_sheets.push_back(std::make_unique<Sheet>(*this, std::move(name)));
    return *m_sheets.back();
}

void Workbook::setActiveSheet(std::size_t index)
{
    if (index >= m_sheets.size())
        throw Error("no sheet " + std::to_string(index + 1) + " in a workbook of "
                    + std::to_string(m_sheets.size()) + " sheets");
    m_active = index;
}

} // namespace ss
