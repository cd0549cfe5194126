// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/windowservices.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace sheetwindow {

namespace {

struct Handlers {
    WindowServices::MessageHandler message;
    WindowServices::FileHandler saveFile;
    WindowServices::FileHandler openFile;
    WindowServices::PrintDialogHandler printDialog;
    WindowServices::DialogHandler dialog;
};

Handlers& handlers()
{
    static Handlers h;
    return h;
}

} // namespace

QMessageBox::StandardButton WindowServices::message(const Message& m)
{
    if (handlers().message)
        return handlers().message(m);
    QMessageBox box(m.icon, m.caption, m.text, m.buttons, m.owner);
    // Qt's own button texts are English without its translations; the window speaks Chinese.
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "确定"},      {QMessageBox::Cancel, "取消"},
        {QMessageBox::Save, "保存(&S)"}, {QMessageBox::Discard, "不保存(&N)"},
        {QMessageBox::Yes, "是(&Y)"},    {QMessageBox::No, "否(&N)"},
    };
    for (const auto& [button, text] : texts) {
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
    }
    if (m.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(m.defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString WindowServices::saveFileName(const FileRequest& r)
{
    if (handlers().saveFile)
        return handlers().saveFile(r);
    return QFileDialog::getSaveFileName(r.owner, r.caption, r.suggestedPath, r.filter);
}

QString WindowServices::openFileName(const FileRequest& r)
{
    if (handlers().openFile)
        return handlers().openFile(r);
    return QFileDialog::getOpenFileName(r.owner, r.caption, r.suggestedPath, r.filter);
}

bool WindowServices::printDialog(QPrinter& printer, QWidget* owner)
{
    if (handlers().printDialog)
        return handlers().printDialog(printer, owner);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

int WindowServices::exec(QDialog& dialog)
{
    if (handlers().dialog)
        return handlers().dialog(dialog);
    return dialog.exec();
}

void WindowServices::setMessageHandler(MessageHandler h) { handlers().message = std::move(h); }
void WindowServices::setSaveFileHandler(FileHandler h) { handlers().saveFile = std::move(h); }
void WindowServices::setOpenFileHandler(FileHandler h) { handlers().openFile = std::move(h); }
void WindowServices::setPrintDialogHandler(PrintDialogHandler h) { handlers().printDialog = std::move(h); }
void WindowServices::setDialogHandler(DialogHandler h) { handlers().dialog = std::move(h); }

} // namespace sheetwindow
