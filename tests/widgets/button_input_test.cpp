// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"

#include "tests/support/widgettest.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::mouse;

namespace {

// A window with an edit and two framed buttons, like the main window's path row.
class QvButtonInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window owns all three children and deletes them with itself; the fixture's raw
        // pointers only refer to them.
        edit = new QLineEdit(&window);
        edit->setGeometry(5, 5, 100, 20);
        first = new TQvButton(&window);
        first->setGeometry(110, 5, 75, 25);
        first->setText(QStringLiteral("&Go"));
        second = new TQvButton(&window);
        second->setGeometry(190, 5, 75, 25);
        second->setText(QStringLiteral("&Close"));
        // The window must be active for focus, Enter, Esc and accelerator keys to reach the
        // buttons; the edit then starts with the focus.
        ASSERT_TRUE(window.showActive());
        edit->setFocus();
    }

    qvtest::Window window;
    QLineEdit* edit = nullptr;
    TQvButton* first = nullptr;
    TQvButton* second = nullptr;
};

TEST_F(QvButtonInput, PressDragOutAndBackThenRelease)
{
    QSignalSpy clicks(first, &QAbstractButton::clicked);
    // The button is 75 by 25, so points with x from 0 to 74 and y from 0 to 24 are inside it; a
    // press at (10, 10) takes the focus and starts a drag.
    mouse(first, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(first->isDragging());
    EXPECT_TRUE(first->isDrawnPressed());

    // Off the button the drag goes on but the button is no longer drawn pressed.
    mouse(first, QEvent::MouseMove, QPoint(100, 10));
    EXPECT_TRUE(first->isDragging());
    EXPECT_FALSE(first->isDrawnPressed());
    // (74, 24) is the last pixel inside and (75, 24) the first one outside, checking both edges.
    mouse(first, QEvent::MouseMove, QPoint(74, 24));
    EXPECT_TRUE(first->isDrawnPressed());
    mouse(first, QEvent::MouseMove, QPoint(75, 24));
    EXPECT_FALSE(first->isDrawnPressed());

    // Releasing outside ends the drag without a click.
    mouse(first, QEvent::MouseButtonRelease, QPoint(75, 24));
    EXPECT_FALSE(first->isDragging());
    EXPECT_EQ(clicks.count(), 0);

    mouse(first, QEvent::MouseButtonPress, QPoint(10, 10));
    // Leaving at x = -1 and coming back at x = 0 restores the pressed look, and a release inside
    // clicks once.
    mouse(first, QEvent::MouseMove, QPoint(-1, 10));
    mouse(first, QEvent::MouseMove, QPoint(0, 10));
    mouse(first, QEvent::MouseButtonRelease, QPoint(0, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(first->isDrawnPressed());
}

TEST_F(QvButtonInput, DraggingOffDropsTheHotLook)
{
    // With hot tracking on, the button tracks whether the pointer is over it while held.
    first->setHotTrack(true);
    qvtest::enter(first);
    mouse(first, QEvent::MouseButtonPress, QPoint(10, 10));
    ASSERT_TRUE(first->isMouseOver());
    // Qt holds the leave event back while the button is held; the pointer's place decides.
    mouse(first, QEvent::MouseMove, QPoint(100, 10));
    EXPECT_FALSE(first->isMouseOver());
    // With the pointer off the held button, its look shows the focus ring rather than the hot one.
    EXPECT_EQ(TQvButton::look(first->lookOption()).ring, TQvButton::rnFocus);
    mouse(first, QEvent::MouseMove, QPoint(20, 10));
    EXPECT_TRUE(first->isMouseOver());
    mouse(first, QEvent::MouseMove, QPoint(100, 10));
    // Releasing off the button leaves it not hot, without any leave event from Qt.
    mouse(first, QEvent::MouseButtonRelease, QPoint(100, 10));
    EXPECT_FALSE(first->isMouseOver());
}

TEST_F(QvButtonInput, RightButtonDoesNothing)
{
    QSignalSpy clicks(first, &QAbstractButton::clicked);
    // Built by hand with an explicit right button; sendEvent delivers it at once.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(first->mapToGlobal(QPoint(10, 10))),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &press);
    EXPECT_FALSE(first->isDrawnPressed());
    // A release reports the buttons still held after it, hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(first->mapToGlobal(QPoint(10, 10))),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &release);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(QvButtonInput, SpacePressesAndItsReleaseClicks)
{
    QSignalSpy clicks(first, &QAbstractButton::clicked);
    first->setFocus();
    QTest::keyPress(first, Qt::Key_Space);
    EXPECT_TRUE(first->isDrawnPressed());
    // A Space press sets the pressed look and the key toggle together.
    EXPECT_TRUE(first->keyToggle());
    // A held key repeats as pairs of automatic release and press; the button still clicks once.
    auto repeat = [&](QWidget* to) {
        // The last argument marks these events as automatic repeats.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(to, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(to, &press);
    };
    repeat(first);
    repeat(first);
    EXPECT_TRUE(first->isDrawnPressed());
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyRelease(first, Qt::Key_Space);
    EXPECT_FALSE(first->isDrawnPressed());
    EXPECT_EQ(clicks.count(), 1);

    // A repeat does not start a press: Space held while the focus came back clicks nothing.
    QTest::keyPress(first, Qt::Key_Space);
    edit->setFocus();
    first->setFocus();
    repeat(first);
    EXPECT_FALSE(first->isDrawnPressed());
    EXPECT_FALSE(first->keyToggle());
    QTest::keyRelease(first, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);

    // Alt+Space belongs to the window menu.
    QTest::keyPress(first, Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(first->isDrawnPressed());
    QTest::keyRelease(first, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(QvButtonInput, FocusLossDropsThePress)
{
    QSignalSpy clicks(first, &QAbstractButton::clicked);
    first->setFocus();
    QTest::keyPress(first, Qt::Key_Space);
    ASSERT_TRUE(first->isDrawnPressed());
    // Losing the focus clears both the pressed look and the key toggle, so the later release has
    // nothing to click.
    edit->setFocus();
    EXPECT_FALSE(first->isDrawnPressed());
    EXPECT_FALSE(first->keyToggle());
    QTest::keyRelease(first, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(QvButtonInput, EnterClicksTheActiveButton)
{
    QSignalSpy firstClicks(first, &QAbstractButton::clicked);
    QSignalSpy secondClicks(second, &QAbstractButton::clicked);

    // Focus on a button: that button is active, the other not.
    second->setFocus();
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(first->isActive());
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(secondClicks.count(), 1);

    // Focus in the edit: no button is default, Enter does nothing.
    edit->setFocus();
    EXPECT_FALSE(second->isActive());
    // With the focus in the edit and no default button, Return clicks nothing: the total stays 1.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(firstClicks.count() + secondClicks.count(), 1);

    // A default button is active while the focus is on a control that is no button.
    first->setDefault(true);
    EXPECT_TRUE(first->isActive());
    // Keypad Enter counts like Return for the default button.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(firstClicks.count(), 1);
    // Return with Shift or Control does not click the default button.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(firstClicks.count(), 1);

    // ...and not while another button holds the focus.
    second->setFocus();
    EXPECT_FALSE(first->isActive());
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(firstClicks.count(), 1);
    EXPECT_EQ(secondClicks.count(), 2);
}

TEST_F(QvButtonInput, EscClicksTheCancelButton)
{
    QSignalSpy clicks(second, &QAbstractButton::clicked);
    // No button has cancel set, so Esc clicks nothing.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 0);

    second->setCancel(true);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 1);
    first->setFocus();
    // Esc clicks the cancel button even while another button holds the focus.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 2);
    // Esc with Alt or Shift held does not click.
    QTest::keyClick(edit, Qt::Key_Escape, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(clicks.count(), 2);

    // A cancel button that cannot take the focus lets Esc pass.
    second->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Re-enabled before hiding, so each of the two Esc presses tests one condition alone.
    second->setEnabled(true);
    second->hide();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(QvButtonInput, AcceleratorClicks)
{
    QSignalSpy clicks(second, &QAbstractButton::clicked);
    // Alt+C matches the C marked by '&' in "&Close", even from the edit.
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    second->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(QvButtonInput, DisablingTakesTheFocusAndEndsThePress)
{
    QSignalSpy clicks(first, &QAbstractButton::clicked);
    mouse(first, QEvent::MouseButtonPress, QPoint(10, 10));
    ASSERT_TRUE(first->hasFocus());
    // Disabling mid-press takes the focus away and ends the drag and the pressed look.
    first->setEnabled(false);
    EXPECT_FALSE(first->hasFocus());
    EXPECT_FALSE(first->isDragging());
    EXPECT_FALSE(first->isDrawnPressed());
    mouse(first, QEvent::MouseButtonRelease, QPoint(10, 10));
    // Neither the late release nor a new press on the disabled button clicks or draws it pressed.
    mouse(first, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_FALSE(first->isDrawnPressed());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(QvButtonInput, HoverStateAndSignals)
{
    QSignalSpy entered(first, &TQvCustomButton::mouseEntered);
    QSignalSpy left(first, &TQvCustomButton::mouseLeft);
    qvtest::enter(first);
    EXPECT_TRUE(first->isMouseOver());
    qvtest::leave(first);
    EXPECT_FALSE(first->isMouseOver());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

TEST_F(QvButtonInput, ReentrantClickIsDropped)
{
    int runs = 0;
    // The handler sends a second Space click while the first is still being handled; that inner
    // click is dropped, so the handler runs once.
    QObject::connect(first, &QAbstractButton::clicked, first, [&] {
        ++runs;
        EXPECT_TRUE(first->isClicking());
        QTest::keyClick(first, Qt::Key_Space); // a click from inside the handler
    });
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_EQ(runs, 1);
    // The clicking flag is cleared once the handler returns.
    EXPECT_FALSE(first->isClicking());
}

TEST(QvButtonModalResult, ClosesItsDialogAfterTheHandler)
{
    QDialog dialog;
    auto* ok = new TQvButton(&dialog);
    ok->setModalResult(QDialog::Accepted);
    bool visibleInHandler = false;
    // Records whether the dialog is still shown when the click handler runs.
    QObject::connect(ok, &QAbstractButton::clicked, &dialog, [&] { visibleInHandler = dialog.isVisible(); });
    dialog.show();
    dialog.activateWindow(); // no window manager under Xvfb activates it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_TRUE(visibleInHandler);
    // QTest's own checks would not reach GoogleTest: wait, then assert here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(QvButtonModalResult, ZeroLeavesTheDialogOpen)
{
    QDialog dialog;
    auto* ok = new TQvButton(&dialog);
    dialog.show();
    dialog.activateWindow(); // no window manager under Xvfb activates it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Space);
    // Lets any queued close run before the dialog's visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
}

TEST(QvButtonModalResult, ZeroBecomesTheDialogsResult)
{
    QDialog dialog;
    auto* button = new TQvButton(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The dialog starts with Accepted; the click sets its result to 0 before the handler runs, and
    // it stays open.
    dialog.setResult(QDialog::Accepted);
    int resultInHandler = -1;
    QObject::connect(button, &QAbstractButton::clicked, &dialog, [&] { resultInHandler = dialog.result(); });
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(resultInHandler, 0);
    EXPECT_EQ(dialog.result(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
}

TEST(QvButtonGroup, DownButtonsTakeTurns)
{
    QWidget parent;
    auto* a = new TQvBitBtn(&parent);
    auto* b = new TQvButton(&parent);
    auto* loose = new TQvButton(&parent);
    // A and b share group index 1; loose has none, so down requests for it are ignored.
    a->setGroupIndex(1);
    b->setGroupIndex(1);
    QImage glyph(64, 16, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    a->setGlyph(glyph);

    loose->setDown(true);
    EXPECT_FALSE(loose->isDown()); // no group, no down state

    QTest::keyClick(a, Qt::Key_Space);
    EXPECT_TRUE(a->isDown());
    // The bit button's current cell follows its down state: 3 while down, back to 0 once b takes
    // the turn.
    EXPECT_EQ(a->currentCell(), 3);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_TRUE(b->isDown());
    EXPECT_FALSE(a->isDown());
    EXPECT_EQ(a->currentCell(), 0);
    // One button of the group stays down.
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_TRUE(b->isDown());
    b->setDown(false);
    EXPECT_TRUE(b->isDown());

    a->setAllowAllUp(true);
    // Setting allowAllUp on a reads back on b, so the setting is shared across the group; clicking
    // b then raises it and leaves no button down.
    EXPECT_TRUE(b->allowAllUp());
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_FALSE(b->isDown());
    EXPECT_FALSE(a->isDown());
}

} // namespace
