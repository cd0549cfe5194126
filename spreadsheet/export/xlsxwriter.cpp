// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/xlsxwriter.h"

#include "spreadsheet/export/sharedstrings.h"
#include "spreadsheet/export/sheetname.h"
#include "spreadsheet/export/sheetxml.h"
#include "spreadsheet/export/stylesheet.h"
#include "spreadsheet/export/xmltext.h"
#include "spreadsheet/export/zipwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ss {

namespace {

using namespace xlsxexport;

// Every XML part written here starts with this declaration.
constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Builds the one-line message the header promises, "<path>: cannot be written (<why>)", and throws
// it as ss::Error.
[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw Error(path + ": cannot be written (" + why + ")");
}

// The whole part is in memory, so its exact size serves as the size bound ZipWriter uses to choose
// Zip64 sizes. The beginEntry, write, endEntry order is what ZipWriter expects for each member.
void writePart(ZipWriter& zip, std::string name, const std::string& bytes)
{
    zip.beginEntry(std::move(name), bytes.size());
    zip.write(bytes);
    zip.endEntry();
}

std::string contentTypes(std::size_t sheets)
{
    std::string x = kXmlHead;
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    // Sheet parts are numbered from 1, the same numbering workbookRels and writePackage use. With
    // 2 sheets this gives /xl/worksheets/sheet1.xml and sheet2.xml.
    for (std::size_t i = 1; i <= sheets; ++i)
        x += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i)
           + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    x += "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "</Types>";
    return x;
}

std::string packageRels()
{
    return std::string(kXmlHead)
         + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string workbookPart(const Workbook& book, const std::vector<std::string>& names, std::size_t active)
{
    std::string x = kXmlHead;
    x += "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    // Serials stay as the model counts them; the flag tells readers which day they count from.
    x += book.date1904() ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>";
    x += "<bookViews><workbookView";
    // The first sheet is the format's default tab, so activeTab is written only for a later one.
    if (active > 0)
        x += " activeTab=\"" + std::to_string(active) + '"';
    x += "/></bookViews><sheets>";
    for (std::size_t i = 0; i < names.size(); ++i) {
        x += "<sheet name=\"";
        // Names were already made valid by validSheetName; this only escapes them for the
        // attribute.
        appendAttribute(x, names[i]);
        // Sheet i (from 0) gets sheetId and relationship rId i+1, which must match the numbering
        // in workbookRels.
        x += "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    }
    x += "</sheets></workbook>";
    return x;
}

std::string workbookRels(std::size_t sheets)
{
    std::string x = kXmlHead;
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    for (std::size_t i = 1; i <= sheets; ++i)
        x += "<Relationship Id=\"rId" + std::to_string(i) + "\" Type=\"" + base + "worksheet\" Target=\"worksheets/sheet"
           + std::to_string(i) + ".xml\"/>";
    // Sheets take rId1 to rIdN, so styles and shared strings follow them. With 3 sheets, styles is
    // rId4 and sharedStrings is rId5.
    x += "<Relationship Id=\"rId" + std::to_string(sheets + 1) + "\" Type=\"" + base
       + "styles\" Target=\"styles.xml\"/>";
    x += "<Relationship Id=\"rId" + std::to_string(sheets + 2) + "\" Type=\"" + base
       + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    x += "</Relationships>";
    return x;
}

void writePackage(const Workbook& book, ZipWriter& zip, const std::string& path)
{
    // A package holds at least one sheet.
    Workbook empty;
    // A workbook with no sheets is written through a local copy holding one empty "Sheet1". The
    // caller's workbook is left unchanged.
    const bool none = book.sheetCount() == 0;
    if (none)
        empty.addSheet("Sheet1");
    const Workbook& source = none ? empty : book;

    std::vector<std::string> names;
    std::set<std::string> used;
    for (std::size_t i = 0; i < source.sheetCount(); ++i)
        names.push_back(validSheetName(source.sheet(i).name(), used, i));
    // An active-sheet index past the last sheet falls back to the first sheet.
    const std::size_t active = source.activeSheet() < names.size() ? source.activeSheet() : 0;

    writePart(zip, "[Content_Types].xml", contentTypes(names.size()));
    writePart(zip, "_rels/.rels", packageRels());
    writePart(zip, "xl/workbook.xml", workbookPart(source, names, active));
    writePart(zip, "xl/_rels/workbook.xml.rels", workbookRels(names.size()));
    writePart(zip, "xl/styles.xml", stylesPart(source.styles()));

    // The shared-string part is written only after every sheet writer has been handed this table,
    // so it comes last in the package.
    SharedStringTable strings(source.strings());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Sheet& sheet = source.sheet(i);
        // The sheet is streamed, so only an upper bound of its size is known here. A bound near 4
        // GiB makes ZipWriter give the member Zip64 sizes.
        zip.beginEntry("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", SheetXmlWriter::partSizeBound(sheet));
        // Only the active sheet is passed true, which marks its tab as the selected one.
        SheetXmlWriter(sheet, i == active, strings, zip, path).write();
        zip.endEntry();
    }
    zip.beginEntry("xl/sharedStrings.xml", strings.partSizeBound());
    strings.write(zip);
    zip.endEntry();
}

} // namespace

void writeXlsx(const Workbook& book, const std::string& path, int compressionLevel)
{
    if (path.empty())
        throw Error("no file name given for the workbook");
    // Zlib accepts only levels 0 to 9.
    if (compressionLevel < 0 || compressionLevel > 9)
        fail(path, "compression level " + std::to_string(compressionLevel) + " is not one of 0 to 9");
    struct stat st;
    // A folder is refused here, before any temporary file is made.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        fail(path, "it is a folder");

    // The temporary file sits beside `path`, so the rename below stays within one file system.
    // mkstemp replaces the six X's in place and opens the file.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fail(path, std::strerror(errno));
    try {
        {
            // hardware_concurrency may return 0, so at least one worker is used. The inner scope
            // destroys the writer, joining its threads, before the descriptor is closed.
            ZipWriter zip(fd, path, compressionLevel, std::max(1u, std::thread::hardware_concurrency()));
            writePackage(book, zip, path);
            // Without finish the archive has no central directory and readers cannot open it.
            zip.finish();
        }
        // A file system may report a failed write only now.
        const int closed = ::close(fd);
        // Marks the descriptor as closed so the catch block does not close it a second time.
        fd = -1;
        if (closed != 0)
            fail(path, std::strerror(errno));
        // The new file gets the permissions a newly created file would have.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.c_str(), 0666 & ~mask);
        // The file at `path` is replaced only here, once the package is whole. Before this point,
        // any failure leaves `path` as it was.
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            fail(path, std::strerror(errno));
    } catch (...) {
        // On any failure the descriptor is closed if still open, the temporary file is removed,
        // and the original exception is rethrown.
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
}

} // namespace ss
