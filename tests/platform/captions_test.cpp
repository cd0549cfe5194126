// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Every window and message box of both programs carries exactly its own caption as the X
// server receives it (what a window manager shows), not only as windowTitle() reads.
#include "tests/support/servicescope.h"
#include "Option/Option.h"
#include "ZedivIRT/ZedivIRT.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/window/pagesetupdialog.h"
#include "spreadsheet/window/printpreview.h"
#include "spreadsheet/window/sheetprint.h"
#include "spreadsheet/window/sheetwindow.h"
#include "tests/support/x11window.h"
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Readable failures: the text, not its bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
    }

    // Shows `window`, waits until it is on the screen and gives its title as the server holds it.
    static QString shownTitle(QWidget& window)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return QStringLiteral("(never exposed)");
        return qvtest::windowSystemTitle(&window);
    }

    // Runs `trigger`, which raises a real modal box; gives that box's title as the server holds
    // it and closes the box.
    static QString modalTitle(const std::function<void()>& trigger)
    {
        QString seen = QStringLiteral("(no modal box)");
        QTimer poll;
        poll.setInterval(20);
        const QDeadlineTimer deadline(20000);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed()) {
                seen = qvtest::windowSystemTitle(box);
                box->close();
            } else if (deadline.hasExpired()) {
                if (box)
                    box->close();
                poll.stop();
            }
        });
        poll.start();
        trigger();
        return seen;
    }

    QTemporaryDir m_dir;
    ServiceScope m_engine{TWebBrowser::setEngineDisabled, true};
    ServiceScope m_ini{platform::setSysIniPathForTesting, m_dir.filePath(QStringLiteral("sys.ini")).toStdString()};
};

TEST_F(CaptionsTest, MainProgramWindowsAndBoxes)
{
    TfrmZedivIRT w;
    EXPECT_EQ(shownTitle(w), QStringLiteral("Qelvo工资条制作V1.1"));
    {
        TfrmSysOption d(&w);
        EXPECT_EQ(shownTitle(d), QStringLiteral("表头选项"));
        // OK on a blank field: the dialog's own box.
        d.edtRowStart->clear();
        EXPECT_EQ(modalTitle([&] { d.btnOKClick(); }), QStringLiteral("提示信息"));
    }
    // The output button on a blank path: the main window's box.
    w.edtExcelPath->clear();
    EXPECT_EQ(modalTitle([&] { w.qvbtbtnExportClick(); }), QStringLiteral("信息提示"));
    // An error escaping a handler: the standard error report.
    EXPECT_EQ(modalTitle([] { platform::ErrorReport::show(QStringLiteral("坏了")); }),
              QStringLiteral("Qelvo工资条制作"));
}

TEST_F(CaptionsTest, SpreadsheetWindowAndItsDialogs)
{
    auto book = std::make_shared<ss::Workbook>();
    book->addSheet("Sheet1").setText(0, 0, "工号");
    sheetwindow::SheetWindow window;
    window.setUntitledWorkbook(book, QStringLiteral("工作簿1"));
    EXPECT_EQ(shownTitle(window), QStringLiteral("工作簿1 - Qelvo"));

    sheetwindow::PrintPreviewDialog preview(window);
    EXPECT_EQ(shownTitle(preview), QStringLiteral("打印预览 - 工作簿1"));
    preview.close();

    sheetwindow::PageSetupDialog setup(sheetwindow::PrintSettings{}, &window);
    EXPECT_EQ(shownTitle(setup), QStringLiteral("页面设置"));
}

} // namespace
