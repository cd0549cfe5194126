// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/qvopendialog.h"
#include "tests/filechooser/fakeopensaveform.h"

#include <memory>

// The open dialog with the test's form in place of the real one.
class TestOpenDialog : public TQvOpenDialog {
public:
    using TQvOpenDialog::TQvOpenDialog;
    int created = 0;
    // The form of the use that runs; it is destroyed when Execute returns.
    FakeOpenSaveForm* lastForm = nullptr;

protected:
    std::unique_ptr<OpenSaveFormInterface> CreateForm() override
    {
        ++created;
        auto form = std::make_unique<FakeOpenSaveForm>();
        lastForm = form.get();
        return form;
    }
};
