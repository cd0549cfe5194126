// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/errorreport.h"

#include "platform/messagebox.h"

#include <QApplication>

namespace platform {

void ErrorReport::show(const std::exception& error)
{
    show(QString::fromUtf8(error.what()));
}

void ErrorReport::show(const QString& text)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // The program's title, as the standard error report has always been captioned.
    MessageBoxService::show({owner, text, QStringLiteral("Qelvo工资条制作"), QMessageBox::Critical,
                             QMessageBox::Ok});
}

} // namespace platform
