// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT.h"
#include "clipboardmirror.h"
#include "errorreport.h"
#include "webbrowser.h"

int main(int argc, char** argv)
{
    TWebBrowser::prepareProcess();
    platform::Application app(argc, argv);
    ClipboardMirror clipboardMirror;
    TfrmZedivIRT window;
    window.showAsDesigned();
    app.exec();
    return 0;
}
