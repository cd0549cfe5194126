// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/engineapplication.h"

#include "spreadsheet/automation/address.h"
#include "spreadsheet/automation/celltext.h"
#include "spreadsheet/automation/clipboard.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/workbook.h"

#include <cmath>
#include <vector>

namespace ss {

namespace detail {

struct BookEntry {
    std::shared_ptr<Workbook> book;
    std::vector<ss::Range> selections; // per sheet; A1 until a Select
    bool closed = false;
    bool shown = false; // handed to the instance's ShowWorkbook

    // Grows the vector on demand, so a sheet index past its end gets a default-constructed Range.
    // For example, with three entries and sheet 5, it resizes to six.
    ss::Range& selection(std::size_t sheet)
    {
        if (sheet >= selections.size())
            selections.resize(sheet + 1);
        return selections[sheet];
    }
};

// Shared through shared_ptr by EngineApplication, EngineWorkbooks and every handle. It lives until
// the last of them is released, which is why handles keep working after the application object is
// gone.
struct InstanceState {
    ShowWorkbook show;
    std::vector<std::shared_ptr<BookEntry>> books;
    std::shared_ptr<BookEntry> active;
    bool displayAlerts = true;
    bool visible = false;
    bool quit = false;

    // Closing on destruction hands any clipboard block copied from these workbooks over to the
    // clipboard before the workbooks themselves can be freed.
    ~InstanceState() { closeAll(); }

    void checkAlive() const
    {
        if (quit)
            throw Error("the spreadsheet instance has quit");
    }

    // The selections are sized from the book before it is moved into the entry, because `book` is
    // null after the move. The new entry always becomes the active one.
    void add(std::shared_ptr<Workbook> book)
    {
        auto entry = std::make_shared<BookEntry>();
        entry->selections.resize(book->sheetCount());
        entry->book = std::move(book);
        books.push_back(entry);
        active = std::move(entry);
    }

    // For each entry, `closed` is set and the clipboard is released before `book.reset()`, since
    // releaseSource needs the live workbook. Clearing `books` and `active` leaves entries alive
    // only inside handles, which then fail in checkOpen instead of touching a null book.
    void closeAll()
    {
        for (const auto& entry : books) {
            entry->closed = true;
            // A block copied from this workbook must not keep it alive, nor be lost.
            Clipboard::instance().releaseSource(*entry->book);
            entry->book.reset();
        }
        books.clear();
        active.reset();
    }
};

namespace {

// What every handle checks first: the instance is there and the workbook still open.
void checkOpen(const InstanceState& state, const BookEntry& entry)
{
    state.checkAlive();
    if (entry.closed)
        throw Error("the workbook has been closed");
}

// Handles store a sheet index fixed when they were made, so it is checked against the workbook's
// current sheet count on every use.
Sheet& sheetOf(BookEntry& entry, std::size_t index)
{
    if (index >= entry.book->sheetCount())
        throw Error("the sheet is no longer in its workbook");
    return entry.book->sheet(index);
}

// Holds the instance state and the book entry by shared_ptr. Every member reaches the sheet
// through sheet(), which first checks that the instance has not quit and the workbook is not
// closed.
class EngineRange final : public ExcelRange {
public:
    EngineRange(std::shared_ptr<InstanceState> state, std::shared_ptr<BookEntry> entry,
                std::size_t sheet, const ss::Range& range)
        : m_state(std::move(state))
        , m_entry(std::move(entry))
        , m_sheet(sheet)
        , m_range(range)
    {
    }

    // Only a one-cell range has a text form. A formula the sheet reports as uncomputed throws
    // UncomputedFormulaError naming the sheet and cell, before the cell is read.
    std::string valueAsText() const override
    {
        const Sheet& s = sheet();
        if (m_range.firstRow != m_range.lastRow || m_range.firstCol != m_range.lastCol)
            throw Error("the block " + rangeName(m_range) + " has no text form: only a single "
                        "cell's value can be read as text");
        if (const UncomputedFormula* f = s.uncomputed(m_range.firstRow, m_range.firstCol))
            throw UncomputedFormulaError(s.name(), cellName(m_range.firstRow, m_range.firstCol), *f);
        return cellValueText(s, s.cell(m_range.firstRow, m_range.firstCol), m_range.firstRow,
                             m_range.firstCol);
    }

    std::string MergeArea() const override
    {
        const Sheet& s = sheet();
        // Linear scan over the sheet's merges that returns the first one containing the range's
        // top-left cell. For example, for B2 with a merge A1:H3 it returns "A1:H3".
        for (const ss::Range& m : s.merges()) {
            if (m.firstRow <= m_range.firstRow && m_range.firstRow <= m.lastRow && m.firstCol <= m_range.firstCol
                && m_range.firstCol <= m.lastCol)
                return rangeName(m);
        }
        return cellName(m_range.firstRow, m_range.firstCol);
    }

    double ColumnWidth() const override
    {
        const Sheet& s = sheet();
        const double width = s.columnWidth(m_range.firstCol);
        // Every further column is compared exactly with the first column's width. For example, for
        // B:D with widths 10, 10 and 12, it throws on D.
        for (ColIndex c = m_range.firstCol + 1; c <= m_range.lastCol; ++c) {
            if (s.columnWidth(c) != width)
                throw Error("the columns of " + rangeName(m_range) + " differ in width");
        }
        return width;
    }

    void setColumnWidth(double width) override
    {
        Sheet& s = sheet();
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // rejected too. The check comes before any column changes, so a failure leaves the sheet
        // untouched.
        if (!(width >= 0 && width <= 255))
            throw Error("a column width must lie between 0 and 255 characters, not "
                        + std::to_string(width));
        for (ColIndex c = m_range.firstCol; c <= m_range.lastCol; ++c)
            s.setColumnWidth(c, width);
    }

    void Copy() override
    {
        const Sheet& s = sheet();
        // Passes the shared workbook, so the clipboard's block shares ownership of its source
        // until releaseSource moves it off.
        Clipboard::instance().copy(m_entry->book, s, m_range);
    }

    void Select() override
    {
        // Called only for its open and sheet checks. The stored range is not checked against the
        // sheet's size; Paste's bounds check covers that.
        sheet();
        m_entry->selection(m_sheet) = m_range;
    }

private:
    Sheet& sheet() const
    {
        checkOpen(*m_state, *m_entry);
        return sheetOf(*m_entry, m_sheet);
    }

    std::shared_ptr<InstanceState> m_state;
    std::shared_ptr<BookEntry> m_entry;
    std::size_t m_sheet;
    ss::Range m_range;
};

class EngineWorksheet final : public ExcelWorksheet {
public:
    EngineWorksheet(std::shared_ptr<InstanceState> state, std::shared_ptr<BookEntry> entry,
                    std::size_t sheet)
        : m_state(std::move(state))
        , m_entry(std::move(entry))
        , m_sheet(sheet)
    {
    }

    // Pastes at the top-left of the sheet's stored selection. On a sheet never selected, that is
    // its default-constructed Range.
    void Paste() override
    {
        checkOpen(*m_state, *m_entry);
        Sheet& s = sheetOf(*m_entry, m_sheet);
        const ss::Range& at = m_entry->selection(m_sheet);
        Clipboard::instance().paste(m_entry->book, s, at.firstRow, at.firstCol);
    }

private:
    std::shared_ptr<InstanceState> m_state;
    std::shared_ptr<BookEntry> m_entry;
    std::size_t m_sheet;
};

// A workbook handle is also its own worksheet collection: Worksheets() gives *this.
class EngineWorkbook final : public ExcelWorkbook, public ExcelWorksheets {
public:
    EngineWorkbook(std::shared_ptr<InstanceState> state, std::shared_ptr<BookEntry> entry)
        : m_state(std::move(state))
        , m_entry(std::move(entry))
    {
    }

    // Returns this handle itself, so the reference lives exactly as long as the EngineWorkbook.
    ExcelWorksheets& Worksheets() override
    {
        checkOpen(*m_state, *m_entry);
        return *this;
    }

    std::unique_ptr<ExcelWorksheet> Item(int index) override
    {
        checkOpen(*m_state, *m_entry);
        const std::size_t count = m_entry->book->sheetCount();
        // Indices count from 1. Values below 1 are rejected before the cast to size_t, so a
        // negative index cannot wrap into a large one. For example, 3 in a two-sheet workbook
        // fails.
        if (index < 1 || std::size_t(index) > count)
            throw Error("there is no worksheet " + std::to_string(index) + " in a workbook of "
                        + std::to_string(count));
        return std::make_unique<EngineWorksheet>(m_state, m_entry, std::size_t(index - 1));
    }

private:
    std::shared_ptr<InstanceState> m_state;
    std::shared_ptr<BookEntry> m_entry;
};

} // namespace

class EngineWorkbooks final : public ExcelWorkbooks {
public:
    explicit EngineWorkbooks(std::shared_ptr<InstanceState> state)
        : m_state(std::move(state))
    {
    }

    void Open(const std::string& fileName) override
    {
        m_state->checkAlive();
        // The reader's unique_ptr converts to the shared_ptr add takes. A workbook with no sheet
        // is refused because Range and Paste need a sheet to address.
        std::unique_ptr<Workbook> book = readWorkbook(fileName);
        if (book->sheetCount() == 0)
            throw FileError(fileName + ": the workbook holds no sheet");
        m_state->add(std::move(book));
    }

    void Add() override
    {
        m_state->checkAlive();
        auto book = std::make_shared<Workbook>();
        book->addSheet("Sheet1");
        m_state->add(std::move(book));
    }

    void Close() override
    {
        m_state->checkAlive();
        m_state->closeAll();
    }

    std::unique_ptr<ExcelWorkbook> Item(int index) override
    {
        m_state->checkAlive();
        const std::size_t count = m_state->books.size();
        if (index < 1 || std::size_t(index) > count)
            throw Error("there is no workbook " + std::to_string(index) + " among the "
                        + std::to_string(count) + " open");
        // The handle shares the entry with the instance list, so a later Close marks it closed
        // rather than leaving it dangling.
        return std::make_unique<EngineWorkbook>(m_state, m_state->books[std::size_t(index - 1)]);
    }

private:
    std::shared_ptr<InstanceState> m_state;
};

} // namespace detail

// m_state is declared before m_workbooks, so it is already built when EngineWorkbooks receives it.
EngineApplication::EngineApplication(ShowWorkbook show)
    : m_state(std::make_shared<detail::InstanceState>())
    , m_workbooks(std::make_unique<detail::EngineWorkbooks>(m_state))
{
    m_state->show = std::move(show);
}

EngineApplication::~EngineApplication() = default;

ExcelWorkbooks& EngineApplication::Workbooks()
{
    m_state->checkAlive();
    return *m_workbooks;
}

std::unique_ptr<ExcelRange> EngineApplication::Range(const std::string& address)
{
    m_state->checkAlive();
    const ss::Range range = parseAddress(address);
    const auto& entry = m_state->active;
    if (!entry)
        throw Error("no workbook is open to find " + address + " in");
    // The workbook's active sheet index is checked against its sheet count before a handle is made
    // with it.
    const std::size_t sheet = entry->book->activeSheet();
    if (sheet >= entry->book->sheetCount())
        throw Error("the workbook has no sheet to find " + address + " in");
    // The handle keeps this sheet index. A later change of the active workbook or sheet does not
    // move it.
    return std::make_unique<detail::EngineRange>(m_state, entry, sheet, range);
}

void EngineApplication::setDisplayAlerts(bool on)
{
    m_state->checkAlive();
    m_state->displayAlerts = on;
}

void EngineApplication::Quit()
{
    // Deliberately skips checkAlive so that a second Quit returns quietly. The books are closed
    // before `quit` is set.
    if (m_state->quit)
        return;
    m_state->closeAll();
    m_state->quit = true;
}

void EngineApplication::setVisible(bool on)
{
    m_state->checkAlive();
    // Hiding never touches `show` or the entry, so a workbook already shown stays with its window.
    if (!on) {
        // A workbook already shown is the user's; hiding only records the setting.
        m_state->visible = false;
        return;
    }
    const auto& entry = m_state->active;
    if (!entry)
        throw Error("there is no workbook to show");
    // Each entry is handed to `show` at most once. Without a callback the entry is never marked
    // shown, and only `visible` records the request.
    if (!entry->shown && m_state->show) {
        m_state->show(entry->book);
        entry->shown = true;
    }
    m_state->visible = true;
}

void EngineApplication::openWorkbook(std::shared_ptr<Workbook> book)
{
    m_state->checkAlive();
    if (!book || book->sheetCount() == 0)
        throw Error("a workbook needs at least one sheet to be opened");
    m_state->add(std::move(book));
}

std::shared_ptr<Workbook> EngineApplication::activeWorkbook() const
{
    return m_state->active ? m_state->active->book : nullptr;
}

bool EngineApplication::displayAlerts() const
{
    return m_state->displayAlerts;
}

bool EngineApplication::visible() const
{
    return m_state->visible;
}

bool EngineApplication::hasQuit() const
{
    return m_state->quit;
}

namespace {

// Folds only ASCII A to Z. Every other byte must match exactly, so lengths are compared first.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

ServerFactory engineServers(ShowWorkbook show)
{
    // Each call makes a separate instance with its own state. All of them share copies of the same
    // `show` callback, captured once here.
    return [show = std::move(show)](const std::string& progId) -> std::unique_ptr<ExcelApplication> {
        // ProgIDs are names without regard to case.
        if (!equalsIgnoringCase(progId, "Excel.Application"))
            throw Error("no automation server is registered as \"" + progId + "\"");
        return std::make_unique<EngineApplication>(show);
    };
}

} // namespace ss
