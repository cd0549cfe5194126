// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

// What the readers' tests share: fixture bytes, a cell's text, the expected-dump check and the
// table of refused files.
#include "spreadsheet/model/dump.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace readertest {

inline const std::string kData = QELVO_TEST_DATA;

using Reader = std::function<std::unique_ptr<ss::Workbook>(const std::string& path)>;

inline std::vector<char> loadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string textAt(const ss::Sheet& s, ss::RowIndex r, ss::ColIndex c)
{
    const ss::Cell* cell = s.cell(r, c);
    return cell && cell->type == ss::CellType::Text ? std::string(s.text(*cell)) : "<no text>";
}

// tests/data/<folder>/<input> read by `read` must dump as the folder's expected.txt.
// QELVO_UPDATE_EXPECTED=1 rewrites expected.txt instead (then read the diff).
inline void expectDump(const Reader& read, const std::string& folder, const std::string& input)
{
    const std::string dir = kData + "/" + folder;
    const std::string actual = ss::dumpWorkbook(*read(dir + "/" + input));
    if (std::getenv("QELVO_UPDATE_EXPECTED")) {
        std::ofstream(dir + "/expected.txt", std::ios::binary) << actual;
        return;
    }
    const std::vector<char> expected = loadBytes(dir + "/expected.txt");
    EXPECT_EQ(actual, std::string(expected.begin(), expected.end())) << folder;
}

struct RefusedFile {
    const char* file;    // in tests/data/bad_legacy/
    const char* message; // part of the error's text
};

// Every file must be refused with a FileError whose text starts with the file's path and holds
// the case's message.
inline void expectRefused(const Reader& read, const std::vector<RefusedFile>& cases)
{
    for (const RefusedFile& c : cases) {
        const std::string path = kData + "/bad_legacy/" + c.file;
        try {
            read(path);
            ADD_FAILURE() << c.file << " was read";
        } catch (const ss::FileError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(path, 0), 0u) << what; // the message names the file
            EXPECT_NE(what.find(c.message), std::string::npos) << c.file << ": " << what;
        }
    }
}

} // namespace readertest
