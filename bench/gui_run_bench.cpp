// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The payslip run from the main window, timed: the window on the offscreen platform, the header
// options confirmed as they stand, the output captured instead of shown.
//
//   qelvo-gui-run-bench SALARY.xlsx [FIRST_ROW LAST_ROW FIRST_COL LAST_COL]
//
// Prints the run's seconds and how often the progress bar was painted meanwhile.
#include "Option/Option.h"
#include "ZedivIRT/ZedivIRT.h"
#include "platform/application.h"
#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "spreadsheet/automation/excel.h"
#include "widgets/qvedit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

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
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: qelvo-gui-run-bench SALARY.xlsx [FIRST_ROW LAST_ROW FIRST_COL LAST_COL]\n");
        return 2;
    }
    platform::Application app(argc, argv);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("sys.ini"));
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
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
    platform::ModalService::setHandler([](QDialog& d) {
        static_cast<TfrmSysOption&>(d).btnOKClick();
        return d.result();
    });
    std::shared_ptr<ss::Workbook> shown;
    ss::setShowHook([&shown](std::shared_ptr<ss::Workbook> book) { shown = std::move(book); });

    TfrmZedivIRT window;
    window.show();
    PaintCounter paints;
    window.pb1->installEventFilter(&paints);
    window.edtExcelPath->setText(QString::fromLocal8Bit(argv[1]));

    QElapsedTimer timer;
    timer.start();
    window.qvbtbtnExportClick();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!shown) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(failure));
        return 1;
    }
    std::printf("run %.3f s, progress bar painted %d times\n", seconds, paints.count);
    return 0;
}
