// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace sheetwindow {

// Where a file chooser opens and what it offers.
struct FileRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString suggestedPath;
    QString filter;
};

// The spreadsheet window's choosers: the file choosers and the print dialog. Tests install
// handlers that record the request and answer it instead of a person; an empty handler
// restores the real dialog. Message boxes and the window's own dialogs go through
// platform::MessageBoxService and platform::ModalService like every other window's. UI thread
// only.
class WindowServices {
public:
    using FileHandler = std::function<QString(const FileRequest&)>; // empty: cancelled
    using PrintDialogHandler = std::function<bool(QPrinter&, QWidget*)>;

    static QString saveFileName(const FileRequest& request);
    static QString openFileName(const FileRequest& request);
    // Lets the user choose a printer and a page range; false when cancelled.
    static bool printDialog(QPrinter& printer, QWidget* owner);

    // Each returns the handler it replaces.
    static FileHandler setSaveFileHandler(FileHandler handler);
    static FileHandler setOpenFileHandler(FileHandler handler);
    static PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);
};

} // namespace sheetwindow
