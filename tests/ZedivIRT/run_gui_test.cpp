// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The payslip run from the main window's output button, on the real engine and the payroll
// fixture in every format the engine reads.
#include "ZedivIRT/ZedivIRT.h"

#include "Option/Option.h"
#include "ZedivIRT/paintpacer.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "tests/support/servicescope.h"
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/model/workbook.h"
#include "tests/support/fakeexcel.h"
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"
#include "widgets/qvlabel.h"
#include "widgets/progressbar.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the SHA-256 of the file's bytes, or an empty array when the file cannot be opened.
// Comparing the hash before and after a run shows whether the run wrote to the salary workbook.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Each test runs once per file extension. The fixture copies that format's payroll fixture into a
// temporary folder, writes a sys.ini beside it, and sends sys.ini lookups, message boxes and modal
// dialogs to handlers held as members.
class RunGuiTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The source path is built from QELVO_TEST_DATA and the parameter, so "xls" gives
        // .../payroll/input.xls.
        const QString source = QStringLiteral(QELVO_TEST_DATA "/payroll/input.") + QLatin1String(GetParam());
        // A missing fixture is a failure: the run in that format would go untested.
        ASSERT_TRUE(QFile::exists(source)) << source.toStdString();
        // The copy's name holds a space and non-ASCII characters, so the run is checked on such a
        // path. Only this copy is ever opened, never the fixture itself.
        m_input = m_dir.filePath(QStringLiteral("工资 表.") + QLatin1String(GetParam()));
        ASSERT_TRUE(QFile::copy(source, m_input));
        // These defaults are title rows 2 to 3 and columns A to H. A test that needs other
        // settings calls writeIni again before it builds the window.
        writeIni("[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=H\r\n");
    }

    // Opening WriteOnly truncates, so each call replaces the whole file. A failed ASSERT here
    // returns only from this helper, not from the test.
    void writeIni(const QByteArray& bytes)
    {
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Engine servers whose output is kept here instead of shown in a window.
    ss::ServerFactory servers()
    {
        // Every workbook the engine would show is pushed onto m_shown, so its size counts the runs
        // that reached output.
        return ss::engineServers([this](std::shared_ptr<ss::Workbook> book) { m_shown.push_back(std::move(book)); });
    }

    // Members initialise in declaration order. m_dir must come first because m_ini is derived from
    // it, and m_ini must come before m_iniScope, which reads it.
    QTemporaryDir m_dir;
    QString m_input;
    QString m_ini = m_dir.filePath(QStringLiteral("sys.ini"));
    // Holds the text of every message box, in the order the boxes were raised.
    QStringList m_boxes;
    // Counts modal dialogs opened. A run opens the settings dialog once, so this also counts runs
    // started.
    int m_dialogs = 0;
    std::vector<std::shared_ptr<ss::Workbook>> m_shown;
    ServiceScope m_iniScope{platform::setSysIniPathForTesting, m_ini.toStdString()};
    // Records the text and answers Ok, so no real box waits for a click.
    ServiceScope m_boxScope{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& r) {
                                m_boxes.push_back(r.text);
                                return QMessageBox::Ok;
                            }};
    // The clerk confirms the dialog as it stands.
    ServiceScope m_modals{platform::ModalService::setHandler, [this](QDialog& d) {
                              // The cast treats every modal as the settings dialog. The handler
                              // returns whatever result btnOKClick left on it.
                              ++m_dialogs;
                              static_cast<TfrmSysOption&>(d).btnOKClick();
                              return d.result();
                          }};
};

TEST_P(RunGuiTest, BuildsTheStripsAndLeavesTheSalaryWorkbookAlone)
{
    const QByteArray before = hashOf(m_input);
    // The window is built on engine servers that keep their output in m_shown instead of showing
    // it.
    TfrmZedivIRT w(servers());
    w.show();
    w.edtExcelPath->setText(m_input);
    // The click runs the export to its end before returning, so the checks below see the finished
    // state.
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);

    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
    // Exactly one dialog means the settings dialog was confirmed once and the run went on from it.
    EXPECT_EQ(m_dialogs, 1);
    ASSERT_EQ(m_shown.size(), 1u);
    // The fixture holds four employees, so the bar ends at 4 of 4.
    EXPECT_EQ(w.pb1->maximum(), 4);
    EXPECT_EQ(w.pb1->value(), 4);
    EXPECT_EQ(w.lblProcess->caption(), QStringLiteral("处理进度： 4 / 4 "));
    // An unchanged hash shows the run read the salary workbook without saving over it.
    EXPECT_EQ(hashOf(m_input), before);

    const ss::Workbook& book = *m_shown[0];
    const ss::Sheet& sheet = book.sheet(0);
    // Strip i: header rows at 4i+1 and 4i+2, the employee at 4i+3, row 4i+4 blank.
    const char* names[] = {"张三", "李四", "  ", "王五"};
    for (int i = 0; i < 4; ++i) {
        // Row indices here are zero-based. For i = 1, top is 4: the header occupies rows 4 and 5,
        // the employee row 6, and row 7 stays empty.
        const ss::RowIndex top = ss::RowIndex(4 * i);
        ASSERT_NE(sheet.cell(top, 0), nullptr) << i;
        EXPECT_EQ(sheet.text(*sheet.cell(top, 0)), "工号") << i;
        EXPECT_EQ(sheet.text(*sheet.cell(top, 3)), "应发") << i;
        EXPECT_EQ(sheet.text(*sheet.cell(top + 1, 4)), "津贴") << i;
        // Employee numbers run 1001 to 1004. names[2] is two spaces, and that text is expected to
        // be copied unchanged.
        EXPECT_EQ(sheet.cell(top + 2, 0)->number, 1001 + i) << i;
        EXPECT_EQ(sheet.text(*sheet.cell(top + 2, 1)), names[i]) << i;
        // A null row means the gap row was never created, not merely left with empty cells.
        EXPECT_EQ(sheet.row(top + 3), nullptr) << "blank row after strip " << i;
        // Each strip repeats the header's three merges, shifted down by 4i rows.
        const ss::Range headerMerges[] = {{top, 0, top + 1, 0}, {top, 3, top, 5}, {top, 7, top + 1, 7}};
        for (const ss::Range& m : headerMerges)
            EXPECT_NE(std::find(sheet.merges().begin(), sheet.merges().end(), m), sheet.merges().end())
                << "merge at strip " << i;
    }
    // Styles come along: the header is bold on a yellow fill, money keeps its format.
    const ss::CellStyle& head = book.styles().at(sheet.cell(4, 0)->style);
    EXPECT_TRUE(head.font.bold);
    EXPECT_EQ(head.fill.fgColor, ss::rgb(0xFF, 0xFF, 0x99));
    EXPECT_EQ(head.borders.left.style, ss::BorderStyle::Thin);
    EXPECT_EQ(book.styles().at(sheet.cell(6, 3)->style).numberFormat, "#,##0.00");
    // Widths of A to H, nothing of the title row.
    const double widths[] = {8, 10, 12, 11, 11, 11, 11, 12};
    // A tolerance of 0.3 allows for rounding of column widths in each format.
    for (int c = 0; c < 8; ++c)
        EXPECT_NEAR(sheet.columnWidth(ss::ColIndex(c)), widths[c], 0.3) << c;
    // The last strip's employee sits at row 4·3+2 = 14. Its blank row 15 holds no cells, so the
    // used range ends at 14.
    EXPECT_EQ(sheet.usedRange()->lastRow, 14u);
}

TEST_P(RunGuiTest, AFailedRunSaysWhyAndWritesNothing)
{
    const QByteArray before = hashOf(m_input);
    // An empty EndTitleCol is the value the run's own check refuses.
    writeIni("[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=\r\n");
    // The dialog's OK would refuse the empty column; the clerk closes it instead.
    const ServiceScope modals{platform::ModalService::setHandler, [this](QDialog&) {
                                  ++m_dialogs;
                                  return int(QDialog::Rejected);
                              }};
    TfrmZedivIRT w(servers());
    w.edtExcelPath->setText(m_input);
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
    // Exactly one box: the refusal. No other message comes before or after it.
    ASSERT_EQ(m_boxes.size(), 1);
    // The same check as the tool's and the dry run's, said in Chinese, before any output.
    EXPECT_EQ(m_boxes[0], QStringLiteral("输出工资条失败：结束标题列为空")) << m_boxes[0].toStdString();
    EXPECT_TRUE(m_shown.empty());
    EXPECT_EQ(hashOf(m_input), before);
    // A value of 0 shows the bar was never advanced.
    EXPECT_EQ(w.pb1->value(), 0) << "the failure came before the progress started";
}

TEST_P(RunGuiTest, ASysIniThatCannotBeWrittenEndsWithoutARunWhenTheDialogIsClosed)
{
    // A file where the folder of sys.ini should be refuses every write, root's too.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString ini = m_dir.filePath(QStringLiteral("blocker/sys.ini"));
    const ServiceScope iniScope{platform::setSysIniPathForTesting, ini.toStdString()};
    // The clerk tries OK (refused again), then closes the dialog by its close box.
    const ServiceScope modals{platform::ModalService::setHandler, [this](QDialog& d) {
                                  ++m_dialogs;
                                  static_cast<TfrmSysOption&>(d).btnOKClick();
                                  d.reject();
                                  return d.result();
                              }};
    TfrmZedivIRT w(servers());
    w.edtExcelPath->setText(m_input);
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
    const QString says = QStringLiteral("无法写入设置文件“%1”：路径中有一项不是文件夹").arg(ini);
    // Two identical messages: one when the dialog opens and reads the settings, one when OK tries
    // to save them.
    EXPECT_EQ(m_boxes, (QStringList{says, says})) << "on opening and on OK; nothing after the close";
    EXPECT_TRUE(m_shown.empty()) << "no run";
    // A maximum of 100 is the bar as built, so the run never reached the point where it sets the
    // range.
    EXPECT_EQ(w.pb1->maximum(), 100) << "the progress was not touched";
}

TEST_P(RunGuiTest, FailuresAreSaidInChinese)
{
    // The copied formulas workbook supplies the case of a formula with no saved result that uses
    // an unsupported function.
    const QString formulas = m_dir.filePath(QStringLiteral("公式.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_TEST_DATA "/formulas/input.xlsx"), formulas));
    const QString missing = m_dir.filePath(QStringLiteral("没有.xlsx"));
    const struct {
        QString path;
        QByteArray ini;
        QString says;
    } cases[] = {
        {missing, "[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=H\r\n",
         QStringLiteral("输出工资条失败：找不到文件“%1”").arg(missing)},
        {formulas, "[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=M\r\n",
         QStringLiteral("输出工资条失败：单元格 工资!M2 的公式 =VLOOKUP(A2,'补贴'!A2:B4,2,0) 在文件中没有保存结果，"
                        "这里也无法计算：不支持函数 VLOOKUP")},
        {m_input, "[option]\r\nStartTitleRow=3\r\nEndTitleRow=3\r\nStartTitleCol=B\r\nEndTitleCol=H\r\n",
         QStringLiteral("输出工资条失败：表头区域 B3:H3 截断了合并单元格 B2:B3，复制只能包含整个合并区域：请调整表头行或列")},
    };
    // Each case writes its own settings and builds a fresh window. m_boxes is cleared per case,
    // but m_shown is not, so the final check covers all three cases.
    for (const auto& c : cases) {
        writeIni(c.ini);
        m_boxes.clear();
        TfrmZedivIRT w(servers());
        w.edtExcelPath->setText(c.path);
        QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
        EXPECT_EQ(m_boxes, QStringList{c.says});
    }
    EXPECT_TRUE(m_shown.empty());
}

TEST_P(RunGuiTest, CloseAndSecondRunWhileRunningWaitForTheEnd)
{
    TfrmZedivIRT w(servers());
    w.show();
    w.edtExcelPath->setText(m_input);
    int closedWhileRunning = 0;
    // These fire inside the run, while it lets events through after its first strip.
    QTimer::singleShot(0, &w, [&] {
        // The second click arrives while the first run is active. It opens no dialog and raises no
        // message.
        QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton); // a second run: refused quietly
        w.close();                                           // recorded; the window stays
        // This is set to 1 only if, right after close(), the window is still visible and the run
        // still active.
        closedWhileRunning = w.isVisible() && w.running() ? 1 : 0;
    });
    QTest::mouseClick(w.qvbtbtnExport, Qt::LeftButton);
    EXPECT_EQ(closedWhileRunning, 1);
    // A single dialog shows the second click never started a run of its own.
    EXPECT_EQ(m_dialogs, 1) << "one run only";
    ASSERT_EQ(m_shown.size(), 1u) << "the run went on to its end";
    EXPECT_EQ(w.pb1->value(), 4);
    // The close recorded during the run takes effect once the run returns.
    EXPECT_FALSE(w.isVisible()) << "closed once the run had returned";
    EXPECT_TRUE(m_boxes.isEmpty());
}

// Each TEST_P above runs three times, on the xlsx, xls and ods copies of the payroll fixture.
INSTANTIATE_TEST_SUITE_P(Formats, RunGuiTest, ::testing::Values("xlsx", "xls", "ods"));

// Records, at every paint of a widget, what `state` says the widget showed.
class PaintLog : public QObject {
public:
    // The log has no parent. It watches the widget only through the event filter, which Qt drops
    // when the log is destroyed.
    PaintLog(QWidget* widget, std::function<QString()> state)
        : m_state(std::move(state))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The state is captured when the paint event arrives, before the widget draws.
        if (event->type() == QEvent::Paint)
            painted << m_state();
        // The base eventFilter returns false, so every paint still reaches the widget.
        return QObject::eventFilter(watched, event);
    }
    // Holds one entry per paint event received, in arrival order.
    QStringList painted;

private:
    std::function<QString()> m_state;
};

// The run's edges as the window shows them, on the recording server.
class RunGuiEdgeTest : public ::testing::Test {
protected:
    // Every test uses this path. What the run reads for it comes from m_world.values.
    void SetUp() override { m_window.edtExcelPath->setText(QStringLiteral("/srv/工资.xlsx")); }
    void writeIni(const QByteArray& bytes)
    {
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Matches whole entries of m_world.log, such as "1:Quit", exactly.
    bool logged(const std::string& entry) const
    {
        return std::find(m_world.log.begin(), m_world.log.end(), entry) != m_world.log.end();
    }

    QTemporaryDir m_dir;
    QString m_ini = m_dir.filePath(QStringLiteral("sys.ini"));
    // Keeps whole requests, so tests can check the caption as well as the text.
    std::vector<platform::MessageRequest> m_boxes;
    fake::World m_world;
    ServiceScope m_iniScope{platform::setSysIniPathForTesting, m_ini.toStdString()};
    ServiceScope m_boxScope{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& r) {
                                m_boxes.push_back(r);
                                return QMessageBox::Ok;
                            }};
    // Presses OK on the dialog as it stands and returns the result that click left.
    ServiceScope m_modals{platform::ModalService::setHandler, [](QDialog& d) {
                              static_cast<TfrmSysOption&>(d).btnOKClick();
                              return d.result();
                          }};
    // Declared last, the window is built after the sys.ini and handler scopes exist, and destroyed
    // before them.
    TfrmZedivIRT m_window{fake::servers(m_world)};
};

TEST_F(RunGuiEdgeTest, AFailureInTheMiddleLeavesTheBarAndLineWhereItStood)
{
    writeIni("[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=C\r\n");
    // Cells A2 to A6 give five employees, so the bar's range is 5.
    for (int r = 2; r <= 6; ++r)
        m_world.values["A" + std::to_string(r)] = "员工" + std::to_string(r);
    // Fires while the run lets events through after its first strip: the next paste fails.
    QTimer::singleShot(0, &m_window, [this] { m_world.failOn.insert("Paste"); });
    m_window.show();
    m_window.qvbtbtnExportClick();

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(QStringLiteral("输出工资条失败："))) << m_boxes[0].text.toStdString();
    EXPECT_EQ(m_window.pb1->maximum(), 5);
    // The failure leaves the bar at 1 of 5 rather than resetting or completing it.
    EXPECT_EQ(m_window.pb1->value(), 1);
    EXPECT_EQ(m_window.lblProcess->caption(), QStringLiteral("处理进度： 1 / 5 "));
    // Both Quit entries are logged after the failure, so the servers are still told to quit on the
    // error path.
    EXPECT_TRUE(logged("1:Quit"));
    EXPECT_TRUE(logged("2:Quit"));
    // Nothing is shown after a failure, and the window is no longer running.
    EXPECT_FALSE(m_world.visibleShown);
    EXPECT_FALSE(m_window.running());
}

TEST_F(RunGuiEdgeTest, ProgressIsSetAfterEveryStripWhilePaintsStayBounded)
{
    writeIni("[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=C\r\n");
    // 3000 strips give enough yields and elapsed time to measure how often paints happen.
    const int n = 3000;
    for (int r = 2; r <= n + 1; ++r)
        m_world.values["A" + std::to_string(r)] = "x";
    m_window.show();
    // Waiting for the window to be exposed means paints actually happen during the run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    PaintLog bar(m_window.pb1, [this] { return QString::number(m_window.pb1->value()); });
    PaintLog line(m_window.lblProcess, [this] { return m_window.lblProcess->caption(); });

    // What the widgets hold each time the run lets events through, i.e. after each strip.
    std::vector<std::pair<int, QString>> seen;
    // An interval of 0 fires whenever the run processes events. The maximum check skips yields
    // that come before the run sets the range to n.
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (m_window.running() && m_window.pb1->maximum() == n)
            seen.emplace_back(m_window.pb1->value(), m_window.lblProcess->caption());
    });
    probe.start();
    QElapsedTimer clock;
    clock.start();
    m_window.qvbtbtnExportClick();
    const qint64 ms = clock.elapsed();
    probe.stop();

    ASSERT_TRUE(m_boxes.empty());
    // Exactly n samples prove the run yields once per strip, and that the bar and line already
    // show each strip when it does.
    ASSERT_EQ(seen.size(), std::size_t(n)) << "one look per strip";
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(seen[std::size_t(i)].first, i + 1);
        ASSERT_EQ(seen[std::size_t(i)].second, QStringLiteral("处理进度： %1 / %2 ").arg(i + 1).arg(n));
    }
    // At most one paint per 33 ms, and the final one.
    EXPECT_LE(bar.painted.size(), ms / 33 + 2) << ms << " ms";
    EXPECT_LE(line.painted.size(), ms / 33 + 2) << ms << " ms";
    // After the run returns, the pacer holds no pending paint.
    EXPECT_FALSE(m_window.paintPacer()->active());
}

TEST_F(RunGuiEdgeTest, TheLastStateIsPaintedAtTheEndAndAtAFailure)
{
    writeIni("[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=C\r\n");
    for (int r = 2; r <= 41; ++r)
        m_world.values["A" + std::to_string(r)] = "x";
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    // Pending paints from showing the window are flushed first, so the logs attached next record
    // only the run's own paints.
    QCoreApplication::processEvents();
    PaintLog bar(m_window.pb1, [this] { return QString::number(m_window.pb1->value()); });
    PaintLog line(m_window.lblProcess, [this] { return m_window.lblProcess->caption(); });
    m_window.qvbtbtnExportClick();
    ASSERT_TRUE(m_world.visibleShown);
    ASSERT_FALSE(bar.painted.isEmpty());
    ASSERT_FALSE(line.painted.isEmpty());
    // The last paint shows the end state, even though the pacer skips intermediate paints.
    EXPECT_EQ(bar.painted.last(), QStringLiteral("40"));
    EXPECT_EQ(line.painted.last(), QStringLiteral("处理进度： 40 / 40 "));

    // A failure after strip 7: that state is on the screen when the message comes.
    m_world = fake::World{};
    for (int r = 2; r <= 41; ++r)
        m_world.values["A" + std::to_string(r)] = "x";
    int strips = 0;
    QTimer failLater;
    failLater.setInterval(0);
    // The timer ticks once per yield while the run is active. On the seventh tick, pastes start
    // failing, so the next strip fails after strip 7 was counted.
    QObject::connect(&failLater, &QTimer::timeout, [&] {
        if (m_window.running() && ++strips == 7)
            m_world.failOn.insert("Paste");
    });
    failLater.start();
    QStringList paintedAtMessage;
    // The handler snapshots the last painted states at the moment the failure message is raised.
    const ServiceScope boxes{platform::MessageBoxService::setHandler, [&](const platform::MessageRequest& r) {
                                 m_boxes.push_back(r);
                                 paintedAtMessage << bar.painted.last() << line.painted.last();
                                 return QMessageBox::Ok;
                             }};
    m_window.qvbtbtnExportClick();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(paintedAtMessage, (QStringList{"7", QStringLiteral("处理进度： 7 / 40 ")}));
}

TEST_F(RunGuiEdgeTest, NoEmployeesGivesAnEmptyBarAndLeavesTheLine)
{
    writeIni("[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=C\r\n");
    // What an earlier run left.
    m_window.pb1->setMaximum(9);
    m_window.pb1->setValue(7);
    m_window.lblProcess->setCaption(QStringLiteral("处理进度： 7 / 9 "));
    m_window.show();
    m_window.qvbtbtnExportClick();

    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_world.visibleShown) << "the empty output is still shown";
    // With zero employees, the bar's range and value are both set to 0. The text line is left as
    // the earlier run wrote it.
    EXPECT_EQ(m_window.pb1->maximum(), 0);
    EXPECT_EQ(m_window.pb1->value(), 0);
    EXPECT_EQ(m_window.lblProcess->caption(), QStringLiteral("处理进度： 7 / 9 "));
}

TEST_F(RunGuiEdgeTest, FirstRunWithoutSettingsAsksForTheLastColumn)
{
    // The test starts with no sys.ini at all.
    ASSERT_FALSE(QFile::exists(m_ini));
    QStringList shownFields;
    const ServiceScope modals{platform::ModalService::setHandler, [&](QDialog& d) {
                                  auto& dialog = static_cast<TfrmSysOption&>(d);
                                  // The fields are recorded before OK is pressed, so they show the
                                  // defaults the dialog opened with.
                                  shownFields << dialog.edtRowStart->text() << dialog.edtRowEnd->text()
                                              << dialog.edtColStart->text() << dialog.edtColEnd->text();
                                  // OK on the untouched fields, as a clerk would press it.
                                  QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
                                  // With the end column empty, OK warns and keeps the dialog open
                                  // instead of accepting.
                                  EXPECT_NE(d.result(), int(QDialog::Accepted)) << "the dialog stays open";
                                  // Then the clerk closes it with its close box.
                                  return int(QDialog::Rejected);
                              }};
    m_window.qvbtbtnExportClick();

    // The defaults are row 1 to row 1 and column A, with no end column.
    EXPECT_EQ(shownFields, (QStringList{"1", "1", "A", ""}));
    ASSERT_EQ(m_boxes.size(), 2u);
    // The first box comes from the dialog's OK. The second comes from the run that follows the
    // closed dialog.
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("请设置结束标题列"));
    EXPECT_EQ(m_boxes[0].caption, QStringLiteral("提示信息"));
    // The run goes on with the empty last column, which its check refuses before any output.
    EXPECT_EQ(m_boxes[1].text, QStringLiteral("输出工资条失败：结束标题列为空"));
    // The log shows a Quit for the first server and no create for a second one, so the refusal
    // came before any output workbook.
    EXPECT_TRUE(logged("1:Quit"));
    EXPECT_FALSE(logged("2:create"));
}

} // namespace
