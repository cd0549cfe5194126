// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT.h"
#include "errorreport.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    TfrmZedivIRT window;
    window.showAsDesigned();
    app.exec();
    return 0;
}
