// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "zippackage.h"

#include "model/types.h"

#include <zip.h>

#include <memory>

namespace ss {

namespace {

std::string errorString(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

// What a user should read for a libzip failure while opening.
std::string openFault(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return "the file is damaged or truncated (not a complete zip package)";
    case ZIP_ER_NOENT:
        return "file not found";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        return "cannot be read (" + errorString(code) + ")";
    case ZIP_ER_MULTIDISK:
        return "is a multi-part zip archive, which is not supported";
    default:
        return "cannot be opened as a zip package (" + errorString(code) + ")";
    }
}

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

ZipPackage::ZipPackage(const std::string& path)
    : m_name(path)
{
    int code = 0;
    m_zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!m_zip)
        fail(openFault(code));
}

ZipPackage::ZipPackage(const void* data, std::size_t size, std::string name)
    : m_name(std::move(name))
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(size ? data : "", size, 0, &error);
    if (!src) {
        zip_error_fini(&error);
        fail("cannot be opened (out of memory)");
    }
    m_zip = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!m_zip) {
        const int code = zip_error_code_zip(&error);
        zip_source_free(src);
        zip_error_fini(&error);
        fail(openFault(code));
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage()
{
    if (m_zip)
        zip_discard(m_zip);
}

void ZipPackage::fail(const std::string& what) const
{
    throw FileError(m_name + ": " + what);
}

std::vector<std::string> ZipPackage::names() const
{
    std::vector<std::string> out;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (const char* s = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            out.emplace_back(s);
    }
    return out;
}

std::int64_t ZipPackage::locate(std::string_view member) const
{
    if (!member.empty() && member.front() == '/')
        member.remove_prefix(1);
    const std::string name(member);
    zip_int64_t i = zip_name_locate(m_zip, name.c_str(), 0);
    if (i < 0)
        i = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    return i;
}

bool ZipPackage::has(std::string_view member) const
{
    return locate(member) >= 0;
}

void ZipPackage::read(std::string_view member, const Sink& sink) const
{
    const std::int64_t index = locate(member);
    const std::string shown(member);
    if (index < 0)
        fail("the package has no part \"" + shown + "\"");

    zip_stat_t st;
    zip_stat_init(&st);
    std::uint64_t compressed = 0;
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE))
        compressed = st.comp_size;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        fail("part \"" + shown + "\" is encrypted");

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            fail("part \"" + shown + "\" is encrypted");
        if (code == ZIP_ER_COMPNOTSUPP)
            fail("part \"" + shown + "\" uses a compression method that is not supported");
        fail("part \"" + shown + "\" cannot be read (" + errorString(code) + ")");
    }

    std::unique_ptr<char[]> buf(new char[64 * 1024]);
    std::uint64_t memberRead = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buf.get(), 64 * 1024);
        if (n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            fail("part \"" + shown + "\" is damaged (" + errorString(code) + ")");
        }
        if (n == 0)
            break;
        memberRead += std::uint64_t(n);
        m_totalRead += std::uint64_t(n);
        if (memberRead > kMaxMemberBytes || m_totalRead > kMaxTotalBytes)
            fail("part \"" + shown + "\" expands to more data than a workbook may hold "
                 "(a damaged file or a zip bomb)");
        if (memberRead > kRatioGraceBytes && memberRead / kMaxRatio > compressed)
            fail("part \"" + shown + "\" expands far more than real data does "
                 "(a damaged file or a zip bomb)");
        sink(std::string_view(buf.get(), std::size_t(n)));
    }
}

std::string ZipPackage::readAll(std::string_view member) const
{
    std::string out;
    read(member, [&](std::string_view chunk) { out.append(chunk); });
    return out;
}

} // namespace ss
