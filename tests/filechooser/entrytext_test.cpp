// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/entrytext.h"
#include "filechooser/formplacement.h"
#include "filechooser/qvfilteritemrec.h"
#include "filechooser/qvopensaveoptions.h"

#include <QRect>
#include <gtest/gtest.h>

#include <climits>

using namespace filechooser;

// Each option's ordinal is its bit in the mask: osoAllowMultiselect is bit 0 and
// osoFilesCanBeFolders is bit 22. Reading an all-ones mask keeps exactly the 23 low bits, so no
// bit above the last option survives a read.
TEST(OpenSaveOptions, OrdinalIsTheBitAndTheOpenDefaultIsStoredAs3833872)
{
    EXPECT_EQ(kDefaultOpenOptions.mask(), 3833872u);
    EXPECT_EQ(TQvOpenSaveOptions{osoFilesCanBeFolders}.mask(), 1u << 22);
    EXPECT_EQ(TQvOpenSaveOptions{osoAllowMultiselect}.mask(), 1u);
    const TQvOpenSaveOptions read = TQvOpenSaveOptions::fromMask(0xFFFFFFFFu);
    EXPECT_EQ(read.mask(), (1u << 23) - 1) << "bits past the last option are dropped";
    EXPECT_TRUE(kDefaultOpenOptions.with(osoShowTree).has(osoShowTree));
    // Holds only because the default set lacks osoShowTree; for an option already in it, without()
    // would remove a bit the default had.
    EXPECT_EQ(kDefaultOpenOptions.with(osoShowTree).without(osoShowTree), kDefaultOpenOptions);
}

TEST(EntryText, ValidEntries)
{
    // Accepted: empty text, colon, quote, question mark, asterisk, backslash and characters beyond
    // 16 bits. Refused: angle brackets and the vertical bar. A doubled slash is refused anywhere
    // but at the very start. Text that is not proper UTF-16 is refused, meaning the replacement
    // character QString::fromUtf8 puts for an invalid byte, a lone surrogate or an embedded NUL.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"", true},
        {"report.xls", true},
        {"*.xls", true},
        {"a:b \"c\" ?", true},
        {"back\\slash", true},
        {"工资表.xls", true},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"//server/share", true},   // a leading pair passes
        {"/tmp//x", false},
        {"sub//", false},
        {"///x", false},            // the second pair starts at the second character
        {QString::fromUtf8("bad\xff.xls"), false}, // what a name that is not UTF-8 shows
        {QString(QChar(0xD800)) + "x", false},      // an unpaired surrogate
        {QString("a") + QChar(0) + "b", false},
        {QString::fromUtf8("\xF0\x9F\x98\x80.xls"), true}, // a character beyond 16 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEntry(c.text), c.valid) << c.text.toStdString();
}

TEST(EntryText, SplitNameList)
{
    // Quoted names are taken whole and blanks or tabs between them only separate. Unquoted text up
    // to a quote is one name with its inner blanks, as in "plain name". A quote right after text
    // starts a new name. Trailing blanks are trimmed but leading ones inside quotes are kept.
    // Names that are empty or all blank are dropped. An unterminated quote takes the rest of the
    // text.
    const struct {
        QString text;
        QStringList names;
    } cases[] = {
        {R"("a.xls" "b.xls")", {"a.xls", "b.xls"}},
        {R"(  "a.xls"	"b c.xls"  )", {"a.xls", "b c.xls"}},
        {R"(" lead" "trail  ")", {" lead", "trail"}},
        {R"(plain name "quoted")", {"plain name", "quoted"}},
        {R"(a.xls"b.xls")", {"a.xls", "b.xls"}},
        {R"("" "   " "x")", {"x"}},
        {R"("unterminated)", {"unterminated"}},
        {R"("工资 一月.xls" "二月.xls")", {"工资 一月.xls", "二月.xls"}},
        {"\"a\x01\x1f\"", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitNameList(c.text), c.names) << c.text.toStdString();
}

TEST(EntryText, ResolveName)
{
    const QString home = "/home/clerk";
    // A run of n dots climbs n-1 levels, clamped at "/": "..." from /data/pay climbs two levels to
    // "/", and "..../x" climbs three and stops at "/" before adding x. A relative name stops at
    // its first empty component, while leading or doubled slashes in an absolute name collapse.
    // Only "~" and "~/" mean the home folder. An empty name, or a relative name with no base,
    // gives "".
    const struct {
        QString base;
        QString name;
        QString path;
    } cases[] = {
        {"/data/pay", "", ""},
        {"/data/pay", "a.xls", "/data/pay/a.xls"},
        {"/data/pay/", "a.xls", "/data/pay/a.xls"},
        {"/data/pay", "sub/a.xls", "/data/pay/sub/a.xls"},
        {"/data/pay", "sub/", "/data/pay/sub"},
        {"/data/pay", "sub//a.xls", "/data/pay/sub"},  // ends at the first empty component
        {"/data/pay", ".", "/data/pay"},
        {"/data/pay", "..", "/data"},
        {"/data/pay", "...", "/"},
        {"/data/pay", "..../x", "/x"},                 // never above "/"
        {"/data/pay", "../../../../etc", "/etc"},
        {"/", "..", "/"},
        {"/", "a", "/a"},
        {"/data/pay", "./a/../b.xls", "/data/pay/b.xls"},
        {"/data/pay", "/tmp/a.xls", "/tmp/a.xls"},
        {"/data/pay", "/tmp//a.xls", "/tmp/a.xls"},
        {"/data/pay", "/../../a", "/a"},
        {"/data/pay", "//a", "/a"},
        {"/data/pay", "~", "/home/clerk"},
        {"/data/pay", "~/工资/a.xls", "/home/clerk/工资/a.xls"},
        {"/data/pay", "~/../..", "/"},
        {"/data/pay", "~clerk", "/data/pay/~clerk"},   // no other users' homes: a plain name
        {"", "a.xls", ""},                             // no folder to resolve against
        {"", "/tmp/a.xls", "/tmp/a.xls"},
        {"/data/pay", "a b .xls", "/data/pay/a b .xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveName(c.base, c.name, home), c.path) << c.base.toStdString() << " + " << c.name.toStdString();
}

TEST(EntryText, PartsOfAPath)
{
    // ExtractFileExt looks only after the last slash and takes from the last dot, so "report."
    // gives "." and the semicolon in a mask list is no separator. ExtractFilePath keeps the
    // trailing slash and is empty when there is none.
    EXPECT_EQ(ExtractFileName("/a/b.c/d"), "d");
    EXPECT_EQ(ExtractFilePath("/a/b.c/d"), "/a/b.c/");
    EXPECT_EQ(ExtractFileExt("/a/b.c/d"), "") << "a dot in a folder name is no extension";
    EXPECT_EQ(ExtractFileExt("/a/b.tar.gz"), ".gz");
    EXPECT_EQ(ExtractFileExt("report."), ".");
    EXPECT_EQ(ExtractFileExt("*.xls;*.xlsx"), ".xlsx");
    EXPECT_EQ(ExtractFileName("name"), "name");
    EXPECT_EQ(ExtractFilePath("name"), "");
}

TEST(EntryText, PathTooLong)
{
    // One last component of NAME_MAX characters passes and one more fails. The check counts UTF-8
    // bytes, not characters.
    EXPECT_FALSE(PathTooLong("/tmp/" + QString(NAME_MAX, 'a')));
    EXPECT_TRUE(PathTooLong("/tmp/" + QString(NAME_MAX + 1, 'a')));
    // Counted in bytes: 100 Chinese characters are 300 bytes.
    EXPECT_TRUE(PathTooLong("/tmp/" + QString(100, QChar(0x5DE5))));
    // Eight-letter components keep every name short, so only the whole-path limit applies. The
    // loop stops at the first length of at least PATH_MAX, which fails, while PATH_MAX-10
    // characters pass.
    QString deep;
    while (deep.size() < PATH_MAX)
        deep += "/abcdefgh";
    EXPECT_TRUE(PathTooLong(deep));
    EXPECT_FALSE(PathTooLong(deep.left(PATH_MAX - 10)));
}

TEST(FilterText, ParsedIntoPairs)
{
    using P = FilterPair;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Fields split at '|' are paired in turn as description then mask. "A||B|*.b" pairs A with the
    // empty field. A lone trailing description gets an empty mask unless it is itself empty, as in
    // "A|*.a|". Blanks stay, and a surrogate pair is never split.
    const struct {
        QString filter;
        std::vector<P> pairs;
    } cases[] = {
        {"", {}},
        {"Excel文件|*.xls;*.xlsx", {{"Excel文件", "*.xls;*.xlsx"}}},
        {"A|*.a|B|*.b", {{"A", "*.a"}, {"B", "*.b"}}},
        {"A|*.a|B", {{"A", "*.a"}, {"B", ""}}},        // a trailing description gets an empty mask
        {"A|", {{"A", ""}}},
        {"|*.a", {{"", "*.a"}}},
        {" A | *.a ", {{" A ", " *.a "}}},             // blanks belong to the texts
        {"A||B|*.b", {{"A", ""}, {"B", "*.b"}}},
        {"A|*.a|", {{"A", "*.a"}}},
        {"表格" + smile + "|*." + smile + "|B|*.b", {{"表格" + smile, "*." + smile}, {"B", "*.b"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFilterText(c.filter), c.pairs) << c.filter.toStdString();
}

TEST(FormPlacement, CentredInAnArea)
{
    // The top left is the area's corner plus half the leftover space, rounded down: (1280-560)/2 =
    // 360 and (1024-420)/2 = 302, while 561 by 421 gives 719/2 = 359 and 603/2 = 301. The third
    // area is x, y, width, height, so 680 and 318 are added to its corner. A frame larger than the
    // area keeps the area's corner.
    const struct {
        QSize frame;
        QRect area;
        QPoint topLeft;
    } cases[] = {
        {{560, 420}, {0, 0, 1280, 1024}, {360, 302}},
        {{561, 421}, {0, 0, 1280, 1024}, {359, 301}},
        {{560, 420}, {1280, 24, 1920, 1056}, {1280 + 680, 24 + 318}},
        {{2000, 1200}, {0, 0, 1280, 1024}, {0, 0}},     // larger than the area: its corner stays in
    };
    for (const auto& c : cases)
        EXPECT_EQ(centredTopLeft(c.frame, c.area), c.topLeft);
}
