// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/ZedivIRT.h"
#include "ZedivIRT/clipboardmirror.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/application.h"
#include "platform/errorreport.h"
#include "spreadsheet/automation/excel.h"
#include "spreadsheet/window/handover.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    TWebBrowser::prepareProcess();
    platform::Application app(argc, argv);
    ClipboardMirror clipboardMirror;
    // A run's output is shown in the spreadsheet window, a process of its own that stays with
    // the clerk after this program ends. Handing a large workbook over takes a few seconds.
    ss::setShowHook([](std::shared_ptr<ss::Workbook> book) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        sheetwindow::showDetached(*book);
    });
    TfrmZedivIRT window;
    window.showAsDesigned();
    app.exec();
    return 0;
}
