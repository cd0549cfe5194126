// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/ZedivIRT.h"

#include "Option/Option.h"
#include "ZedivIRT/webbrowser.h"
#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "tests/support/dragdrop.h"
#include "tests/support/fakeexcel.h"
#include "tests/support/servicescope.h"
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"
#include "widgets/qvgroupbox.h"
#include "widgets/qvlabel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMimeData>
#include <QProgressBar>
#include <QRawFont>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The fixture records message boxes, answering them with Ok. It also records each modal dialog
// with its parent and rejects it at once, so a run stops at the header dialog without blocking.
// sys.ini lives in a temporary folder.
class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    std::vector<platform::MessageRequest> m_boxes;
    std::vector<QDialog*> m_dialogs;
    QWidget* m_dialogParent = nullptr;
    // m_dir is declared first, so it exists when its path is taken here.
    ServiceScope m_ini{platform::setSysIniPathForTesting, m_dir.filePath(QStringLiteral("sys.ini")).toStdString()};
    ServiceScope m_boxScope{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& r) {
                                m_boxes.push_back(r);
                                return QMessageBox::Ok;
                            }};
    // The last dialog's parent is kept, so a test can check that the dialog is owned by the main
    // window.
    ServiceScope m_modals{platform::ModalService::setHandler, [this](QDialog& d) {
                              m_dialogs.push_back(&d);
                              m_dialogParent = d.parentWidget();
                              return int(QDialog::Rejected);
                          }};
};

TEST_F(MainWindowTest, StartsEmptyWithItsDesignedControls)
{
    TfrmZedivIRT w;
    // Constructing the window sets the global frmZedivIRT to it.
    EXPECT_EQ(frmZedivIRT, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Qelvo工资条制作V1.1"));
    EXPECT_TRUE(w.edtExcelPath->text().isEmpty());
    EXPECT_EQ(w.pb1->value(), 0);
    EXPECT_EQ(w.lblProcess->caption(), QStringLiteral("处理进度："));
    EXPECT_EQ(w.qvgrpbx1->title(), QStringLiteral("操作提示："));
    EXPECT_EQ(w.qvgrpbx2->title(), QStringLiteral("联机帮助文档"));
    EXPECT_EQ(w.qvbtbtnSelExcel->text(), QStringLiteral("浏览..."));
    EXPECT_EQ(w.qvbtbtnExport->text(), QStringLiteral("输出工资条"));
    EXPECT_EQ(w.qvbtbtnClose->text(), QStringLiteral("关闭"));
    // The close button is the cancel button; the Esc test below relies on the window closing from
    // any focused control.
    EXPECT_TRUE(w.qvbtbtnClose->cancel());
    // Font sizes are pixel sizes, so they do not depend on the screen's DPI.
    EXPECT_EQ(w.font().pixelSize(), 11);
    EXPECT_EQ(w.QvLabel1->font().pixelSize(), 16);
    EXPECT_EQ(w.QvLabel1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(w.lblProcess->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

TEST_F(MainWindowTest, TopPanelKeepsItsControlsWhileAlignedControlsStretch)
{
    TfrmZedivIRT w;
    // Geometries of the top group box's direct children are taken before show(), so any later
    // layout change would show as a difference.
    const QList<QWidget*> inner = w.qvgrpbx1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QRect> before;
    for (QWidget* c : inner)
        before << c->geometry();
    // The designed positions of the top panel's controls, in group box coordinates.
    EXPECT_EQ(w.edtExcelPath->geometry(), QRect(64, 21, 513, 19));
    EXPECT_EQ(w.qvbtbtnSelExcel->geometry(), QRect(585, 18, 66, 25));
    EXPECT_EQ(w.qvbtbtnExport->geometry(), QRect(658, 18, 93, 25));
    EXPECT_EQ(w.qvbtbtnClose->geometry(), QRect(824, 18, 65, 25));
    EXPECT_EQ(w.lbl1->geometry(), QRect(2, 24, 58, 13));
    EXPECT_EQ(w.QvLabel1->geometry(), QRect(1, 46, 372, 18));
    EXPECT_EQ(w.lblProcess->pos(), QPoint(1, 72));

    w.show();
    // At each size the top box keeps height 97 and the progress bar sits at y 97 with height 16.
    // The help box fills the rest: at 700x400 it is QRect(0, 113, 700, 287).
    for (const QSize size : {QSize(1400, 900), QSize(700, 400), QSize(TfrmZedivIRT::kClientWidth, TfrmZedivIRT::kClientHeight)}) {
        w.resize(size);
        EXPECT_EQ(w.qvgrpbx1->geometry(), QRect(0, 0, size.width(), 97));
        EXPECT_EQ(w.pb1->geometry(), QRect(0, 97, size.width(), 16));
        EXPECT_EQ(w.qvgrpbx2->geometry(), QRect(0, 113, size.width(), size.height() - 113));
        // The inner controls keep their designed geometry at every size; only the three aligned
        // controls stretch.
        for (int i = 0; i < inner.size(); ++i)
            EXPECT_EQ(inner[i]->geometry(), before[i]) << inner[i]->metaObject()->className();
    }
}

TEST_F(MainWindowTest, OpensMaximised)
{
    TfrmZedivIRT w;
    // showAsDesigned() is the call that brings the window up maximised.
    w.showAsDesigned();
    EXPECT_TRUE(w.isMaximized());
}

TEST_F(MainWindowTest, MaximiseAndRestoreMoveOnlyTheAlignedControlsAndTheHelpPaneFollows)
{
    TfrmZedivIRT w;
    w.showAsDesigned();
    const QRect inner[] = {w.edtExcelPath->geometry(), w.qvbtbtnSelExcel->geometry(), w.qvbtbtnExport->geometry(),
                           w.qvbtbtnClose->geometry(), w.lbl1->geometry(), w.QvLabel1->geometry()};
    // The offscreen screen is smaller than the designed window: maximising shrinks it here.
    const QSize available = w.screen()->availableGeometry().size();
    // Steps 0 to 3 are maximised, normal, maximised, normal. Step 0 is the state showAsDesigned()
    // left.
    for (int step = 0; step < 4; ++step) {
        const bool maximised = step % 2 == 0;
        if (step > 0) {
            if (maximised)
                w.showMaximized();
            else
                w.showNormal();
        }
        // State and size changes arrive later from the window system, hence the retrying compares.
        QTRY_COMPARE(w.isMaximized(), maximised);
        // The window system answers the state with a new size.
        const QSize want = maximised ? available : QSize(TfrmZedivIRT::kClientWidth, TfrmZedivIRT::kClientHeight);
        QTRY_COMPARE(w.size(), want);
        const QSize size = w.size();
        EXPECT_EQ(w.pb1->geometry(), QRect(0, 97, size.width(), 16)) << step;
        EXPECT_EQ(w.qvgrpbx2->geometry(), QRect(0, 113, size.width(), size.height() - 113)) << step;
        // The pane fills its group box inside the frame and below the caption.
        EXPECT_EQ(w.wb1->geometry(), QRect(1, 14, size.width() - 2, size.height() - 113 - 15)) << step;
        const QRect now[] = {w.edtExcelPath->geometry(), w.qvbtbtnSelExcel->geometry(), w.qvbtbtnExport->geometry(),
                             w.qvbtbtnClose->geometry(), w.lbl1->geometry(), w.QvLabel1->geometry()};
        // Maximising and restoring never move the six top-panel controls.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(now[i], inner[i]) << step << " control " << i;
    }
}

TEST_F(MainWindowTest, EscClosesFromTheEditAndTheButtons)
{
    // A new window for each target, since Esc hides the window.
    for (int which = 0; which < 3; ++which) {
        TfrmZedivIRT w;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QWidget* target[] = {w.edtExcelPath, w.qvbtbtnSelExcel, w.qvbtbtnExport};
        target[which]->setFocus();
        // Esc from the edit, the browse button or the export button hides the window.
        QTest::keyClick(target[which], Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << which;
    }
}

TEST_F(MainWindowTest, TabOrderOfTheTopPanel)
{
    TfrmZedivIRT w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.qvbtbtnSelExcel->setFocus();
    // Tab order starts at the browse button and goes to the edit, then export, then close.
    QWidget* chain[] = {w.qvbtbtnSelExcel, w.edtExcelPath, w.qvbtbtnExport, w.qvbtbtnClose};
    for (QWidget* expected : chain) {
        EXPECT_EQ(QApplication::focusWidget(), expected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(MainWindowTest, OutputButtonRefusesABlankPath)
{
    TfrmZedivIRT w;
    // Empty text, text made only of whitespace, and control characters such as NUL and 31 all
    // count as a blank path.
    for (const QString& blank : {QString(), QStringLiteral("  \t "), QString(QChar(0)) + QChar(31)}) {
        m_boxes.clear();
        w.edtExcelPath->setText(blank);
        QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, QStringLiteral("请先选择Excel文件！"));
        EXPECT_EQ(m_boxes[0].caption, QStringLiteral("信息提示"));
        EXPECT_EQ(m_boxes[0].icon, QMessageBox::Information);
        EXPECT_EQ(m_boxes[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(m_boxes[0].owner, &w);
    }
    // A blank path never opens the header dialog.
    EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(MainWindowTest, OutputButtonShowsTheHeaderOptionsModallyAndDestroysIt)
{
    TfrmZedivIRT w;
    // Leading and trailing spaces do not make the path blank; the header dialog opens.
    w.edtExcelPath->setText(QStringLiteral("  /home/clerk/工资.xlsx "));
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogParent, &w);
    // The global frmSysOption is reset to null once the dialog is destroyed.
    EXPECT_EQ(frmSysOption, nullptr) << "destroyed after it closed";
    // The run goes on to open the workbook, which is not there: one message says so.
    ASSERT_EQ(m_boxes.size(), 1u);
    // Rejecting the dialog does not end the run here. The missing workbook produces one failure
    // message that names the path.
    EXPECT_TRUE(m_boxes[0].text.startsWith(QStringLiteral("输出工资条失败："))) << m_boxes[0].text.toStdString();
    EXPECT_TRUE(m_boxes[0].text.contains(QStringLiteral("/home/clerk/工资.xlsx")));
    EXPECT_EQ(m_boxes[0].caption, QStringLiteral("信息提示"));
    EXPECT_EQ(m_boxes[0].owner, &w);
    // The edit keeps the text as typed, spaces included.
    EXPECT_EQ(w.edtExcelPath->text(), QStringLiteral("  /home/clerk/工资.xlsx "));
}

TEST_F(MainWindowTest, ErrorsEscapingHandlersAreReportedAndTheLoopGoesOn)
{
    // Through a guarded handler.
    auto guarded = platform::ErrorReport::guard([] { throw std::runtime_error("boom in a handler"); });
    // The guarded callable catches the exception and reports it as a message box instead of
    // letting it escape.
    guarded();
    // Through the application's event dispatch.
    struct Thrower : QObject {
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw std::runtime_error("boom in an event");
            return QObject::event(e);
        }
    } thrower;
    // An exception from event() is caught in the application's dispatch and reported;
    // processEvents() returns normally.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("boom in a handler"));
    EXPECT_EQ(m_boxes[1].text, QStringLiteral("boom in an event"));
    // Escaped errors are reported with the critical icon.
    EXPECT_EQ(m_boxes[0].icon, QMessageBox::Critical);
}

// The caller owns the returned data; the tests hold it in a unique_ptr.
QMimeData* uriList(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TEST_F(MainWindowTest, DropTakesTheFirstFileAndAcceptsOnlyWorkbookExtensions)
{
    const QUrl xlsx = QUrl::fromLocalFile(QStringLiteral("/home/clerk/十二月 工资.xlsx"));
    const QUrl xls = QUrl::fromLocalFile(QStringLiteral("/srv/a.b/pay.xls"));
    // Only the first URL counts. It must be a local file whose last path component ends in
    // lowercase .xls or .xlsx. Upper or mixed case, .xlsm, no extension, or a dot only in a folder
    // name gives the invalid-file message. A web link or an empty list is ignored without any
    // message.
    const struct {
        const char* what;
        QList<QUrl> urls;
        bool runs;       // the run starts with this path
        QString path;
        bool refused;    // the "invalid file" message
    } cases[] = {
        {"one .xlsx", {xlsx}, true, xlsx.toLocalFile(), false},
        {"three files: the first counts", {xls, xlsx, QUrl::fromLocalFile("/tmp/x.txt")}, true, xls.toLocalFile(), false},
        {"first file wrong, later ones ignored", {QUrl::fromLocalFile("/tmp/x.txt"), xlsx}, false, {}, true},
        {"capital extension", {QUrl::fromLocalFile("/tmp/PAY.XLS")}, false, {}, true},
        {"mixed case", {QUrl::fromLocalFile("/tmp/pay.Xlsx")}, false, {}, true},
        {"no extension", {QUrl::fromLocalFile("/tmp/pay")}, false, {}, true},
        {"dot only in the folder", {QUrl::fromLocalFile("/tmp/pay.xls/salary")}, false, {}, true},
        {".xlsm is no workbook here", {QUrl::fromLocalFile("/tmp/pay.xlsm")}, false, {}, true},
        {"web link: nothing", {QUrl("https://example.org/pay.xlsx")}, false, {}, false},
        {"no urls: nothing", {}, false, {}, false},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, so one case's path cannot leak into the next.
        TfrmZedivIRT w;
        w.edtExcelPath->setText(QStringLiteral("typed before"));
        m_boxes.clear();
        m_dialogs.clear();
        // The run's dialog is where the clerk types into the path edit meanwhile.
        const ServiceScope modals{platform::ModalService::setHandler, [&](QDialog& d) {
                                      m_dialogs.push_back(&d);
                                      EXPECT_EQ(w.edtExcelPath->text(), c.path) << c.what;
                                      w.edtExcelPath->setText(QStringLiteral("typed during the run"));
                                      return int(QDialog::Rejected);
                                  }};
        std::unique_ptr<QMimeData> data(uriList(c.urls));
        w.dropFiles(data.get());
        EXPECT_EQ(m_dialogs.size(), c.runs ? 1u : 0u) << c.what;
        EXPECT_EQ(w.edtExcelPath->text(), c.runs ? c.path : QStringLiteral("typed before")) << c.what;
        // A run of a file that is not there ends with its own failure message.
        ASSERT_EQ(m_boxes.size(), c.refused || c.runs ? 1u : 0u) << c.what;
        if (c.runs) {
            EXPECT_TRUE(m_boxes[0].text.startsWith(QStringLiteral("输出工资条失败："))) << c.what;
        }
        if (c.refused) {
            EXPECT_EQ(m_boxes[0].text, QStringLiteral("拖放了无效的Excel文件！"));
            EXPECT_EQ(m_boxes[0].caption, QStringLiteral("信息提示"));
            EXPECT_EQ(m_boxes[0].owner, &w);
        }
    }
}

TEST_F(MainWindowTest, DropsAreAcceptedFromCreationOn)
{
    TfrmZedivIRT w;
    // Drops are accepted from construction on, before the window is shown.
    EXPECT_TRUE(w.acceptDrops());
    // The help pane lives inside the lower group box, which is why the drop test below covers it
    // as a target.
    EXPECT_EQ(w.wb1->parentWidget(), w.qvgrpbx2);
}

TEST_F(MainWindowTest, AFileDropAnywhereOnTheWindowIsTheWorkbookDrop)
{
    const QString path = QStringLiteral("/tmp/长 路径/x.xlsx");
    std::unique_ptr<QMimeData> uris(uriList({QUrl::fromLocalFile(path)}));
    // What most file managers send: the file list and the same as plain text.
    std::unique_ptr<QMimeData> both(uriList({QUrl::fromLocalFile(path)}));
    both->setText(QUrl::fromLocalFile(path).toString());

    TfrmZedivIRT w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Every kind of child is a target, including the browser, the labels and the window itself.
    QWidget* targets[] = {w.edtExcelPath, w.wb1, w.qvbtbtnExport, w.qvbtbtnSelExcel, w.pb1, w.lblProcess,
                          w.QvLabel1, w.qvgrpbx2, &w};
    // Each target is tried with URLs alone and with URLs plus the same text.
    for (const QMimeData* data : {uris.get(), both.get()}) {
        for (QWidget* target : targets) {
            const char* what = target->metaObject()->className();
            m_dialogs.clear();
            w.edtExcelPath->setText(QStringLiteral("typed"));
            // With the cursor inside "typed", an edit that inserted dropped text would change the
            // text, so getting exactly the path shows that the window handled the drop.
            w.edtExcelPath->setCursorPosition(2);
            const QPoint pos = target->mapTo(&w, target->rect().center());
            QWidget* under = w.childAt(pos);
            // The target or one of its own children must be the widget under the point, so the
            // drop really reaches that target.
            ASSERT_TRUE(under == target || target->isAncestorOf(under)) << what << " is under the point";
            EXPECT_TRUE(qvtest::dragAndDrop(w.windowHandle(), pos, data)) << what << " with text " << data->hasText();
            EXPECT_EQ(m_dialogs.size(), 1u) << what << ": the run started";
            EXPECT_EQ(w.edtExcelPath->text(), path) << what << ": the path, and nothing inserted";
        }
    }
    // A refused file is refused from every child too, with the window's message.
    std::unique_ptr<QMimeData> wrong(uriList({QUrl::fromLocalFile(QStringLiteral("/tmp/pay.txt"))}));
    wrong->setText(QStringLiteral("file:///tmp/pay.txt"));
    m_boxes.clear();
    m_dialogs.clear();
    // A refused file dropped on the edit gets the window's message and starts no run.
    qvtest::dragAndDrop(w.windowHandle(), w.edtExcelPath->mapTo(&w, QPoint(5, 5)), wrong.get());
    EXPECT_TRUE(m_dialogs.empty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("拖放了无效的Excel文件！"));

    // Plain text is no file: the window leaves it to the widget under it.
    std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText(QStringLiteral("just text"));
    m_dialogs.clear();
    // Plain text is not taken by the window: the drop reports not accepted, and no run starts.
    EXPECT_FALSE(qvtest::dragAndDrop(w.windowHandle(), w.qvgrpbx2->mapTo(&w, QPoint(40, 40)), text.get(), false));
    EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(MainWindowTest, AFileFromTheCommandLineRunsOnceTheWindowIsShown)
{
    // The run reads .ods too: no extension is looked at.
    const QString ods = m_dir.filePath(QStringLiteral("十二月 工资.ods"));
    QFile ini(m_dir.filePath(QStringLiteral("sys.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Title rows 1 to 1 and title columns A to C, with CRLF line endings.
    ini.write("[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=C\r\n");
    ini.close();
    // The fake world logs the calls the run makes, so the test can check that the file was opened
    // and the application made visible.
    fake::World world;
    bool exposedAtDialog = false;
    TfrmZedivIRT w(fake::servers(world));
    const ServiceScope modals{platform::ModalService::setHandler, [&](QDialog& d) {
                                  m_dialogs.push_back(&d);
                                  // Records whether the window was already exposed when the run's
                                  // dialog appeared.
                                  exposedAtDialog = w.windowHandle() && w.windowHandle()->isExposed();
                                  EXPECT_EQ(w.edtExcelPath->text(), ods);
                                  return int(QDialog::Rejected);
                              }};
    // startWith() only stores the path; processing events before show() must not start the run.
    w.startWith(ods);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_dialogs.empty()) << "nothing before the window is shown";
    w.show();
    // Polls up to 10 seconds for the run's dialog after show().
    for (QDeadlineTimer deadline(10000); m_dialogs.empty() && !deadline.hasExpired();)
        QTest::qWait(5);
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(exposedAtDialog);
    const auto& log = world.log;
    // The log must contain an Open of the exact path and a Visible=true entry.
    EXPECT_NE(std::find(log.begin(), log.end(), "1:Open(" + ods.toStdString() + ")"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "2:Visible=true"), log.end());
    EXPECT_TRUE(m_boxes.empty());
    // Once only: showing the window again starts nothing.
    w.hide();
    w.show();
    QTest::qWait(0);
    EXPECT_EQ(m_dialogs.size(), 1u);
}

TEST_F(MainWindowTest, AMissingOrUnreadableFileFromTheCommandLineGetsTheRunsMessage)
{
    QFile junk(m_dir.filePath(QStringLiteral("junk.xlsx")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    // A missing file, a folder, and a file that is not a workbook.
    const QString paths[] = {m_dir.filePath(QStringLiteral("没有这个文件.xlsx")), m_dir.path(), junk.fileName()};
    for (const QString& path : paths) {
        m_boxes.clear();
        TfrmZedivIRT w;
        w.startWith(path);
        w.show();
        for (QDeadlineTimer deadline(10000); m_boxes.empty() && !deadline.hasExpired();)
            QTest::qWait(5);
        ASSERT_EQ(m_boxes.size(), 1u) << path.toStdString();
        EXPECT_TRUE(m_boxes[0].text.startsWith(QStringLiteral("输出工资条失败："))) << m_boxes[0].text.toStdString();
        EXPECT_EQ(m_boxes[0].caption, QStringLiteral("信息提示"));
        EXPECT_EQ(w.edtExcelPath->text(), path);
        // A failed start-up run leaves the window open with the path in the edit.
        EXPECT_TRUE(w.isVisible());
    }
}

// Every character of every caption must be in the font the control really draws with, so
// that no caption shows a missing-glyph box.
void expectCaptionInFont(const QWidget* w, const QString& caption)
{
    // A raw font from the widget's font resolves to the font actually used, which may differ from
    // the family asked for.
    const QRawFont raw = QRawFont::fromFont(w->font());
    ASSERT_TRUE(raw.isValid()) << w->font().family().toStdString();
    // On failure the code point is printed in hex, along with the caption and both font families.
    for (const QChar c : caption) {
        EXPECT_TRUE(raw.supportsCharacter(c))
            << "U+" << std::hex << int(c.unicode()) << " of \"" << caption.toStdString() << "\" missing in "
            << raw.familyName().toStdString() << " (asked for " << w->font().family().toStdString() << ")";
    }
}

TEST_F(MainWindowTest, EveryCaptionCharacterIsInTheControlsFont)
{
    TfrmZedivIRT w;
    TfrmSysOption d(&w);
    // Children of both the main window and the options dialog are checked.
    const QList<QWidget*> widgets = w.findChildren<QWidget*>() + d.findChildren<QWidget*>();
    int checked = 0;
    for (const QWidget* c : widgets) {
        QString caption;
        // The caption comes from a label's caption(), a button's text() or a group box's title();
        // other widgets are skipped.
        if (auto* label = qobject_cast<const TQvLabel*>(c))
            caption = label->caption();
        else if (auto* button = qobject_cast<const QAbstractButton*>(c))
            caption = button->text();
        else if (auto* box = qobject_cast<const TQvGroupBox*>(c))
            caption = box->title();
        if (caption.isEmpty())
            continue;
        expectCaptionInFont(c, caption);
        ++checked;
    }
    // The message texts are checked against each form's own font, and the progress label against
    // the digits and slash it will show.
    expectCaptionInFont(&w, QStringLiteral("请先选择Excel文件！信息提示拖放了无效的Excel文件！"));
    expectCaptionInFont(&d, QStringLiteral("请设置起始标题行请设置结束标题行请设置起始标题列请设置结束标题列提示信息"));
    expectCaptionInFont(w.lblProcess, QStringLiteral("处理进度： 0123456789 / "));
    // At least 15 captions must have been checked, so an empty child search cannot pass.
    EXPECT_GE(checked, 15) << "the forms' captions were found";
}

} // namespace
