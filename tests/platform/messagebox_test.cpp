// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The real message boxes, answered by a timer that reads the box the way a user sees it.
#include "platform/messagebox.h"
#include "tests/support/servicescope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the next box shows (button texts sorted, the default button's text, the text), read
// once it is open; then `answer` is clicked.
struct Seen {
    // Sorted, so the comparison does not depend on how the style lays the buttons out.
    QStringList buttons;
    // Left empty when the box has no default button.
    QString defaultButton;
    QString text;
};

// Must be called just before the call that opens the box: the zero-delay timer fires only once an
// event loop runs, which is the box's own modal loop. `seen` is captured by reference and must
// outlive that call. If no box is open, the assertion returns early and nothing is clicked.
void answerNextBox(Seen& seen, QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        if (QPushButton* d = box->defaultButton())
            seen.defaultButton = d->text();
        seen.text = box->text();
        // The box must offer `answer`, or there is no button to click.
        box->button(answer)->click();
    });
}

TEST(MessageBoxService, AskToSaveIsOneMoreKindOfBoxWithChineseButtons)
{
    const struct {
        QMessageBox::StandardButton click;
        QMessageBox::StandardButton result;
    } cases[] = {{QMessageBox::Save, QMessageBox::Save},
                 {QMessageBox::Discard, QMessageBox::Discard},
                 {QMessageBox::Cancel, QMessageBox::Cancel}};
    for (const auto& c : cases) {
        Seen seen;
        answerNextBox(seen, c.click);
        const auto answer = platform::MessageBoxService::askToSave(nullptr, QStringLiteral("是否保存对工作簿1的更改？"),
                                                                   QStringLiteral("Qelvo"));
        EXPECT_EQ(answer, c.result);
        // The "&N" and "&S" mnemonics are part of the button texts.
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("不保存(&N)"), QStringLiteral("保存(&S)"),
                                             QStringLiteral("取消")}));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("保存(&S)"));
        EXPECT_EQ(seen.text, QStringLiteral("是否保存对工作簿1的更改？"));
    }
}

TEST(MessageBoxService, HandlersAreSwappedAndPutBack)
{
    std::vector<platform::MessageRequest> outer, inner;
    const ServiceScope first{platform::MessageBoxService::setHandler, [&](const platform::MessageRequest& r) {
                                 outer.push_back(r);
                                 return QMessageBox::Ok;
                             }};
    {
        // The inner handler stands in for the outer one only inside this block; when it ends, the
        // outer one is put back.
        const ServiceScope second{platform::MessageBoxService::setHandler, [&](const platform::MessageRequest& r) {
                                      inner.push_back(r);
                                      return QMessageBox::Discard;
                                  }};
        EXPECT_EQ(platform::MessageBoxService::askToSave(nullptr, QStringLiteral("q"), QStringLiteral("c")),
                  QMessageBox::Discard);
    }
    // Runs after the inner scope has ended, so the outer handler must get this request.
    platform::MessageBoxService::information(nullptr, QStringLiteral("i"), QStringLiteral("c"));
    ASSERT_EQ(inner.size(), 1u);
    // askToSave asks for the three save buttons, with Save as default and a warning icon; the
    // handler sees this request and not a finished box.
    EXPECT_EQ(inner[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(inner[0].defaultButton, QMessageBox::Save);
    EXPECT_EQ(inner[0].icon, QMessageBox::Warning);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].text, QStringLiteral("i"));
}

TEST(MessageBoxService, InformationHasAChineseOkButton)
{
    Seen seen;
    // The click is queued before the call, which blocks until the box is answered.
    answerNextBox(seen, QMessageBox::Ok);
    platform::MessageBoxService::information(nullptr, QStringLiteral("请先选择Excel文件！"), QStringLiteral("信息提示"));
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(seen.text, QStringLiteral("请先选择Excel文件！"));
}

} // namespace
