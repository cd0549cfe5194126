// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/qvcustomopendialog.h"

// The open dialog a form owns and calls when it needs a file name: TQvCustomOpenDialog with
// every setting public and no behaviour of its own.
class TQvOpenDialog : public TQvCustomOpenDialog {
    Q_OBJECT
public:
    explicit TQvOpenDialog(QObject* owner = nullptr)
        : TQvCustomOpenDialog(owner)
    {
    }
};
