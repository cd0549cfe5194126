// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "Option/Option.h"

#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "tests/support/servicescope.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"
#include "widgets/qvgroupbox.h"
#include "widgets/qvlabel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// "<missing>" makes a missing file compare unequal to any expected content, the empty file
// included.
QByteArray slurp(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE in a void helper returns only from this helper, not from the calling test.
void spit(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The exact bytes written when the dialog finds no usable section: defaults in key order, CRLF
// line ends and an empty end column.
const QByteArray kCreated = "[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=\r\n";

class OptionTest : public ::testing::Test {
protected:
    // Shows the dialog as the run does and answers it with `work`.
    QStringList fields(const TfrmSysOption& d) const
    {
        // Same order as the values taken by fill: start row, end row, start column, end column.
        return {d.edtRowStart->text(), d.edtRowEnd->text(), d.edtColStart->text(), d.edtColEnd->text()};
    }
    void fill(TfrmSysOption& d, const QStringList& values)
    {
        d.edtRowStart->setText(values[0]);
        d.edtRowEnd->setText(values[1]);
        d.edtColStart->setText(values[2]);
        d.edtColEnd->setText(values[3]);
    }

    // Declaration order matters: m_ini is built from m_dir, and m_iniScope from m_ini. For the
    // fixture's lifetime, sys.ini points into the temporary folder and every message box is
    // recorded and answered with Ok.
    QTemporaryDir m_dir;
    QString m_ini = m_dir.filePath(QStringLiteral("sys.ini"));
    std::vector<platform::MessageRequest> m_boxes;
    ServiceScope m_iniScope{platform::setSysIniPathForTesting, m_ini.toStdString()};
    ServiceScope m_boxScope{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& r) {
                                m_boxes.push_back(r);
                                return QMessageBox::Ok;
                            }};
};

TEST_F(OptionTest, FirstUseCreatesTheFileWithDefaults)
{
    // Constructing the dialog with no file creates sys.ini and registers it as the global
    // frmSysOption.
    TfrmSysOption dialog(nullptr);
    EXPECT_EQ(slurp(m_ini), kCreated);
    EXPECT_EQ(fields(dialog), (QStringList{"1", "1", "A", ""}));
    EXPECT_EQ(frmSysOption, &dialog);
}

TEST_F(OptionTest, LoadsWhatTheFileHolds)
{
    const struct {
        QByteArray file;
        QStringList shown;
        QByteArray after; // empty: unchanged
    } cases[] = {
        {"[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=B\r\nEndTitleCol=H\r\n", {"2", "3", "B", "H"}, {}},
        {"[Option]\r\nstarttitlerow= 4 \r\nENDTITLEROW=5\r\n", {"4", "5", "A", ""}, {}},
        // A section line without keys counts as missing: the defaults go under it.
        {"[option]\r\n", {"1", "1", "A", ""}, kCreated},
        // An empty file gets the section.
        {"", {"1", "1", "A", ""}, kCreated},
    };
    for (const auto& c : cases) {
        spit(m_ini, c.file);
        TfrmSysOption dialog(nullptr);
        EXPECT_EQ(fields(dialog), c.shown) << c.file.constData();
        // An empty `after` with a non-empty file means the file must be unchanged. The empty-file
        // case expects kCreated instead.
        EXPECT_EQ(slurp(m_ini), c.after.isEmpty() && !c.file.isEmpty() ? c.file : c.after);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OptionTest, OkTrimsRaisesColumnLettersAndSavesAllFour)
{
    spit(m_ini, "; kept\r\n[other]\r\nx=1\r\n[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=Z\r\n");
    TfrmSysOption dialog(nullptr);
    // Trimmed and column letters raised: " ab " becomes "AB" and "h工x" becomes "H工X". The comment
    // line and the [other] section are kept.
    fill(dialog, {"  2 ", "\t3", " ab ", "h工x"});
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(slurp(m_ini), "; kept\r\n[other]\r\nx=1\r\n[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=AB\r\nEndTitleCol=H工X\r\n");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OptionTest, FirstBlankFieldIsReportedAndFocused)
{
    const struct {
        QStringList values;
        const char* message;
        int focus;
        QByteArray file;
    } cases[] = {
        {{" ", "1", "A", ""}, "请设置起始标题行", 0, kCreated},
        {{"1", "", "A", "B"}, "请设置结束标题行", 1, kCreated},
        {{"7", "8", "\t", "B"}, "请设置起始标题列", 2,
         "[option]\r\nStartTitleRow=7\r\nEndTitleRow=8\r\nStartTitleCol=A\r\nEndTitleCol=\r\n"},
        {{"2", "3", "c", " "}, "请设置结束标题列", 3,
         "[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=C\r\nEndTitleCol=\r\n"},
    };
    for (const auto& c : cases) {
        // Removed each round so each dialog recreates the file with defaults.
        QFile::remove(m_ini);
        m_boxes.clear();
        TfrmSysOption dialog(nullptr);
        dialog.show();
        // The dialog must be the active window, or focusWidget would not report the field given
        // focus.
        QApplication::setActiveWindow(&dialog);
        fill(dialog, c.values);
        dialog.btnOKClick();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_boxes[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(m_boxes[0].icon, QMessageBox::Information);
        EXPECT_EQ(m_boxes[0].owner, &dialog);
        TQvEdit* edits[] = {dialog.edtRowStart, dialog.edtRowEnd, dialog.edtColStart, dialog.edtColEnd};
        EXPECT_EQ(QApplication::focusWidget(), edits[c.focus]) << c.message;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(slurp(m_ini), c.file) << c.message;
    }
}

TEST_F(OptionTest, CloseBoxAndEscWriteNothing)
{
    spit(m_ini, kCreated);
    TfrmSysOption dialog(nullptr);
    dialog.show();
    fill(dialog, {"5", "6", "C", "D"});
    // Neither Esc nor Enter in an edit closes the dialog. Only the close box does, as a rejection
    // that writes nothing.
    QTest::keyClick(dialog.edtRowStart, Qt::Key_Escape);
    QTest::keyClick(dialog.edtRowStart, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Esc and Enter leave the dialog open";
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(slurp(m_ini), kCreated);
}

TEST_F(OptionTest, RefusedWritesAreReportedAndLeaveTheDialogUsable)
{
    // A regular file where the folder of sys.ini should be makes every write fail.
    spit(m_dir.filePath(QStringLiteral("blocker")), "x");
    const QString blocked = m_dir.filePath(QStringLiteral("blocker/sys.ini"));
    // Overrides the fixture's path for this test only.
    const ServiceScope iniScope{platform::setSysIniPathForTesting, blocked.toStdString()};

    const QString says = QStringLiteral("无法写入设置文件“%1”：路径中有一项不是文件夹").arg(blocked);
    TfrmSysOption dialog(nullptr);
    // The failure is reported once, while the dialog is being constructed.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, says) << "where and why";
    EXPECT_TRUE(dialog.settingsFailed());
    EXPECT_EQ(m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(fields(dialog), (QStringList{"1", "1", "1", "1"})) << "designed texts stay";

    dialog.show();
    m_boxes.clear();
    fill(dialog, {"1", "2", "A", "B"});
    // A real click on OK hits the same refusal. The dialog stays open and is not accepted.
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, says);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(OptionTest, LayoutAsDesigned)
{
    TfrmSysOption dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("表头选项"));
    EXPECT_EQ(dialog.size(), QSize(302, 183));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
    EXPECT_EQ(dialog.qvgrpbx1->geometry(), QRect(0, 0, 302, 137));
    EXPECT_EQ(dialog.qvgrpbx1->title(), QStringLiteral("表头设置"));
    const struct {
        QWidget* w;
        QRect geometry;
    } fixed[] = {
        {dialog.edtRowStart, {78, 52, 40, 19}},  {dialog.edtRowEnd, {174, 52, 40, 19}},
        {dialog.edtColStart, {78, 92, 40, 19}},  {dialog.edtColEnd, {174, 92, 40, 19}},
        {dialog.lbl2, {126, 56, 46, 13}},        {dialog.QvLabel1, {126, 96, 46, 13}},
        {dialog.btnOK, {112, 149, 75, 25}},
    };
    for (const auto& f : fixed)
        EXPECT_EQ(f.w->geometry(), f.geometry) << f.w->metaObject()->className();
    EXPECT_EQ(dialog.lbl1->pos(), QPoint(16, 27));
    EXPECT_EQ(dialog.lbl3->pos(), QPoint(222, 56));
    EXPECT_EQ(dialog.QvLabel2->pos(), QPoint(222, 96));
    EXPECT_EQ(dialog.lbl1->caption(), QStringLiteral("表头从："));
    EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("确定"));

    // Tab order: the four edits, then OK.
    dialog.show();
    dialog.activateWindow();
    // Focus moves by Tab only in an active window. Each Tab from one widget must land on the next
    // in the chain.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.edtRowStart->setFocus();
    QWidget* chain[] = {dialog.edtRowStart, dialog.edtRowEnd, dialog.edtColStart, dialog.edtColEnd, dialog.btnOK};
    for (QWidget* expected : chain) {
        EXPECT_EQ(QApplication::focusWidget(), expected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

} // namespace
