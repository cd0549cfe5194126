// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/desktopservers.h"

#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/window/handover.h"

#include <QCursor>
#include <QGuiApplication>

ss::ServerFactory desktopServers()
{
    return ss::engineServers([](std::shared_ptr<ss::Workbook> book) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even when showDetached throws, so the wait cursor lasts
        // only as long as the handover.
        struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        sheetwindow::showDetached(*book);
    });
}
