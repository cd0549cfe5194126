// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/desktoplauncher.h"

#include "platform/fileclipboard.h"

#include <utility>
#include <QDesktopServices>
#include <QUrl>

// GIO names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace platform {

namespace {

// A function-local static, so the handler exists from its first use. An empty handler means the
// desktop's own launch path is used.
DesktopLauncher::Handler& launcherHandler()
{
    static DesktopLauncher::Handler h;
    return h;
}

} // namespace

bool DesktopLauncher::open(const QByteArray& path)
{
    if (launcherHandler())
        return launcherHandler()(path);
    // A path that already holds ":///" is taken as a URI and passed unchanged; anything else is
    // made into a file URI first.
    const QByteArray uri = path.contains(":///") ? path : fileUriOf(path);
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error))
        return true;
    // The GIO error is discarded, and the toolkit's URL opener gets the same URI as the fallback.
    g_clear_error(&error);
    return QDesktopServices::openUrl(QUrl::fromEncoded(uri));
}

DesktopLauncher::Handler DesktopLauncher::setHandler(Handler handler)
{
    // Swaps in the new handler and hands back the previous one, so a test can put it back.
    return std::exchange(launcherHandler(), std::move(handler));
}

} // namespace platform
