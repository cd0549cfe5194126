// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "Option/headersettings.h"
#include "platform/iniprofile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using option::HeaderTexts;
using option::Reader;

// Each case writes sys.ini, or none, and reads it with both readers. The Dialog reader defaults
// the end column to empty and the Run reader to "Z". The third case shows that a present but empty
// EndTitleCol overrides Run's "Z". The fourth shows that the section and keys match in any letter
// case and that values are kept as written ("h" is not raised).
TEST(HeaderSettings, EachReaderHasItsDefaults)
{
    const struct {
        const char* what;
        const char* file; // nullptr: no file
        HeaderTexts dialog;
        HeaderTexts run;
    } cases[] = {
        {"no file", nullptr, {"1", "1", "A", ""}, {"1", "1", "A", "Z"}},
        {"a section without EndTitleCol", "[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=B\r\n",
         {"2", "3", "B", ""}, {"2", "3", "B", "Z"}},
        {"EndTitleCol present and empty", "[option]\r\nEndTitleCol=\r\n", {"1", "1", "A", ""}, {"1", "1", "A", ""}},
        {"keys in another letter case", "[OPTION]\r\nstarttitlerow=4\r\nENDTITLECOL=h\r\n", {"4", "1", "A", "h"},
         {"4", "1", "A", "h"}},
    };
    for (const auto& c : cases) {
        // A fresh temporary folder per case, so no case sees another case's file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sys.ini"));
        if (c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        const platform::IniProfile ini(path.toStdString());
        EXPECT_EQ(option::readHeaderTexts(ini, Reader::Dialog), c.dialog) << c.what;
        EXPECT_EQ(option::readHeaderTexts(ini, Reader::Run), c.run) << c.what;
    }
    EXPECT_EQ(option::defaultHeaderTexts(Reader::Dialog), (HeaderTexts{"1", "1", "A", ""}));
    EXPECT_EQ(option::defaultHeaderTexts(Reader::Run), (HeaderTexts{"1", "1", "A", "Z"}));
}

// The file has an [option] header but no keys. The first create writes the four defaults under it,
// the write replaces only EndTitleCol, and the second create leaves the file alone. The [other]
// section survives untouched.
TEST(HeaderSettings, CreatingTheSectionWritesTheFourKeysOnceAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sys.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[other]\r\nx=1\r\n[option]\r\n");
    }
    platform::IniProfile ini(path.toStdString());
    option::createHeaderSection(ini);
    option::writeHeaderText(ini, option::HeaderField::EndCol, "H");
    option::createHeaderSection(ini); // the section is there now: nothing is written
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(),
              "[other]\r\nx=1\r\n[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=H\r\n");
}

} // namespace
