// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/messagebox.h"
#include "tests/filechooser/fakeopensaveform.h"

#include <functional>

// Works every modal form of the test: the form counts as shown while `script` runs, and the
// form's result is what the script sets with done() (Rejected, Cancel, unless it does).
// Puts back the real modal loop on every way out.
class ModalScript {
public:
    using Script = std::function<void(FakeOpenSaveForm&)>;

    ModalScript()
    {
        platform::ModalService::setHandler([this](QDialog& dialog) {
            auto& form = dynamic_cast<FakeOpenSaveForm&>(dialog);
            ++shown;
            form.setResult(QDialog::Rejected);
            form.running = true;
            struct Stop {
                FakeOpenSaveForm& f;
                ~Stop() { f.running = false; }
            } stop{form};
            if (script)
                script(form);
            return form.result();
        });
    }
    ~ModalScript() { platform::ModalService::setHandler({}); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    Script script;
    int shown = 0;
};
