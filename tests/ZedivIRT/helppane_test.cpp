// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The help pane with the real browser engine. Needs an X server (the test command runs ctest
// under xvfb-run); without one every test here is skipped.
#include "ZedivIRT/ZedivIRT.h"

#include "ZedivIRT/webbrowser.h"
#include "platform/application.h"
#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "tests/support/dragdrop.h"
#include "tests/support/servicescope.h"
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A one-page HTTP server on loopback that records the requested targets.
class HelpServer : public QTcpServer {
public:
    // Listening on port 0 lets the system pick a free loopback port; authority() reports it
    // afterwards.
    HelpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The loop drains every pending connection, since one newConnection signal can stand
            // for several.
            while (QTcpSocket* s = nextPendingConnection()) {
                // Each readyRead treats the bytes read so far as the whole request. The target is
                // the second space-separated word, so "GET /duv.htm?f=duv HTTP/1.1" gives
                // "/duv.htm?f=duv". A request with fewer than two words records an empty target.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QList<QByteArray> words = request.split(' ');
                    const QByteArray target = words.size() > 1 ? words[1] : QByteArray();
                    // Every target is recorded, including ones the browser asks for by itself,
                    // such as an icon.
                    requests << target;
                    // Only the exact help target gets the page; any other target gets "not here"
                    // with a 404 status line.
                    const QByteArray body = target == "/duv.htm?f=duv"
                        ? QByteArray("<html><head><meta charset=\"utf-8\"><title>Qelvo help</title></head>"
                                     "<body><h1>工资条制作帮助</h1></body></html>")
                        : QByteArray("not here");
                    // An HTTP/1.0 answer with Content-Length, followed by closing the connection,
                    // lets the browser know the body is complete.
                    s->write((target == "/duv.htm?f=duv" ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n")
                             + QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    // The host:port form that setHelpServerForTesting takes.
    QString authority() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }
    QList<QByteArray> requests;
};

// A server on loopback that takes connections and never answers.
class SilentServer : public QTcpServer {
public:
    // Accepts connections but never reads or writes, so a client sees a connected host that does
    // not answer.
    SilentServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Sockets are parented to the server, so they stay open and unanswered until the
            // server is destroyed.
            while (QTcpSocket* s = nextPendingConnection()) {
                ++connections;
                s->setParent(this);
            }
        });
    }
    int connections = 0;
};

// The result of a script run in the page, waited for with a bound.
QVariant runScript(QWebEnginePage* page, const QString& script)
{
    // The result is shared with the callback, because the callback may run after this function has
    // given up and returned. The optional tells "no answer yet" apart from an answer that is
    // itself an invalid QVariant.
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant& v) { *result = v; });
    const QDeadlineTimer deadline(10000);
    while (!*result && !deadline.hasExpired())
        QTest::qWait(10);
    // On timeout the caller gets an invalid QVariant, which converts to an empty string or 0.
    return result->value_or(QVariant());
}

// Waits, with a bound, until the pane shows the built-in guide fully loaded.
bool waitForGuide(TWebBrowser* pane)
{
    // Waits up to 60 seconds, since the fallback is only shown after the online load has failed.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // All three must hold at once: the pane reports offline help, the title is the guide's own
        // title, and the page has finished loading.
        if (pane->showsOfflineHelp() && pane->view()->title() == QStringLiteral("Qelvo工资条制作 使用说明")
            && runScript(pane->view()->page(), QStringLiteral("document.readyState")).toString()
                == QLatin1String("complete"))
            return true;
        QTest::qWait(20);
    }
    return false;
}

class HelpPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Under the offscreen platform that main() picks without a DISPLAY, every test of this
        // fixture is skipped.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
    }

    QTemporaryDir m_dir;
    std::vector<platform::MessageRequest> m_boxes;
    // Members are initialised in declaration order, so m_dir exists before its path is used here.
    ServiceScope m_ini{platform::setSysIniPathForTesting, m_dir.filePath(QStringLiteral("sys.ini")).toStdString()};
    // Every message box is recorded and answered with Ok, so no dialog blocks the test and the
    // tests can assert on what was reported.
    ServiceScope m_boxScope{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& r) {
                                m_boxes.push_back(r);
                                return QMessageBox::Ok;
                            }};
};

TEST_F(HelpPaneTest, MainWindowShowsTheHelpPageFromItsServer)
{
    HelpServer server;
    ASSERT_TRUE(server.isListening());
    // Points the help pane at the loopback server instead of the real help host.
    const ServiceScope help{setHelpServerForTesting, server.authority()};

    TfrmZedivIRT w;
    // A null view means the browser engine could not start on this display.
    ASSERT_NE(w.wb1->view(), nullptr) << "the browser engine runs on this display";
    // The spy is attached before show(), so the first load, which starts when the window is shown,
    // is not missed.
    QSignalSpy loaded(w.wb1, &TWebBrowser::loadFinished);
    w.show();
    ASSERT_TRUE(loaded.wait(60000));
    // The first argument of the first loadFinished emission is the load's success flag.
    EXPECT_TRUE(loaded.first().first().toBool());
    // The first request must be the help page; later ones, such as an icon, are not checked.
    EXPECT_EQ(server.requests.first(), QByteArray("/duv.htm?f=duv"));
    EXPECT_EQ(w.wb1->view()->title(), QStringLiteral("Qelvo help"));
    EXPECT_FALSE(w.wb1->showsFallback());
    EXPECT_TRUE(m_boxes.empty()) << "nothing reported";
}

TEST_F(HelpPaneTest, AClosedPortShowsTheBuiltInGuideWithALinkThatTriesAgain)
{
    // A port that was just free: nothing listens there any more.
    quint16 port;
    {
        // The probe listens on a free port and is destroyed when the block ends. The port is then
        // closed, and connecting to it is refused at once.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const ServiceScope help{setHelpServerForTesting, QStringLiteral("127.0.0.1:%1").arg(port)};

    TfrmZedivIRT w;
    QSignalSpy loaded(w.wb1, &TWebBrowser::loadFinished);
    w.show();
    ASSERT_TRUE(loaded.wait(60000));
    // The online load reports failure before the built-in guide replaces it.
    EXPECT_FALSE(loaded.first().first().toBool());
    ASSERT_TRUE(waitForGuide(w.wb1));
    // A failed help load does not count as a program error, so no message box appears.
    EXPECT_TRUE(m_boxes.empty()) << "a page that cannot load is not the program's error";

    QWebEnginePage* page = w.wb1->view()->page();
    EXPECT_TRUE(runScript(page, QStringLiteral("document.querySelector('.notice').textContent"))
                    .toString()
                    .contains(QStringLiteral("无法连接联机帮助")));
    // The retry link points at the same URL the pane loads online.
    EXPECT_EQ(runScript(page, QStringLiteral("document.getElementById('retry').href")).toString(),
              helpPageUrl().toString());
    // A natural width above zero means the image was found and decoded from the resources, not
    // from the network.
    EXPECT_GT(runScript(page, QStringLiteral("document.querySelector('img').naturalWidth")).toInt(), 0)
        << "the picture of the header comes from the resources";

    // The window works: the blank-path message still comes.
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
    // The export button still reacts while the guide is shown: one blank-path message.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("请先选择Excel文件！"));

    // The help host is back; the link loads the online page.
    HelpServer server;
    // The server's own ephemeral listener is closed, so it can listen again on the old port that
    // the pane's URL names.
    server.close();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    // Earlier loadFinished emissions are dropped before the retry.
    loaded.clear();
    // The link is clicked from script, the same as a user click inside the page.
    runScript(page, QStringLiteral("document.getElementById('retry').click()"));
    const QDeadlineTimer deadline(60000);
    while (w.wb1->view()->title() != QStringLiteral("Qelvo help") && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_EQ(w.wb1->view()->title(), QStringLiteral("Qelvo help"));
    EXPECT_FALSE(w.wb1->showsOfflineHelp());
    // The page once (the browser may ask for its icon as well).
    ASSERT_FALSE(server.requests.isEmpty());
    EXPECT_EQ(server.requests.first(), QByteArray("/duv.htm?f=duv"));
    // Exactly one page request: clicking retry loads the online page once, and no automatic retry
    // adds another.
    EXPECT_EQ(server.requests.count("/duv.htm?f=duv"), 1);
}

TEST_F(HelpPaneTest, AHostThatDoesNotAnswerGetsTheGuideWithoutARetry)
{
    SilentServer server;
    ASSERT_TRUE(server.isListening());
    const ServiceScope help{setHelpServerForTesting, QStringLiteral("127.0.0.1:%1").arg(server.serverPort())};
    // A short answer timeout makes the pane give up on the silent host and show the guide.
    const ServiceScope answer{TWebBrowser::setAnswerTimeout, 1500};

    TfrmZedivIRT w;
    w.show();
    ASSERT_TRUE(waitForGuide(w.wb1));
    // One connection only: after the host fails to answer, the pane shows the guide and does not
    // connect again by itself.
    EXPECT_EQ(server.connections, 1) << "the online page is the one automatic load";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(HelpPaneTest, AFileDroppedOnThePageIsTheWorkbookDrop)
{
    HelpServer server;
    ASSERT_TRUE(server.isListening());
    const ServiceScope help{setHelpServerForTesting, server.authority()};
    int dialogs = 0;
    // Each modal dialog is counted and rejected at once, so a run that starts is visible here
    // without blocking the test.
    const ServiceScope modals{platform::ModalService::setHandler, [&dialogs](QDialog&) {
                                  ++dialogs;
                                  return int(QDialog::Rejected);
                              }};

    TfrmZedivIRT w;
    ASSERT_NE(w.wb1->view(), nullptr);
    QSignalSpy loaded(w.wb1, &TWebBrowser::loadFinished);
    w.show();
    ASSERT_TRUE(loaded.wait(60000));

    const QString path = QStringLiteral("/tmp/十二月/工资.xls");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The data carries both a URL list and the same URL as text, the form most file managers send.
    data.setText(QUrl::fromLocalFile(path).toString());
    // The pane's centre in window coordinates, where the drop is delivered.
    const QPoint pos = w.wb1->mapTo(&w, w.wb1->rect().center());
    // Ensures that the drop lands on the browser engine's own child widget and not on a
    // neighbouring control.
    ASSERT_TRUE(w.wb1->view()->isAncestorOf(w.childAt(pos))) << "the browser's own widget is under the point";
    EXPECT_TRUE(qvtest::dragAndDrop(w.windowHandle(), pos, &data));
    EXPECT_EQ(dialogs, 1) << "the run started";
    EXPECT_EQ(w.edtExcelPath->text(), path);
    // The page path is unchanged, so the browser did not navigate to the dropped file.
    EXPECT_EQ(w.wb1->view()->url().path(), QStringLiteral("/duv.htm")) << "the page stays";
}

} // namespace

int main(int argc, char** argv)
{
    // The browser needs a display server; without one the tests skip instead of aborting.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Runs before platform::Application is constructed, in this order.
    TWebBrowser::prepareProcess();
    platform::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
