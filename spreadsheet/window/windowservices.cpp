// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/windowservices.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

namespace sheetwindow {

namespace {

// One slot per chooser. An empty std::function means the real Qt dialog is shown.
struct Handlers {
    WindowServices::FileHandler saveFile;
    WindowServices::FileHandler openFile;
    WindowServices::PrintDialogHandler printDialog;
};

// A function-local static shared by every window, so a handler set here applies to all callers
// until it is replaced.
Handlers& handlers()
{
    static Handlers h;
    return h;
}

} // namespace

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
    // Page ranges are enabled so that SheetWindow::print can read a user-chosen range from
    // printRange.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

WindowServices::FileHandler WindowServices::setSaveFileHandler(FileHandler h)
{
    // Returns the previous handler so a test scope can put it back afterwards.
    return std::exchange(handlers().saveFile, std::move(h));
}

WindowServices::FileHandler WindowServices::setOpenFileHandler(FileHandler h)
{
    return std::exchange(handlers().openFile, std::move(h));
}

WindowServices::PrintDialogHandler WindowServices::setPrintDialogHandler(PrintDialogHandler h)
{
    return std::exchange(handlers().printDialog, std::move(h));
}

} // namespace sheetwindow
