// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {
class IniProfile;
}

// The header block of the salary table as sys.ini keeps it: section "option", four keys, the
// values as text exactly as written. The one home of the keys, their defaults and their reading
// and writing, for the header options dialog, the payslip run and the command-line tool. No
// toolkit, so the tool links it alone.
namespace option {

inline constexpr char kSection[] = "option";

enum class HeaderField { StartRow, EndRow, StartCol, EndCol };

// Who reads decides the default of a missing key.
enum class Reader { Dialog, Run };

struct HeaderKey {
    HeaderField field;
    const char* name;          // the key in sys.ini
    const char* label;         // the setting's Chinese name, as the forms and messages say it
    const char* createdValue;  // written when the dialog creates the section
    const char* dialogDefault; // read by the dialog when the key is missing
    const char* runDefault;    // read by the run when the key is missing
};

// In the order the dialog writes them and the run reads them. The last column has two designed
// defaults: empty for the dialog (which also creates the key empty), Z for the run. Because the
// dialog creates the key, the run's Z applies only to a file whose section lacks it.
inline constexpr std::array<HeaderKey, 4> kHeaderKeys = {{
    {HeaderField::StartRow, "StartTitleRow", "起始标题行", "1", "1", "1"},
    {HeaderField::EndRow, "EndTitleRow", "结束标题行", "1", "1", "1"},
    {HeaderField::StartCol, "StartTitleCol", "起始标题列", "A", "A", "A"},
    {HeaderField::EndCol, "EndTitleCol", "结束标题列", "", "", "Z"},
}};

constexpr const HeaderKey& headerKey(HeaderField field)
{
    return kHeaderKeys[std::size_t(field)];
}

// The four values as text.
struct HeaderTexts {
    std::string startRow; // StartTitleRow
    std::string endRow;   // EndTitleRow
    std::string startCol; // StartTitleCol
    std::string endCol;   // EndTitleCol

    std::string& operator[](HeaderField field);
    const std::string& operator[](HeaderField field) const;
    bool operator==(const HeaderTexts&) const = default;
};

// What a reader gets from a section that holds none of the keys.
HeaderTexts defaultHeaderTexts(Reader reader);

// Reads the four keys, in order, with the reader's defaults. For the run, a file that is there
// but cannot be read throws platform::IniReadError instead of giving the defaults.
HeaderTexts readHeaderTexts(const platform::IniProfile& ini, Reader reader);

// The dialog's creation: a missing file is created empty, and a missing section (one with no key)
// gets the four keys with their created values, in order. Throws platform::IniWriteError.
void createHeaderSection(platform::IniProfile& ini);

// Writes one key as given. Throws platform::IniWriteError.
void writeHeaderText(platform::IniProfile& ini, HeaderField field, std::string_view value);

} // namespace option
