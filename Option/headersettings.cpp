// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "Option/headersettings.h"

#include "platform/iniprofile.h"

namespace option {

// EndCol and any value outside the enumerators both map to endCol.
std::string& HeaderTexts::operator[](HeaderField field)
{
    switch (field) {
    case HeaderField::StartRow: return startRow;
    case HeaderField::EndRow: return endRow;
    case HeaderField::StartCol: return startCol;
    case HeaderField::EndCol: break;
    }
    return endCol;
}

const std::string& HeaderTexts::operator[](HeaderField field) const
{
    // Reuses the non-const switch; the object is only read through the returned reference.
    return const_cast<HeaderTexts&>(*this)[field];
}

HeaderTexts defaultHeaderTexts(Reader reader)
{
    HeaderTexts texts;
    for (const HeaderKey& key : kHeaderKeys)
        texts[key.field] = reader == Reader::Dialog ? key.dialogDefault : key.runDefault;
    return texts;
}

HeaderTexts readHeaderTexts(const platform::IniProfile& ini, Reader reader)
{
    // A file that is there but cannot be read would give the defaults and wrong strips.
    if (reader == Reader::Run)
        ini.checkReadable();
    HeaderTexts texts;
    for (const HeaderKey& key : kHeaderKeys)
        texts[key.field] = ini.readString(kSection, key.name, reader == Reader::Dialog ? key.dialogDefault : key.runDefault);
    return texts;
}

void createHeaderSection(platform::IniProfile& ini)
{
    if (!ini.fileExists())
        ini.createEmpty();
    // An existing section is left as it is, so keys missing from it stay missing and readers fall
    // back to their defaults.
    if (ini.sectionExists(kSection))
        return;
    for (const HeaderKey& key : kHeaderKeys)
        ini.writeString(kSection, key.name, key.createdValue);
}

void writeHeaderText(platform::IniProfile& ini, HeaderField field, std::string_view value)
{
    ini.writeString(kSection, headerKey(field).name, value);
}

} // namespace option
