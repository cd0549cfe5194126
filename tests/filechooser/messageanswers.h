// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/messagebox.h"

#include <deque>
#include <vector>

// Answers every message box of the test instead of a person and records what was asked; put
// back the real boxes on every way out. `answers` are used in turn; when they run out, the
// first button offered of Yes and OK is pressed.
class MessageAnswers {
public:
    MessageAnswers()
    {
        platform::MessageBoxService::setHandler([this](const platform::MessageRequest& r) {
            asked.push_back(r);
            if (!answers.empty()) {
                const auto a = answers.front();
                answers.pop_front();
                return a;
            }
            return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~MessageAnswers() { platform::MessageBoxService::setHandler({}); }
    MessageAnswers(const MessageAnswers&) = delete;
    MessageAnswers& operator=(const MessageAnswers&) = delete;

    std::vector<platform::MessageRequest> asked;
    std::deque<QMessageBox::StandardButton> answers;
};
