// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;

namespace platform {

// The small properties window of the verb menu: name, type, location, size, modified and
// permissions of one file or folder, read once when it is made. A folder's size is its own
// entry's, not a sum (summing a tree could take long on a big or slow volume).
class PropertiesWindow : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesWindow(const QByteArray& path, QWidget* parent = nullptr);

    // The shown value of a field: "name", "type", "location", "size", "modified", "permissions".
    QString fieldText(const QString& field) const;
};

} // namespace platform
