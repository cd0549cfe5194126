// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The payslip run from the main window, timed as a clerk waits for it: from OK in the header
// options dialog to the spreadsheet window having read the strips. The window is the real one,
// with its help pane showing a page from a loopback server, on whatever platform Qt is given
// (bench/run_gui.sh runs it under xvfb-run on X11, and offscreen for comparison); the strips go
// to the real qelvo-sheet through the real handover, and that window is ended afterwards.
//
//   qelvo-gui-run-bench SALARY.xlsx [FIRST_ROW LAST_ROW FIRST_COL LAST_COL]
//
// Prints one line of key=value figures:
//   total   seconds from OK to the window having read the handed-over strips
//   run     seconds from OK to the end of the last strip
//   show    seconds of the handover (writing the file, starting the window, its reading)
//   paints  repaints of the window while the strips were made (and the time they took), paint
//           events of the progress bar and of the progress line
//   latency the longest an event waited while the strips were made, in ms (what a click on
//           Close waits; reading the workbook before the first strip lets no events through)
#include "Option/Option.h"
#include "ZedivIRT/ZedivIRT.h"
#include "ZedivIRT/clipboardmirror.h"
#include "ZedivIRT/paintpacer.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/application.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/window/handover.h"
#include "widgets/progressbar.h"
#include "widgets/qvedit.h"
#include "widgets/qvlabel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <csignal>

#ifndef QELVO_SHEET_PROGRAM
#define QELVO_SHEET_PROGRAM ""
#endif

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The help page on loopback: one small page for every request.
class HelpServer : public QTcpServer {
public:
    HelpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    const QByteArray body("<html><head><meta charset=\"utf-8\"><title>help</title></head><body>"
                                          "<h1>工资条制作帮助</h1><p>打印时先预览。</p></body></html>");
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: qelvo-gui-run-bench SALARY.xlsx [FIRST_ROW LAST_ROW FIRST_COL LAST_COL]\n");
        return 2;
    }
    TWebBrowser::prepareProcess();
    platform::Application app(argc, argv);
    QTemporaryDir dir;
    // The handover folder goes here, where the bench can see the window take it.
    const QString handoverTemp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(handoverTemp);
    qputenv("TMPDIR", QFile::encodeName(handoverTemp));

    const QString ini = dir.filePath(QStringLiteral("sys.ini"));
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(QStringLiteral("[option]\r\nStartTitleRow=%1\r\nEndTitleRow=%2\r\nStartTitleCol=%3\r\nEndTitleCol=%4\r\n")
                    .arg(argc == 6 ? argv[2] : "2", argc == 6 ? argv[3] : "3", argc == 6 ? argv[4] : "A",
                         argc == 6 ? argv[5] : "T")
                    .toUtf8());
    }
    platform::setSysIniPathForTesting(ini.toStdString());
    QString failure;
    platform::MessageBoxService::setHandler([&failure](const platform::MessageRequest& r) {
        failure = r.text;
        return QMessageBox::Ok;
    });
    QElapsedTimer clock;
    platform::ModalService::setHandler([&clock](QDialog& d) {
        static_cast<TfrmSysOption&>(d).btnOKClick();
        clock.start(); // the clerk's OK
        return d.result();
    });
    double runSeconds = 0;
    qint64 sheetPid = 0;
    // Engine servers whose output goes to the real spreadsheet window, as in the program.
    const ss::ServerFactory servers = ss::engineServers([&](std::shared_ptr<ss::Workbook> book) {
        runSeconds = double(clock.nsecsElapsed()) / 1e9;
        sheetwindow::HandoverOptions options;
        options.program = QStringLiteral(QELVO_SHEET_PROGRAM);
        sheetPid = sheetwindow::showDetached(*book, options);
    });

    // As in the program: every copy of the run is offered on the desktop clipboard too.
    ClipboardMirror clipboardMirror;
    HelpServer help;
    setHelpServerForTesting(QStringLiteral("127.0.0.1:%1").arg(help.serverPort()));
    TfrmZedivIRT window(servers);
    window.resize(1280, 1024);
    window.show();
    // The clerk starts once the help page is there.
    if (window.wb1->view()) {
        QEventLoop wait;
        QObject::connect(window.wb1, &TWebBrowser::loadFinished, &wait, &QEventLoop::quit);
        QTimer::singleShot(30000, &wait, &QEventLoop::quit);
        wait.exec();
    }
    PaintCounter barPaints;
    PaintCounter linePaints;
    window.pb1->installEventFilter(&barPaints);
    window.lblProcess->installEventFilter(&linePaints);
    window.edtExcelPath->setText(QString::fromLocal8Bit(argv[1]));

    // How late a 10 ms timer fires while the run lets events through.
    QElapsedTimer tick;
    qint64 worstWait = 0;
    QTimer probe;
    probe.setInterval(10);
    bool wasMakingStrips = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Between two ticks that both fell while the strips were made (the design lets events
        // through after each strip, not while the workbook is read).
        const bool makingStrips = window.paintPacer()->active();
        if (makingStrips && wasMakingStrips)
            worstWait = std::max(worstWait, tick.elapsed() - 10);
        wasMakingStrips = makingStrips;
        tick.restart();
    });
    tick.start();
    probe.start();

    window.qvbtbtnExportClick();
    probe.stop();
    if (!sheetPid) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(failure));
        return 1;
    }
    // The window deletes the handed-over file, and its folder, once it has read it.
    QDir temp(handoverTemp);
    while (!temp.entryList({QStringLiteral("qelvo-handover-*")}, QDir::Dirs).isEmpty()) {
        if (::kill(pid_t(sheetPid), 0) != 0) {
            std::fprintf(stderr, "the spreadsheet window ended before it read the strips\n");
            return 1;
        }
        QThread::usleep(500);
    }
    const double total = double(clock.nsecsElapsed()) / 1e9;
    ::kill(pid_t(sheetPid), SIGTERM);
    std::printf("total=%.3f run=%.3f show=%.3f window_paints=%d paint_s=%.3f bar_paints=%d line_paints=%d "
                "latency_ms=%lld\n",
                total, runSeconds, total - runSeconds, window.paintPacer()->paints(),
                double(window.paintPacer()->paintNanoseconds()) / 1e9, barPaints.count, linePaints.count,
                static_cast<long long>(worstWait));
    return 0;
}
