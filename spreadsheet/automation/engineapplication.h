// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/automation/excel.h"

#include <functional>
#include <memory>
#include <string>

namespace ss {

class Workbook;

namespace detail {
struct InstanceState;
class EngineWorkbooks;
} // namespace detail

// What Visible = true does with an instance's active workbook: the desktop program hands it to a
// spreadsheet window. The callee shares ownership of the workbook and may keep it.
using ShowWorkbook = std::function<void(std::shared_ptr<Workbook>)>;

// The engine's server instance: workbooks held in memory, read with ss::readWorkbook, copies
// through the process's Clipboard, shown through the ShowWorkbook it was made with. What
// engineServers makes for "Excel.Application".
//
// Handles made by an instance share its state: they keep working after the application object
// is destroyed (as automation references do) and fail once the instance has quit or their
// workbook was closed. Releasing the last of them frees the instance's workbooks; a workbook
// handed to `show` lives on with whoever took it.
class EngineApplication final : public ExcelApplication {
public:
    // Without `show` there is no one to show a workbook to: Visible = true only records the
    // setting and the workbook stays with the instance (activeWorkbook() gives it).
    explicit EngineApplication(ShowWorkbook show = {});
    ~EngineApplication() override;
    EngineApplication(const EngineApplication&) = delete;
    EngineApplication& operator=(const EngineApplication&) = delete;

    ExcelWorkbooks& Workbooks() override;
    std::unique_ptr<ExcelRange> Range(const std::string& address) override;
    void setDisplayAlerts(bool on) override;
    void Quit() override;
    void setVisible(bool on) override;

    // Beyond the automation interface, for tests and tools: takes a workbook built or read
    // elsewhere as if Workbooks.Open had read it (it becomes the active workbook).
    void openWorkbook(std::shared_ptr<Workbook> book);
    // The active workbook, nullptr when none is open.
    std::shared_ptr<Workbook> activeWorkbook() const;
    bool displayAlerts() const;
    bool visible() const;
    bool hasQuit() const;

private:
    std::shared_ptr<detail::InstanceState> m_state;
    std::unique_ptr<detail::EngineWorkbooks> m_workbooks;
};

// The engine's own servers: "Excel.Application" (without regard to case) gives a new
// EngineApplication made with `show`; any other ProgID throws Error.
ServerFactory engineServers(ShowWorkbook show = {});

} // namespace ss
