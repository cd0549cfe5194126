// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/clipboardmirror.h"

#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/model/workbook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two copies in a row; only the second range, A1:C2, may end up on the desktop clipboard.
TEST(ClipboardMirror, TheNewestCopyReachesTheDesktopClipboardAsTextAndHtml)
{
    auto book = std::make_shared<ss::Workbook>();
    ss::Sheet& sheet = book->addSheet("工资表");
    sheet.setText(0, 0, "姓名");
    sheet.setText(0, 2, "a<b");
    sheet.setNumber(1, 0, 1234.5);
    ss::CellStyle date;
    date.numberFormat = "yyyy-mm-dd";
    sheet.setNumber(1, 1, 46366, book->styles().intern(date));
    sheet.setBoolean(1, 2, true);

    // The mirror exists before the workbook is opened and before either copy is made.
    ClipboardMirror mirror;
    ss::EngineApplication app;
    app.openWorkbook(book);
    app.Range("A1:C1")->Copy(); // replaced at once by the next copy
    app.Range("A1:C2")->Copy();

    QClipboard* clipboard = QGuiApplication::clipboard();
    // Columns are separated by tabs, and every row ends in a newline, the last one too. The empty
    // B1 is an empty field, the number with the date style is shown as its formatted text, and the
    // boolean is shown as TRUE.
    const QString expected = QStringLiteral("姓名\t\ta<b\n1234.5\t2026-12-10\tTRUE\n");
    // The desktop clipboard may change later than Copy() returns, so the text is polled for up to
    // 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text() == expected; }, 5000));
    EXPECT_EQ(clipboard->text().toStdString(), expected.toStdString());
    const QString html = clipboard->mimeData()->html();
    // The HTML form escapes markup characters in cell text: "a<b" becomes "a&lt;b".
    EXPECT_TRUE(html.contains(QStringLiteral("<td>a&lt;b</td>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<td>2026-12-10</td>")));
}

} // namespace
