// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/automation/excel.h"

#include <memory>
#include <string>

namespace ss {

class Workbook;

namespace detail {
struct InstanceState;
class EngineWorkbooks;
} // namespace detail

// The engine's server instance: workbooks held in memory, read with ss::readWorkbook, copies
// through the process's Clipboard, shown through the show hook. What createOleObject makes for
// "Excel.Application".
//
// Handles made by an instance share its state: they keep working after the application object
// is destroyed (as automation references do) and fail once the instance has quit or their
// workbook was closed. Releasing the last of them frees the instance's workbooks; a workbook
// handed to the show hook lives on with the hook.
class EngineApplication final : public ExcelApplication {
public:
    EngineApplication();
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

// The engine's own factory: "Excel.Application" (without regard to case) gives a new
// EngineApplication; any other ProgID throws Error. createOleObject calls it unless a factory
// was set.
std::unique_ptr<ExcelApplication> createEngineInstance(const std::string& progId);

} // namespace ss
