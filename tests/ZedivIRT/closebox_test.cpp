// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The header dialog's close box, through a real window manager on a real X server: with a
// sys.ini that cannot be written, the dialog says so, and its close box ends the output
// without a run. Needs xvfb-run and openbox; skips without them.
#include "ZedivIRT/ZedivIRT.h"

#include "Option/Option.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/application.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "spreadsheet/automation/engineapplication.h"
#include "tests/support/servicescope.h"
#include "tests/support/x11window.h"
#include "widgets/qvbitbtn.h"
#include "widgets/qvedit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Whether a window manager has announced itself on the root window.
bool managed(xcb_connection_t* c)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), qvtest::internAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool there = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return there;
}

// What a close box does: asks the window manager to close the window.
void pressCloseBox(xcb_connection_t* c, WId window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = qvtest::internAtom(c, "_NET_CLOSE_WINDOW");
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // asked by the user's own tool
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

TEST(HeaderDialogCloseBox, ASysIniThatCannotBeWrittenEndsTheOutputWithoutARun)
{
    xcb_connection_t* c = connection();
    if (!c)
        GTEST_SKIP() << "needs an X server (xvfb-run)";
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        GTEST_SKIP() << "needs the openbox window manager";
    QProcess wm;
    wm.start(openbox, {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(wm.waitForStarted());
    struct StopWm {
        QProcess& p;
        ~StopWm()
        {
            p.terminate();
            p.waitForFinished(10000);
        }
    } stopWm{wm};
    const QDeadlineTimer wmDeadline(30000);
    while (!managed(c) && !wmDeadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(managed(c)) << "the window manager did not start";

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("工资.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_TEST_DATA "/payroll/input.xlsx"), input));
    // A folder where sys.ini should be: every write is refused, root's too.
    const QString ini = dir.filePath(QStringLiteral("sys.ini"));
    ASSERT_TRUE(QDir().mkdir(ini));
    const ServiceScope iniScope{platform::setSysIniPathForTesting, ini.toStdString()};
    QStringList boxes;
    const ServiceScope boxScope{platform::MessageBoxService::setHandler, [&](const platform::MessageRequest& r) {
                                    boxes << r.text;
                                    return QMessageBox::Ok;
                                }};

    std::vector<std::shared_ptr<ss::Workbook>> shown;
    TfrmZedivIRT w(ss::engineServers([&](std::shared_ptr<ss::Workbook> book) { shown.push_back(book); }));
    w.resize(800, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.edtExcelPath->setText(input);

    // Once the dialog is up and mapped, its close box is pressed; a dialog that does not close
    // is ended after a while, and the test fails.
    bool pressed = false;
    bool forced = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TfrmSysOption*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!pressed) {
            pressed = true;
            pressCloseBox(c, dialog->winId());
        }
    });
    poll.start();
    QTimer::singleShot(30000, [&] {
        if (auto* dialog = qobject_cast<TfrmSysOption*>(QApplication::activeModalWidget())) {
            forced = true;
            dialog->reject();
        }
    });
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
    poll.stop();

    EXPECT_TRUE(pressed);
    EXPECT_FALSE(forced) << "the close box did not close the dialog";
    EXPECT_EQ(boxes, QStringList{QStringLiteral("无法写入设置文件“%1”：这是一个文件夹").arg(ini)});
    EXPECT_TRUE(shown.empty()) << "no run after the close box";
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    TWebBrowser::prepareProcess();
    platform::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
