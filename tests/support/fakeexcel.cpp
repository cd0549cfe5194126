// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "tests/support/fakeexcel.h"

#include <cstdio>

namespace fake {

// Appends "<id>:<op>" before checking failOn, so an operation made to fail still shows in the log.
// failOn is matched against the operation without its instance, so "Quit" in failOn fails Quit on
// every instance.
void App::record(const std::string& op)
{
    m_world.log.push_back(std::to_string(m_id) + ":" + op);
    if (m_world.failOn.count(op))
        throw ss::Error("fake failure at " + op);
}

std::unique_ptr<ss::ExcelRange> App::Range(const std::string& address)
{
    // Called only for its check: a malformed address throws here before any Range exists, and
    // nothing is logged.
    ss::parseAddress(address); // as strict as the engine
    return std::make_unique<fake::Range>(*this, address);
}

void App::setDisplayAlerts(bool on)
{
    record(std::string("DisplayAlerts=") + (on ? "true" : "false"));
}

void App::Quit()
{
    record("Quit");
}

void App::setVisible(bool on)
{
    record(std::string("Visible=") + (on ? "true" : "false"));
    m_world.visibleShown = on;
}

Range::Range(App& app, std::string address)
    : m_app(app)
    , m_address(std::move(address))
{
}

std::string Range::valueAsText() const
{
    World& world = m_app.world();
    const auto it = world.values.find(m_address);
    // A cell missing from values is answered by valueRule when one is set, with no log entry.
    // Otherwise the read is logged, and a missing cell gives empty text.
    if (it == world.values.end() && world.valueRule)
        return world.valueRule(m_address);
    m_app.record("Range(" + m_address + ").Value");
    return it == world.values.end() ? std::string() : it->second;
}

std::string Range::MergeArea() const
{
    // Not logged. A cell absent from merges is its own area, so "B2" gives "B2".
    const auto it = m_app.world().merges.find(m_address);
    return it == m_app.world().merges.end() ? m_address : it->second;
}

double Range::ColumnWidth() const
{
    m_app.record("Range(" + m_address + ").ColumnWidth");
    // The letters are everything before the first digit, so "AB12" gives "AB". A column absent
    // from widths reads as 8.43; the read is logged either way.
    const std::string letters = m_address.substr(0, m_address.find_first_of("0123456789"));
    const auto it = m_app.world().widths.find(letters);
    return it == m_app.world().widths.end() ? 8.43 : it->second;
}

void Range::setColumnWidth(double width)
{
    char text[32];
    // %g keeps six significant digits, so a width of 10.7109375 logs as "ColumnWidth=10.7109".
    std::snprintf(text, sizeof text, "%g", width);
    m_app.record("Range(" + m_address + ").ColumnWidth=" + text);
}

void Range::Copy()
{
    m_app.record("Range(" + m_address + ").Copy");
}

void Range::Select()
{
    m_app.record("Range(" + m_address + ").Select");
}

void Sheet::Paste()
{
    m_app.record("Paste");
}

std::unique_ptr<ss::ExcelWorksheet> Sheets::Item(int index)
{
    m_app.record("Worksheets.Item(" + std::to_string(index) + ")");
    return std::make_unique<Sheet>(m_app);
}

void Books::Open(const std::string& fileName)
{
    m_app.record("Open(" + fileName + ")");
}

void Books::Add()
{
    m_app.record("Add");
}

void Books::Close()
{
    m_app.record("Close");
}

std::unique_ptr<ss::ExcelWorkbook> Books::Item(int index)
{
    m_app.record("Workbooks(" + std::to_string(index) + ")");
    return std::make_unique<Book>(m_app);
}

ss::ServerFactory servers(World& world)
{
    return [&world](const std::string& progId) -> std::unique_ptr<ss::ExcelApplication> {
        if (progId != "Excel.Application")
            throw ss::Error("unknown ProgID " + progId);
        // The count rises and "create" is logged before the failOn check, so a failed start still
        // uses up its number. With "create1" in failOn, the next call makes instance 2.
        const int id = ++world.instances;
        world.log.push_back(std::to_string(id) + ":create");
        if (world.failOn.count("create" + std::to_string(id)))
            throw ss::Error("cannot start the spreadsheet server");
        return std::make_unique<App>(world, id);
    };
}

} // namespace fake
