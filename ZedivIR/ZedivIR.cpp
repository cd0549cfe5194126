// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIR/commandline.h"
#include "ZedivIRT/ZedivIRT.h"
#include "ZedivIRT/desktopservers.h"
#include "ZedivIRT/clipboardmirror.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/application.h"
#include "platform/errorreport.h"

#include <QDir>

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
    // The run's output goes to a spreadsheet window of its own process.
    TfrmZedivIRT window(desktopServers());
    // "qelvo FILE" (the file manager's "Open with"): as if FILE were typed into the path edit
    // and the output button pressed once the window is on the screen.
    if (!commandLine.file.isEmpty())
        window.startWith(commandLine.file);
    window.showAsDesigned();
    app.exec();
    return 0;
}
