// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Strips made by the tool from payrolls in every format and both date systems: each employee's
// cells come out with the source's values at full precision, dates on the same calendar days,
// and LibreOffice Calc and openpyxl read the file as the engine does.
#include "spreadsheet/automation/celltext.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dates.h"
#include "tests/support/clientcheck.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// One payroll fixture and the calendar day, as "YYYY-MM-DD", that its date cells hold.
struct Source {
    const char* file; // under tests/data
    const char* payDay;
};

// The same payroll in the xlsx, xls and ods formats, plus the payroll1904 files in xlsx and xls
// with their own pay day.
const Source kSources[] = {
    {"payroll/input.xlsx", "2026-12-10"},
    {"payroll/input.xls", "2026-12-10"},
    {"payroll/input.ods", "2026-12-10"},
    {"payroll1904/input.xlsx", "2026-11-30"},
    {"payroll1904/input.xls", "2026-11-30"},
};

class StripsValues : public testing::TestWithParam<Source> {
protected:
    // The strips of the fixture's header rows 2 to 3 and columns A to H, read back.
    std::unique_ptr<ss::Workbook> makeStrips()
    {
        // The output goes into this test's temporary folder; m_out is kept so the client checks
        // can open the same file.
        m_out = m_dir.filePath(QStringLiteral("strips.xlsx")).toStdString();
        QProcess p;
        p.start(QStringLiteral(QELVO_STRIPS_TOOL),
                {QStringLiteral(QELVO_TEST_DATA "/") + QString::fromUtf8(GetParam().file), "--rows", "2:3", "--cols",
                 "A:H", "-q", "-o", QString::fromStdString(m_out)});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return ss::readWorkbook(m_out);
    }

    QTemporaryDir m_dir;
    std::string m_out;
};

} // namespace

TEST_P(StripsValues, EveryEmployeeCellKeepsItsValueAndDatesTheirDay)
{
    const auto source = ss::readWorkbook(std::string(QELVO_TEST_DATA "/") + GetParam().file);
    const auto strips = makeStrips();
    const ss::Sheet& in = source->sheet(0);
    const ss::Sheet& out = strips->sheet(0);
    for (ss::RowIndex i = 0; i < 4; ++i) {
        // Four employees from source row 4 onward; strips take 4 rows each, so i = 0 maps index 3
        // to 2 (A4 to A3) and i = 1 maps 4 to 6 (A5 to A7).
        const ss::RowIndex from = 3 + i, to = 4 * i + 2; // rows 4.. of the source, 3, 7, .. of the strips
        for (ss::ColIndex c = 0; c < 8; ++c) {
            // Names the source and strip cells in any failure inside this iteration.
            SCOPED_TRACE(ss::cellName(from, c) + " -> " + ss::cellName(to, c));
            const ss::Cell* a = in.cell(from, c);
            const ss::Cell* b = out.cell(to, c);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            ASSERT_EQ(a->type, b->type);
            const std::string format = source->styles().at(a->style).numberFormat;
            // The number format is carried over unchanged, so date cells stay dates in the strips.
            EXPECT_EQ(strips->styles().at(b->style).numberFormat, format);
            if (a->type == ss::CellType::Text) {
                EXPECT_EQ(out.text(*b), in.text(*a));
            } else if (a->type == ss::CellType::Number && ss::isDateFormat(format)) {
                EXPECT_EQ(ss::dateText(b->number, strips->date1904()), GetParam().payDay);
                EXPECT_EQ(ss::dateText(b->number, strips->date1904()), ss::dateText(a->number, source->date1904()));
            } else if (a->type == ss::CellType::Number) {
                // A bitwise comparison checks full precision: it also tells -0.0 from 0.0, which
                // == would take as equal.
                EXPECT_EQ(std::memcmp(&a->number, &b->number, sizeof(double)), 0) << a->number << " / " << b->number;
            }
        }
    }
}

TEST_P(StripsValues, LibreOfficeAndOpenpyxlReadTheStripsAsTheEngineDoes)
{
    const auto strips = makeStrips();
    const std::string work = m_dir.path().toStdString();
    // The openpyxl check must pass on every machine; only the LibreOffice check depends on soffice
    // being installed.
    const testsupport::ClientRun py = testsupport::checkInClient("openpyxl", m_out, *strips, work);
    EXPECT_EQ(py.status, 0) << py.output;
    if (!testsupport::haveSoffice()) {
        // Where the CI variable is set a missing soffice fails the test; elsewhere the test is
        // skipped with a hint.
        if (std::getenv("CI"))
            FAIL() << "soffice is missing; scripts/setup.sh installs libreoffice-calc-nogui";
        GTEST_SKIP() << "soffice is missing: LibreOffice Calc does not check the strips here "
                        "(scripts/setup.sh installs libreoffice-calc-nogui)";
    }
    const testsupport::ClientRun lo = testsupport::checkInClient("soffice", m_out, *strips, work);
    EXPECT_EQ(lo.status, 0) << lo.output;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// for example "payroll/input.xlsx" becomes "payroll_input_xlsx".
INSTANTIATE_TEST_SUITE_P(Payrolls, StripsValues, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<Source>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 // isalnum on a negative char is undefined, and the bytes of a
                                 // UTF-8 name may be negative, hence the cast to unsigned char.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });
