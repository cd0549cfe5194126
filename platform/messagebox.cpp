// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/messagebox.h"

#include <QDialog>

namespace platform {

namespace {
MessageBoxService::Handler& messageHandler()
{
    static MessageBoxService::Handler handler;
    return handler;
}

ModalService::Handler& modalHandler()
{
    static ModalService::Handler handler;
    return handler;
}
} // namespace

QMessageBox::StandardButton MessageBoxService::show(const MessageRequest& request)
{
    if (const auto& handler = messageHandler())
        return handler(request);
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.owner);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxService::information(QWidget* owner, const QString& text, const QString& caption)
{
    show({owner, text, caption, QMessageBox::Information, QMessageBox::Ok});
}

void MessageBoxService::setHandler(Handler handler)
{
    messageHandler() = std::move(handler);
}

int ModalService::exec(QDialog& dialog)
{
    if (const auto& handler = modalHandler())
        return handler(dialog);
    return dialog.exec();
}

void ModalService::setHandler(Handler handler)
{
    modalHandler() = std::move(handler);
}

} // namespace platform
