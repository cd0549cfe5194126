// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The component with a real window on a real X server: where the form is placed when shown,
// and that the size and place the user left it at come back at the next use.
#include "platform/iniprofile.h"

#include "tests/filechooser/modalscript.h"
#include "tests/filechooser/testopendialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ChooserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(m_dir.isValid());
        platform::setSysIniPathForTesting(m_dir.filePath("sys.ini").toStdString());
    }
    void TearDown() override { platform::setSysIniPathForTesting({}); }

    QTemporaryDir m_dir;
    ModalScript m_modal;
};

TEST_F(ChooserWindowTest, CentredOnTheScreenThenBackWhereTheUserLeftIt)
{
    TestOpenDialog d;
    QRect shownAt;
    m_modal.script = [&](FakeOpenSaveForm& f) {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        shownAt = f.frameGeometry();
        // The user moves and sizes it.
        f.setGeometry(QRect(QPoint(50, 60) + (f.geometry().topLeft() - f.pos()), QSize(700, 520)));
        QTRY_COMPARE(f.size(), QSize(700, 520));
        QTRY_COMPARE(f.pos(), QPoint(50, 60));
        f.setResult(QDialog::Accepted);
        f.hide();
    };
    EXPECT_TRUE(d.Execute());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(shownAt.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(shownAt.center().y() - screen.center().y()), 1);
    EXPECT_EQ(QRect(d.formLeft(), d.formTop(), d.formWidth(), d.formHeight()), QRect(50, 60, 700, 520));

    d.setFormPosition(poDesigned);
    m_modal.script = [&](FakeOpenSaveForm& f) {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTRY_COMPARE(f.pos(), QPoint(50, 60));
        shownAt = QRect(f.pos(), f.size());
        f.hide();
    };
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(shownAt, QRect(50, 60, 700, 520));
}

} // namespace
