// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/propertiesservice.h"

#include "platform/propertieswindow.h"

#include <utility>

namespace platform {

namespace {

PropertiesService::Handler& propertiesHandler()
{
    // A function-local static, so the handler starts empty and lasts for the whole process.
    static PropertiesService::Handler h;
    return h;
}

} // namespace

void PropertiesService::show(QWidget* owner, const QByteArray& path)
{
    if (propertiesHandler()) {
        // A non-empty handler replaces the window entirely.
        propertiesHandler()(owner, path);
        return;
    }
    auto* w = new PropertiesWindow(path, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

PropertiesService::Handler PropertiesService::setHandler(Handler handler)
{
    // Stores the new handler and hands back the old one, so a test can put it back.
    return std::exchange(propertiesHandler(), std::move(handler));
}

} // namespace platform
