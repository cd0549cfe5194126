// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "payslip/strips.h"

#include "payslip/columnletters.h"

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
        throw RunError(std::string(option::headerKey(field).label) + "“" + text + "”不是整数");
    return value;
}

std::string StripLayout::headerAddress() const
{
    return blockAddress(startCol, startRow, endCol, endRow);
}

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
        StripLayout& layout = result.layout;
        layout.startRow = toRowNumber(texts.startRow, option::HeaderField::StartRow);
        layout.endRow = toRowNumber(texts.endRow, option::HeaderField::EndRow);
        layout.startCol = texts.startCol;
        layout.endCol = texts.endCol;
        const std::string header = layout.headerAddress();
        const std::int64_t h = layout.headerHeight();
        const std::int64_t p = layout.pitch();

        // The count is complete before anything is written: it ends at the first empty cell
        // of the first header column (a cell of blanks counts as filled).
        std::int64_t n = 0;
        for (std::int64_t r = std::int64_t(layout.endRow) + 1;; ++r) {
            if (source->Range(cellAddress(layout.startCol, r))->valueAsText().empty())
                break;
            ++n;
        }
        result.employees = n;
        if (observer.counted)
            observer.counted(layout, n);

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
        // of EC; row heights are not copied.
        if (layout.endCol.empty())
            throw RunError("结束标题列为空，无法复制列宽");
        const unsigned char fromCode = static_cast<unsigned char>(layout.startCol.front());
        const unsigned char toCode = static_cast<unsigned char>(layout.endCol.front());
        for (unsigned code = fromCode; code <= toCode; ++code) {
            // Only A to Z name a column here; anything else would copy some other column.
            if (code < 'A' || code > 'Z')
                throw RunError("标题列设置“" + layout.startCol + "”到“" + layout.endCol + "”不是A到Z的列字母");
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
