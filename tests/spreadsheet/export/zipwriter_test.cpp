// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The writer's zip container, read back by libzip (the engine's reader) and by Python's zipfile,
// which checks every member's CRC: members cut into many parallel deflate chunks, Zip64 sizes,
// and more members than the classic end record counts.
#include "spreadsheet/export/zipwriter.h"
#include "spreadsheet/import/zippackage.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

using ss::xlsxexport::ZipWriter;

namespace {

// Python's own check of the whole file: "ok N" with the member count, or what is wrong.
std::string pythonCheck(const std::string& path)
{
    const std::string command = "/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                "bad = z.testzip(); print('bad ' + bad if bad else 'ok %d' % len(z.infolist()))\" '"
                              + path + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

// Text that deflates somewhat, like a sheet: numbers in tags, some of them random.
std::string sheetLike(std::size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < bytes) {
        s += "<c s=\"3\"><v>";
        s += std::to_string(rng() % 900000);
        s += '.';
        s += std::to_string(rng() % 100);
        s += "</v></c>";
    }
    s.resize(bytes);
    return s;
}

} // namespace

TEST(ZipWriter, MembersOfManyChunksReadBackWhole)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("t.zip");
    const std::string big = sheetLike(9 << 20, 1);   // nine chunks and a part
    const std::string odd = sheetLike(3 << 20, 2);   // written in small pieces
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
        ZipWriter zip(fd, path, 1, 2);
        zip.beginEntry("empty.xml", 0);
        zip.endEntry();
        zip.beginEntry("big.xml", big.size());
        zip.write(big);
        zip.endEntry();
        zip.beginEntry("odd.xml", 1ull << 40); // a bound past 4 GiB: Zip64 sizes
        for (std::size_t i = 0; i < odd.size(); i += 77) {
            const std::size_t n = std::min<std::size_t>(77, odd.size() - i);
            char* p = zip.reserve(n);
            std::memcpy(p, odd.data() + i, n);
            zip.commit(p + n);
        }
        zip.endEntry();
        zip.finish();
    }
    ::close(fd);

    ss::ZipPackage package(path);
    EXPECT_EQ(package.readAll("empty.xml"), "");
    EXPECT_TRUE(package.readAll("big.xml") == big);
    EXPECT_TRUE(package.readAll("odd.xml") == odd);
    EXPECT_EQ(pythonCheck(path), "ok 3\n");
}

TEST(ZipWriter, MoreMembersThanTheClassicEndRecordCounts)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("many.zip");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const int count = 66000; // past the 65,535 the classic end record can count
    {
        ZipWriter zip(fd, path, 6, 2);
        for (int i = 0; i < count; ++i) {
            std::string name = "m";
            name += std::to_string(i);
            zip.beginEntry(std::move(name), 16);
            zip.write(std::to_string(i));
            zip.endEntry();
        }
        zip.finish();
    }
    ::close(fd);
    EXPECT_EQ(pythonCheck(path), "ok " + std::to_string(count) + "\n");
    ss::ZipPackage package(path);
    EXPECT_EQ(package.readAll("m65999"), "65999");
}
