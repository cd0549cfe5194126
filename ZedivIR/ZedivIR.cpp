// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIR/commandline.h"
#include "ZedivIRT/ZedivIRT.h"
#include "ZedivIRT/clipboardmirror.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/application.h"
#include "platform/errorreport.h"
#include "spreadsheet/automation/excel.h"
#include "spreadsheet/window/handover.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // --help and --version answer before anything needs a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments, QDir::currentPath());
    if (commandLine.action != CommandLine::Action::Run) {
        std::FILE* out = commandLine.action == CommandLine::Action::Error ? stderr : stdout;
        std::fputs(commandLine.text.toLocal8Bit().constData(), out);
        return commandLine.exitCode();
    }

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
    // "qelvo FILE" (the file manager's "Open with"): as if FILE were typed into the path edit
    // and the output button pressed once the window is on the screen.
    if (!commandLine.file.isEmpty())
        window.startWith(commandLine.file);
    window.showAsDesigned();
    app.exec();
    return 0;
}
