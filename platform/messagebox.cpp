// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QDialog>

#include <utility>

namespace platform {

namespace {
// A function-local static is created on first use. Empty means real boxes are shown.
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
    // An installed handler answers in place of any box, so no widget is created.
    if (const auto& handler = messageHandler())
        return handler(request);
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.owner);
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "确定"},      {QMessageBox::Cancel, "取消"},
        {QMessageBox::Save, "保存(&S)"}, {QMessageBox::Discard, "不保存(&N)"},
        {QMessageBox::Yes, "是(&Y)"},    {QMessageBox::No, "否(&N)"},
    };
    // Only buttons present in the box are renamed, because button() returns null for the others.
    for (const auto& [button, text] : texts) {
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
    }
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    // With standard buttons, exec() returns the pressed button's StandardButton value.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxService::information(QWidget* owner, const QString& text, const QString& caption)
{
    show({owner, text, caption, QMessageBox::Information, QMessageBox::Ok});
}

QMessageBox::StandardButton MessageBoxService::askToSave(QWidget* owner, const QString& text, const QString& caption)
{
    const QMessageBox::StandardButton answer =
        show({owner, text, caption, QMessageBox::Warning, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
              QMessageBox::Save});
    // Any other answer, such as closing the box or pressing Escape, is reported as Cancel.
    return answer == QMessageBox::Save || answer == QMessageBox::Discard ? answer : QMessageBox::Cancel;
}

MessageBoxService::Handler MessageBoxService::setHandler(Handler handler)
{
    // The old handler is returned so that a test can put it back.
    return std::exchange(messageHandler(), std::move(handler));
}

int ModalService::exec(QDialog& dialog)
{
    if (const auto& handler = modalHandler())
        return handler(dialog);
    return dialog.exec();
}

ModalService::Handler ModalService::setHandler(Handler handler)
{
    return std::exchange(modalHandler(), std::move(handler));
}

} // namespace platform
