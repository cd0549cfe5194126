// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/qvfiledialog.h"

// The file chooser set up for opening: the open dialog's default options (kDefaultOpenOptions)
// and, at every use, the caption "Open" (unless a title is set) and the button caption "&Open".
class TQvCustomOpenDialog : public TQvFileDialog {
    Q_OBJECT
public:
    explicit TQvCustomOpenDialog(QObject* owner = nullptr);

protected:
    void PrepareForm(OpenSaveFormInterface& form) override;
};
