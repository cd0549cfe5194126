// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// One request for a modal message box, as the program raises it.
struct MessageRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button Enter presses; none: the box's own choice.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Every message box of the programs goes through here: modal, owned by the window that raises
// it, with Chinese button texts (Qt's own are English without its translations). Tests install
// a handler that records the request and answers it instead of a person. UI thread only.
class MessageBoxService {
public:
    using Handler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

    static QMessageBox::StandardButton show(const MessageRequest& request);
    // The common case: an information icon and an OK button.
    static void information(QWidget* owner, const QString& text, const QString& caption);
    // Unsaved changes: a warning with Save, Don't Save and Cancel, Save the default. Returns
    // QMessageBox::Save, Discard or Cancel (closing the box is Cancel).
    static QMessageBox::StandardButton askToSave(QWidget* owner, const QString& text, const QString& caption);

    // Replaces the real boxes; an empty handler restores them. Returns the handler it replaces.
    static Handler setHandler(Handler handler);
};

// Every modal form of the programs is shown through here. Tests install a handler that works
// the dialog (fills fields, clicks buttons) and ends it instead of a person.
class ModalService {
public:
    using Handler = std::function<int(QDialog&)>;

    static int exec(QDialog& dialog);
    // An empty handler restores the real loop. Returns the handler it replaces.
    static Handler setHandler(Handler handler);
};

} // namespace platform
