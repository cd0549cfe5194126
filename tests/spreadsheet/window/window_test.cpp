// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"
#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/sheetlayout.h"
#include "spreadsheet/window/sheetview.h"
#include "spreadsheet/window/sheetwindow.h"
#include "spreadsheet/window/windowservices.h"
#include "platform/messagebox.h"
#include "tests/support/servicescope.h"
#include "tests/support/stripsbook.h"

#include "spreadsheet/export/xlsxwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPrinter>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sheetwindow;

namespace {

// The first line where two dumps differ, both versions; empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b)
{
    // QStringList::value returns an empty string past the end. A shorter dump therefore reports
    // each of its missing lines as empty against the other's text.
    const QStringList la = QString::fromStdString(a).split(QLatin1Char('\n'));
    const QStringList lb = QString::fromStdString(b).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = la.value(i), y = lb.value(i);
        if (x != y)
            return QStringLiteral("line %1:\n  got      %2\n  expected %3").arg(i + 1).arg(x, y).toStdString();
    }
    // An empty result compares equal to "" in the tests, and a mismatch prints the first differing
    // line with both versions.
    return {};
}

// Gives each test a fresh temporary folder and two handlers that live as long as the fixture.
// Message boxes are recorded and answered with m_answer. Save As choosers are recorded and
// answered with m_savePath.
class SheetWindowTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // Returns the SHA-256 of a file's bytes. Equal hashes before and after show a file was not
    // rewritten.
    static QByteArray hashOf(const QString& file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // m_dir is declared before the scopes, so it is built before them and destroyed after them.
    QTemporaryDir m_dir;
    std::vector<platform::MessageRequest> m_messages;
    std::vector<FileRequest> m_saveRequests;
    // Until a test sets another answer, every question is answered Cancel and every save chooser
    // gets an empty path.
    QMessageBox::StandardButton m_answer = QMessageBox::Cancel;
    QString m_savePath;
    ServiceScope m_boxes{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& m) {
                             m_messages.push_back(m);
                             return m_answer;
                         }};
    ServiceScope m_saveChooser{WindowServices::setSaveFileHandler, [this](const FileRequest& r) {
                                   m_saveRequests.push_back(r);
                                   return m_savePath;
                               }};
};

} // namespace

TEST_F(SheetWindowTest, UntitledWorkbookAsksBeforeClosing)
{
    struct Case {
        QMessageBox::StandardButton answer;
        const char* saveTo; // what the Save As chooser answers; empty is cancel
        bool closes;
        bool written;
    };
    // The four cases: Cancel keeps the window open; Discard closes without writing; Save with a
    // cancelled chooser keeps it open; Save with a name writes the file and closes.
    const Case cases[] = {
        {QMessageBox::Cancel, "", false, false},
        {QMessageBox::Discard, "", true, false},
        {QMessageBox::Save, "", false, false},          // Save, then Save As cancelled
        {QMessageBox::Save, "工资 条/工资条 一月", true, true}, // ".xlsx" is added
    };
    // The target folder of the last case is made once, because the chooser returns a path inside
    // it.
    QDir(m_dir.path()).mkpath(QStringLiteral("工资 条"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << int(c.answer) << " file '" << c.saveTo << "'");
        m_messages.clear();
        m_saveRequests.clear();
        m_answer = c.answer;
        // An empty saveTo becomes an empty QString, which the chooser handler returns as a cancel.
        m_savePath = *c.saveTo ? path(c.saveTo) : QString();
        SheetWindow window;
        window.setUntitledWorkbook(makeStripsBook({5, 2, 6}), QStringLiteral("工作簿1"));
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("工作簿1 - Qelvo"));
        EXPECT_TRUE(window.isModified());

        // close reports whether the window really closed after the question.
        EXPECT_EQ(window.close(), c.closes);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, QStringLiteral("是否保存对工作簿1的更改？"));
        EXPECT_EQ(m_messages[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // The Save As chooser is asked only when the answer was Save.
        EXPECT_EQ(m_saveRequests.size(), c.answer == QMessageBox::Save ? 1u : 0u);
        // For the empty cases this is the folder path plus ".xlsx", which must not exist either.
        const QString saved = path(c.saveTo) + QStringLiteral(".xlsx");
        EXPECT_EQ(QFile::exists(saved), c.written);
        if (c.written) {
            EXPECT_FALSE(window.isModified());
            EXPECT_EQ(window.windowTitle(), QStringLiteral("工资条 一月.xlsx - Qelvo"));
            // A saved workbook closes without asking again.
            m_messages.clear();
            // Shown again so the second close acts on a visible window. Only one question may be
            // recorded, and here that means none.
            window.show();
            EXPECT_TRUE(window.close());
            EXPECT_TRUE(m_messages.empty());
        }
    }
}

TEST_F(SheetWindowTest, SaveAsRoundTripsThroughTheEngine)
{
    auto original = makeStripsBook({20, 2, 6});
    // Landscape is set so the print setup must survive the save and read.
    original->sheet(0).printSetup().landscape = true;
    // The expected dump is taken before the book is moved into the window.
    const std::string expected = ss::dumpWorkbook(*original);
    SheetWindow window;
    window.setUntitledWorkbook(std::move(original), QStringLiteral("工作簿1"));
    const QString target = path("输出 工资条.xlsx");
    ASSERT_TRUE(window.saveAs(target));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(window.savedPath(), target);
    // encodeName turns the path into local 8-bit bytes for the engine's std::string file name.
    const auto back = ss::readWorkbook(QFile::encodeName(target).toStdString());
    EXPECT_EQ(firstDifference(ss::dumpWorkbook(*back), expected), "");

    // A place that cannot be written is reported, and the workbook stays unsaved.
    SheetWindow other;
    other.setUntitledWorkbook(makeStripsBook({2, 1, 3}), QStringLiteral("工作簿1"));
    // The missing folder makes the write fail. The window must report it once and stay modified.
    EXPECT_FALSE(other.saveAs(path("no such folder/x.xlsx")));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("无法保存")));
    EXPECT_TRUE(other.isModified());
}

TEST_F(SheetWindowTest, OpenedFileIsNeverWritten)
{
    const QString source = path("源 工资表.xlsx");
    // The source is written with the engine's own writer, and its hash is the baseline for every
    // later check.
    ss::writeXlsx(*makeStripsBook({3, 1, 4}), QFile::encodeName(source).toStdString());
    const QByteArray before = hashOf(source);

    SheetWindow window;
    window.openFile(source);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("源 工资表.xlsx - Qelvo"));
    EXPECT_FALSE(window.isModified());
    ASSERT_NE(window.workbook(), nullptr);
    // Three strips of three rows fill rows 0 to 8. The used range ends at 7, before the last empty
    // row.
    EXPECT_EQ(window.view()->layout()->usedRange()->lastRow, 7u);

    // Save As onto the source itself is refused with a message.
    EXPECT_FALSE(window.saveAs(source));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(hashOf(source), before);
    // Elsewhere it is written; the source still is not touched.
    EXPECT_TRUE(window.saveAs(path("copy.xlsx")));
    EXPECT_TRUE(QFile::exists(path("copy.xlsx")));
    EXPECT_EQ(hashOf(source), before);
    // Closing an opened workbook asks nothing.
    m_messages.clear();
    // An opened workbook that was never changed closes without a question.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(m_messages.empty());

    // Files that are not workbooks fail with the engine's error.
    QFile junk(path("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    SheetWindow broken;
    // A file with bad content and a file that does not exist both throw ss::Error from openFile.
    EXPECT_THROW(broken.openFile(path("junk.xlsx")), ss::Error);
    EXPECT_THROW(broken.openFile(path("missing.xlsx")), ss::Error);
}

TEST_F(SheetWindowTest, NoSaveExportOrPrintWritesOverTheSalaryWorkbookOrADevice)
{
    const QString salary = path("十二月 工资.xlsx");
    ss::writeXlsx(*makeStripsBook({3, 1, 4}), QFile::encodeName(salary).toStdString());
    const QByteArray before = hashOf(salary);
    const QString fifo = path("fifo");
    // Opening a named pipe for writing blocks until a reader appears, so every output path must
    // turn it away by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Strips whose cells came from the salary workbook, as a run leaves them.
    auto strips = makeStripsBook({6, 1, 4});
    // Recording the salary file as a source makes it a target that save, export and print must all
    // refuse.
    strips->addSourceFile(QFile::encodeName(salary).toStdString());
    SheetWindow window;
    window.setUntitledWorkbook(std::move(strips), QStringLiteral("工作簿1"));

    // Each target comes with a fragment of text that the refusals for it must contain.
    const struct {
        QString target;
        const char* says;
    } cases[] = {
        {salary, "输出会替换工资表本身"},
        {fifo, "不是普通文件"},
        {QStringLiteral("/dev/null"), "不是普通文件"},
    };
    for (const auto& c : cases) {
        const QString what = c.target;
        m_messages.clear();
        EXPECT_FALSE(window.saveAs(c.target)) << what.toStdString();
        EXPECT_FALSE(window.exportPdf(c.target)) << what.toStdString();
        {
            // The print dialog handler sends the print to the same target as a PDF file, so
            // printing meets the same checks.
            const ServiceScope printToFile{WindowServices::setPrintDialogHandler, [&](QPrinter& printer, QWidget*) {
                                               printer.setOutputFormat(QPrinter::PdfFormat);
                                               printer.setOutputFileName(c.target);
                                               return true;
                                           }};
            EXPECT_FALSE(window.print()) << what.toStdString();
        }
        // Each target gives exactly three messages, one each from saveAs, exportPdf and print.
        ASSERT_EQ(m_messages.size(), 3u) << what.toStdString();
        for (const auto& m : m_messages)
            EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.says))) << m.text.toStdString();
    }
    EXPECT_EQ(hashOf(salary), before);
    EXPECT_TRUE(window.isModified());
    // QDir::System is needed to list the fifo. Only the fifo and the salary file may remain, so no
    // partly written file is left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{"fifo", "十二月 工资.xlsx"}))
        << "no temporary file left";

    // The same refusal for a salary workbook named on the window's command line.
    SheetWindow handedOver;
    handedOver.setUntitledWorkbook(makeStripsBook({2, 1, 3}), QStringLiteral("工作簿1"));
    // setProtectedFiles names the salary file directly, with no source recorded in the workbook,
    // and must trigger the same refusal.
    handedOver.setProtectedFiles({salary});
    m_messages.clear();
    EXPECT_FALSE(handedOver.saveAs(salary));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("输出会替换工资表本身"))) << m_messages[0].text.toStdString();
    EXPECT_EQ(hashOf(salary), before);
}

TEST_F(SheetWindowTest, TabsShowEverySheet)
{
    auto book = makeStripsBook({3, 1, 4});
    // The second sheet holds one text cell at row 0, so its used range ends at row 0.
    ss::Sheet& second = book->addSheet("第二页");
    second.setText(0, 0, "hello");
    book->setActiveSheet(1);
    SheetWindow window;
    window.setUntitledWorkbook(std::move(book), QStringLiteral("工作簿1"));
    ASSERT_EQ(window.tabBar()->count(), 2);
    EXPECT_EQ(window.tabBar()->tabText(1), QStringLiteral("第二页"));
    // The workbook's active sheet is shown first.
    EXPECT_EQ(window.currentSheet(), 1);
    EXPECT_EQ(window.view()->layout()->usedRange()->lastRow, 0u);
    // Switching the tab must swap the view's layout to the chosen sheet: 3 strips end at row 7.
    window.tabBar()->setCurrentIndex(0);
    EXPECT_EQ(window.currentSheet(), 0);
    EXPECT_EQ(window.view()->layout()->usedRange()->lastRow, 7u);
}

TEST(SheetWindowFixture, ShowsASavedWorkbookWithItsFormats)
{
    SheetWindow window;
    // QELVO_TEST_DATA is joined to the rest of the path by string literal concatenation.
    window.openFile(QStringLiteral(QELVO_TEST_DATA "/sheetwindow/formats.xlsx"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("formats.xlsx - Qelvo"));
    EXPECT_EQ(window.tabBar()->tabText(0), QStringLiteral("工资条"));
    const SheetLayout& layout = *window.view()->layout();
    // The layout counts in pixels at 96 per inch: 30 pt × 96 / 72 = 40. Widths are characters
    // times 7 px, rounded: 12.71 × 7 ≈ 89.
    EXPECT_EQ(layout.rowHeight(0), 40);     // 30 pt
    EXPECT_EQ(layout.columnWidth(0), 89);   // 12.71 characters of 7 px
    EXPECT_EQ(layout.columnWidth(4), 145);  // 20.71
    EXPECT_EQ(layout.columnWidth(1), 64);   // standard
    ASSERT_NE(layout.mergeAt(0, 4), nullptr);
    // A cell inside a merge maps to the whole merged range, not only to itself.
    EXPECT_EQ(*layout.mergeAt(0, 4), (ss::Range{0, 0, 0, 4}));

    const ss::Sheet& sheet = window.workbook()->sheet(0);
    const CellPresenter& p = *window.presenter();
    // The presenter formats numbers through each cell's number format: a date, a number with
    // thousands separators and two decimals, and a percentage.
    EXPECT_EQ(p.look(sheet, ss::RowIndex(2), ss::ColIndex(1)).text, QStringLiteral("2024/1/31"));
    EXPECT_EQ(p.look(sheet, ss::RowIndex(2), ss::ColIndex(2)).text, QStringLiteral("12,345.68"));
    EXPECT_EQ(p.look(sheet, ss::RowIndex(2), ss::ColIndex(3)).text, QStringLiteral("8.25%"));
    const CellLook title = p.look(sheet, ss::RowIndex(0), ss::ColIndex(0));
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.font.pixelSize(), 21);
    EXPECT_EQ(title.alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    const CellLook caption = p.look(sheet, ss::RowIndex(1), ss::ColIndex(0));
    EXPECT_EQ(caption.fill, QColor(0xD9, 0xE1, 0xF2));
    EXPECT_EQ(caption.borders.bottom.style, ss::BorderStyle::Medium);
    EXPECT_EQ(caption.borders.bottom.color, ss::rgb(0, 0, 0xFF));
    const ss::Borders b = p.look(sheet, ss::RowIndex(2), ss::ColIndex(2)).borders;
    EXPECT_EQ(b.left.style, ss::BorderStyle::Thin);
    EXPECT_EQ(b.right.style, ss::BorderStyle::Double);
    EXPECT_EQ(b.top.style, ss::BorderStyle::Dashed);
    EXPECT_EQ(b.bottom.style, ss::BorderStyle::Thick);
}
