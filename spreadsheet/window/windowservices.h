// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace sheetwindow {

// One question or notice of the window.
struct Message {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Where a file chooser opens and what it offers.
struct FileRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString suggestedPath;
    QString filter;
};

// Every modal question of the spreadsheet window goes through here: message boxes (with
// Chinese button texts), file choosers, the print dialog and the window's own dialogs. Tests
// install handlers that record the request and answer it instead of a person; an empty
// handler restores the real dialog. UI thread only.
class WindowServices {
public:
    using MessageHandler = std::function<QMessageBox::StandardButton(const Message&)>;
    using FileHandler = std::function<QString(const FileRequest&)>; // empty: cancelled
    using PrintDialogHandler = std::function<bool(QPrinter&, QWidget*)>;
    using DialogHandler = std::function<int(QDialog&)>;

    static QMessageBox::StandardButton message(const Message& message);
    static QString saveFileName(const FileRequest& request);
    static QString openFileName(const FileRequest& request);
    // Lets the user choose a printer and a page range; false when cancelled.
    static bool printDialog(QPrinter& printer, QWidget* owner);
    // Shows one of the window's own dialogs modally; returns its result.
    static int exec(QDialog& dialog);

    static void setMessageHandler(MessageHandler handler);
    static void setSaveFileHandler(FileHandler handler);
    static void setOpenFileHandler(FileHandler handler);
    static void setPrintDialogHandler(PrintDialogHandler handler);
    static void setDialogHandler(DialogHandler handler);
};

} // namespace sheetwindow
