// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "payslip/strips.h"

#include "payslip/columnletters.h"
#include "spreadsheet/automation/address.h"

#include <charconv>
#include <memory>

namespace payslip {

namespace {

std::string cellAddress(const std::string& col, std::int64_t row)
{
    return col + std::to_string(row);
}

std::string blockAddress(const std::string& firstCol, std::int64_t firstRow, const std::string& lastCol,
                         std::int64_t lastRow)
{
    std::string a = cellAddress(firstCol, firstRow);
    a += ':';
    a += cellAddress(lastCol, lastRow);
    return a;
}

// Tells an instance to quit without letting a second failure hide the first.
void quitQuietly(ss::ExcelApplication* app) noexcept
{
    if (!app)
        return;
    try {
        app->Quit();
    } catch (...) {
    }
}

// Create by ProgID; a factory that makes nothing is a failure of the run, not a null to call.
std::unique_ptr<ss::ExcelApplication> startServer(const ss::ServerFactory& createServer)
{
    std::unique_ptr<ss::ExcelApplication> app = createServer ? createServer("Excel.Application") : nullptr;
    if (!app)
        throw ss::Error("the automation server \"Excel.Application\" could not be created");
    return app;
}

} // namespace

std::int32_t toRowNumber(const std::string& text, option::HeaderField field)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last)
        throw RunError(RunError::Kind::RowNotNumber, {option::headerKey(field).name, text});
    return value;
}

namespace {

std::int32_t checkRow(const std::string& text, option::HeaderField field)
{
    const std::int32_t row = toRowNumber(text, field);
    if (row < 1 || std::int64_t(row) > std::int64_t(ss::kMaxRows))
        throw RunError(RunError::Kind::RowOutsideSheet, {option::headerKey(field).name, text});
    return row;
}

// 1 to 3 letters naming a column from A to XFD, in upper case; throws RunError otherwise.
std::string checkColumn(const std::string& text, option::HeaderField field, std::uint32_t& number)
{
    std::string upper;
    number = 0;
    bool ok = !text.empty() && text.size() <= 3;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        ok = ok && c >= 'A' && c <= 'Z';
        upper += c;
        number = number * 26 + std::uint32_t(c - 'A' + 1);
    }
    if (!ok || number > ss::kMaxCols)
        throw RunError(RunError::Kind::ColumnInvalid, {option::headerKey(field).name, text});
    return upper;
}

} // namespace

StripLayout checkHeaderTexts(const option::HeaderTexts& texts)
{
    using option::HeaderField;
    StripLayout layout;
    layout.startRow = checkRow(texts.startRow, HeaderField::StartRow);
    layout.endRow = checkRow(texts.endRow, HeaderField::EndRow);
    if (layout.endRow < layout.startRow)
        throw RunError(RunError::Kind::EndRowBeforeStart, {texts.startRow, texts.endRow});
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    layout.startCol = checkColumn(texts.startCol, HeaderField::StartCol, first);
    layout.endCol = checkColumn(texts.endCol, HeaderField::EndCol, last);
    if (last < first)
        throw RunError(RunError::Kind::EndColumnBeforeStart, {texts.startCol, texts.endCol});
    return layout;
}

std::string StripLayout::headerAddress() const
{
    return blockAddress(startCol, startRow, endCol, endRow);
}

std::int64_t StripLayout::maxEmployees() const
{
    // Strip i's employee row is P*i + H + 1; the last one must be a row of the sheet.
    const std::int64_t room = std::int64_t(ss::kMaxRows) - headerHeight() - 1;
    return room < 0 ? 0 : room / pitch() + 1;
}

namespace {

// A merged area that the header block cuts through with its anchor outside the block would
// come out of every copy as blank cells. Any merge that overlaps the block without lying
// inside it holds a cell of the block's edge, so the edge cells are enough to look at.
void checkHeaderMerges(ss::ExcelApplication& source, const StripLayout& layout)
{
    const ss::Range block = ss::parseAddress(layout.headerAddress());
    auto look = [&](ss::RowIndex r, ss::ColIndex c) {
        const std::string area = source.Range(ss::cellName(r, c))->MergeArea();
        const ss::Range merge = ss::parseAddress(area);
        const bool anchorInside = merge.firstRow >= block.firstRow && merge.firstRow <= block.lastRow
                                  && merge.firstCol >= block.firstCol && merge.firstCol <= block.lastCol;
        if (!anchorInside)
            throw RunError(RunError::Kind::HeaderCutsMerge, {layout.headerAddress(), area});
    };
    for (ss::ColIndex c = block.firstCol; c <= block.lastCol; ++c) {
        look(block.firstRow, c);
        if (block.lastRow != block.firstRow)
            look(block.lastRow, c);
    }
    for (ss::RowIndex r = block.firstRow + 1; r < block.lastRow; ++r) {
        look(r, block.firstCol);
        if (block.lastCol != block.firstCol)
            look(r, block.lastCol);
    }
}

} // namespace

std::string progressLine(std::int64_t done, std::int64_t total)
{
    return "处理进度： " + std::to_string(done) + " / " + std::to_string(total) + " ";
}

RunResult makeStrips(const ss::ServerFactory& createServer, const std::string& path, const RunObserver& observer,
                     bool countOnly)
{
    std::unique_ptr<ss::ExcelApplication> source;
    std::unique_ptr<ss::ExcelApplication> output;
    RunResult result;
    try {
        source = startServer(createServer);
        source->Workbooks().Open(path);

        const option::HeaderTexts texts =
            observer.readSettings ? observer.readSettings() : option::defaultHeaderTexts(option::Reader::Run);
        result.layout = checkHeaderTexts(texts);
        const StripLayout& layout = result.layout;
        const std::string header = layout.headerAddress();
        const std::int64_t h = layout.headerHeight();
        const std::int64_t p = layout.pitch();
        checkHeaderMerges(*source, layout);

        // The count is complete before anything is written: it ends at the first empty cell
        // of the first header column (a cell of blanks counts as filled), or at the sheet's
        // last row.
        std::int64_t n = 0;
        for (std::int64_t r = std::int64_t(layout.endRow) + 1; r <= std::int64_t(ss::kMaxRows); ++r) {
            const std::string cell = cellAddress(layout.startCol, r);
            if (source->Range(cell)->valueAsText().empty()) {
                result.countEndedAt = cell;
                break;
            }
            ++n;
        }
        result.employees = n;
        if (observer.counted)
            observer.counted(layout, n);
        if (n > layout.maxEmployees())
            throw RunError(RunError::Kind::TooManyStrips, {std::to_string(n), std::to_string(layout.maxEmployees())});

        if (countOnly) {
            source->setDisplayAlerts(false);
            source->Workbooks().Close();
            source->Quit();
            return result;
        }

        output = startServer(createServer);
        output->Workbooks().Add();
        std::unique_ptr<ss::ExcelWorkbook> book = output->Workbooks().Item(1);
        std::unique_ptr<ss::ExcelWorksheet> sheet = book->Worksheets().Item(1);

        // Widths of the single-letter columns from the first letter of SC to the first letter
        // of EC (both checked upper-case letters); row heights are not copied.
        const unsigned char fromCode = static_cast<unsigned char>(layout.startCol.front());
        const unsigned char toCode = static_cast<unsigned char>(layout.endCol.front());
        for (unsigned code = fromCode; code <= toCode; ++code) {
            const std::string letters = getColFromNum(std::int32_t(code) - 64);
            const double width = source->Range(letters + "1")->ColumnWidth();
            output->Range(letters + "1")->setColumnWidth(width);
        }

        if (observer.progressStart)
            observer.progressStart(n);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t r = std::int64_t(layout.endRow) + 1 + i;
            source->Range(header)->Copy();
            output->Range(cellAddress(layout.startCol, p * i + 1))->Select();
            sheet->Paste();
            source->Range(blockAddress(layout.startCol, r, layout.endCol, r))->Copy();
            output->Range(cellAddress(layout.startCol, p * i + h + 1))->Select();
            sheet->Paste();
            if (observer.stripDone)
                observer.stripDone(i + 1, n);
        }

        source->setDisplayAlerts(false);
        source->Workbooks().Close();
        source->Quit();
        output->setVisible(true);
        result.output = std::move(output);
        return result;
    } catch (...) {
        quitQuietly(source.get());
        quitQuietly(output.get());
        throw;
    }
}

} // namespace payslip
