// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/automation/address.h"
#include "spreadsheet/automation/excel.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A recording stand-in for the spreadsheet server: every call the run makes is written to a
// shared log as "<instance>:<operation>", addresses are checked as strictly as the engine does,
// and the source instance answers cell values and column widths from tables.
namespace fake {

struct World {
    std::vector<std::string> log;
    std::map<std::string, std::string> values; // source cell address -> value as text
    // For cells not in `values`: a rule for large sheets, whose reads are not logged.
    std::function<std::string(const std::string& address)> valueRule;
    std::map<std::string, double> widths;      // source column letters -> width
    std::set<std::string> failOn;              // operations (without instance) that throw
    std::map<std::string, std::string> merges; // source cell address -> its merged area (not logged)
    int instances = 0;
    bool visibleShown = false;
};

class App;

class Range final : public ss::ExcelRange {
public:
    Range(App& app, std::string address);
    std::string valueAsText() const override;
    std::string MergeArea() const override;
    double ColumnWidth() const override;
    void setColumnWidth(double width) override;
    void Copy() override;
    void Select() override;

private:
    App& m_app;
    std::string m_address;
};

class Sheet final : public ss::ExcelWorksheet {
public:
    explicit Sheet(App& app) : m_app(app) {}
    void Paste() override;

private:
    App& m_app;
};

class Sheets final : public ss::ExcelWorksheets {
public:
    explicit Sheets(App& app) : m_app(app) {}
    std::unique_ptr<ss::ExcelWorksheet> Item(int index) override;

private:
    App& m_app;
};

class Book final : public ss::ExcelWorkbook {
public:
    explicit Book(App& app) : m_sheets(app) {}
    ss::ExcelWorksheets& Worksheets() override { return m_sheets; }

private:
    Sheets m_sheets;
};

class Books final : public ss::ExcelWorkbooks {
public:
    explicit Books(App& app) : m_app(app) {}
    void Open(const std::string& fileName) override;
    void Add() override;
    void Close() override;
    std::unique_ptr<ss::ExcelWorkbook> Item(int index) override;

private:
    App& m_app;
};

class App final : public ss::ExcelApplication {
public:
    App(World& world, int id) : m_world(world), m_id(id), m_books(*this) {}
    ss::ExcelWorkbooks& Workbooks() override { return m_books; }
    std::unique_ptr<ss::ExcelRange> Range(const std::string& address) override;
    void setDisplayAlerts(bool on) override;
    void Quit() override;
    void setVisible(bool on) override;

    // Logs one operation and throws where the test asked for a failure.
    void record(const std::string& op);
    World& world() { return m_world; }

private:
    World& m_world;
    int m_id;
    Books m_books;
};

// Servers that hand out recording instances "1", "2", ... logging to `world`, which must
// outlive them. Creating instance k fails when world.failOn holds "create<k>".
ss::ServerFactory servers(World& world);

} // namespace fake
