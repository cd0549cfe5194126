// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/pagesetupdialog.h"
#include "spreadsheet/window/printpreview.h"
#include "spreadsheet/window/sheetlayout.h"
#include "spreadsheet/window/sheetprint.h"
#include "spreadsheet/window/sheetwindow.h"
#include "spreadsheet/window/windowservices.h"
#include "platform/messagebox.h"
#include "tests/support/servicescope.h"
#include "tests/support/stripsbook.h"

#include <QCheckBox>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sheetwindow;

namespace {

// Holds what pdfInfo scrapes from the command's report. pages stays -1 and pageSize stays empty
// when the matching line is absent, so a failed run or a missing tool fails the page-count
// comparisons.
struct PdfInfo {
    int pages = -1;
    QString pageSize;
};

// Runs the pdfinfo command on the file and parses its standard output with two regular
// expressions. It waits at most 30 seconds, then reads whatever output there is, even if the
// process never started or never finished.
PdfInfo pdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    // The digits after "Pages:" become the count; a report line "Pages:   4" gives 4.
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    // The size is the rest of that line, trimmed. The tests check only its leading width in
    // points: 595 for A4 portrait, 842 for A4 landscape.
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(out);
    if (size.hasMatch())
        info.pageSize = size.captured(1).trimmed();
    return info;
}

// The rows of each page follow on from the last, and every page after the first begins at a
// strip's first row or at the empty row that ends one.
void expectWholeStrips(const SheetPrint& print, int period)
{
    // next is the row the following page must start at, beginning at row 0. Any gap or overlap
    // between consecutive page areas fails the first check.
    ss::RowIndex next = 0;
    for (int i = 0; i < print.pageCount(); ++i) {
        const ss::Range& a = print.pageArea(i);
        EXPECT_EQ(a.firstRow, next) << "page " << i + 1;
        next = a.lastRow + 1;
        if (i > 0) {
            // Rows are taken to repeat in blocks of period rows. A page may start at offset 0 (a
            // strip's first row) or at offset period - 1 (the empty row that ends it). With period
            // 4, rows 8 and 11 pass and rows 9 and 10 fail.
            const int inStrip = int(a.firstRow) % period;
            EXPECT_TRUE(inStrip == 0 || inStrip == period - 1) << "page " << i + 1 << " starts at row " << a.firstRow;
        }
    }
}

using SheetPrinting = testing::Test;

} // namespace

// Builds 40-strip workbooks with different header rows, orientations, fit settings and column
// counts. Each is laid out with the presenter's metrics, and the test checks where SheetPrint puts
// its page breaks.
TEST(SheetPrintPages, StripsStayWholeOnA4)
{
    struct Case {
        int header;
        bool landscape;
        bool fit;
        int columns;
    };
    // The last two cases differ only in fit. With 30 columns they show that fitting keeps every
    // column on page 1, while no fit pages across.
    const Case cases[] = {{1, false, true, 6}, {2, false, true, 6}, {3, true, true, 6}, {2, false, true, 30},
                          {2, false, false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << c.header << " columns " << c.columns);
        auto book = makeStripsBook({40, c.header, c.columns});
        CellPresenter presenter(*book);
        const ss::Sheet& sheet = book->sheet(0);
        // The callback lets the layout ask the presenter for each row's automatic height. The
        // concrete layout further down is built without it.
        const SheetLayout layout(sheet, presenter.maxDigitWidth(), [&](const ss::Row& r, const SheetLayout& l) {
            return presenter.autoRowHeight(sheet, r, l);
        });
        PrintSettings settings;
        settings.fitToWidth = c.fit;
        settings.pageLayout.setOrientation(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const SheetPrint print(layout, presenter, settings);
        // At least two pages are required, so the strip checks below look at real breaks and not
        // only at page 1.
        ASSERT_GT(print.pageCount(), 1);
        if (c.fit) {
            // A strip here is header rows, one employee row and one empty row, hence c.header + 2
            // rows per block.
            expectWholeStrips(print, c.header + 2);
            // Every column is on each page.
            EXPECT_EQ(print.pageArea(0).lastCol, ss::ColIndex(c.columns - 1));
        } else {
            // Without fitting, wide sheets go down, then over.
            EXPECT_LT(print.pageArea(0).lastCol, ss::ColIndex(c.columns - 1));
            // The last page reaches the last column, so the columns cut off on page 1 come after
            // the pages going down. Without fitting, the scale must stay exactly 1.0.
            EXPECT_EQ(print.pageArea(print.pageCount() - 1).lastCol, ss::ColIndex(c.columns - 1));
            EXPECT_DOUBLE_EQ(print.scale(), 1.0);
        }
    }

    // One concrete layout: 45 pt strips on A4 portrait with Excel's margins (733.9 pt of
    // printable height) give 16 strips a page.
    auto book = makeStripsBook({40, 1, 6});
    CellPresenter presenter(*book);
    const SheetLayout layout(book->sheet(0), presenter.maxDigitWidth());
    // Default settings give the A4 portrait page of the comment above.
    const SheetPrint print(layout, presenter, PrintSettings{});
    EXPECT_DOUBLE_EQ(print.scale(), 1.0);
    // 733.9 / 45 ≈ 16.3, so 16 strips of 3 rows fit, which is 48 rows a page. Page 2 starts at row
    // 48 and page 3 at row 96. The 40 strips are rows 0 to 119, and the last page ends at 118,
    // before the final empty row.
    ASSERT_EQ(print.pageCount(), 3);
    EXPECT_EQ(print.pageArea(1).firstRow, 48u);
    EXPECT_EQ(print.pageArea(2).firstRow, 96u);
    EXPECT_EQ(print.pageArea(2).lastRow, 118u);
}

// Exports a window's sheet to PDF, reads it back with pdfinfo, and compares the page count with
// currentPrint. It checks the paper width before and after a page setup that switches to
// landscape.
TEST_F(SheetPrinting, PdfExportReadsBackWithItsPagesAndPaper)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SheetWindow window;
    window.setUntitledWorkbook(makeStripsBook({100, 2, 6}), QStringLiteral("工作簿1"));
    const int pages = window.currentPrint()->pageCount();
    ASSERT_GT(pages, 3);

    // The file name has non-ASCII characters and spaces, so the export must pass such a path
    // through unchanged.
    const QString path = dir.filePath(QStringLiteral("工资 条 导出.pdf"));
    ASSERT_TRUE(window.exportPdf(path));
    PdfInfo info = pdfInfo(path);
    EXPECT_EQ(info.pages, pages);
    EXPECT_TRUE(info.pageSize.startsWith(QStringLiteral("595"))) << info.pageSize.toStdString();

    // Page setup through its dialog: landscape, no fit. The next export follows it.
    {
        // While this scope lives, the modal handler acts as the user. The reference dynamic_cast
        // throws std::bad_cast if any other dialog is shown. The handler ticks landscape and cut
        // lines, then accepts.
        const ServiceScope modals{platform::ModalService::setHandler, [](QDialog& d) {
                                      auto& setup = dynamic_cast<PageSetupDialog&>(d);
                                      setup.landscapeButton()->setChecked(true);
                                      setup.cutLinesBox()->setChecked(true);
                                      return int(QDialog::Accepted);
                                  }};
        ASSERT_TRUE(window.pageSetup());
    }
    // The dialog's choices must be in the window's settings after it closes, before any export
    // uses them.
    EXPECT_EQ(window.printSettings().pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(window.printSettings().cutLines);
    const QString landscape = dir.filePath(QStringLiteral("横向.pdf"));
    ASSERT_TRUE(window.exportPdf(landscape));
    info = pdfInfo(landscape);
    // The landscape page count comes from currentPrint again, because the orientation change
    // repaginates.
    EXPECT_EQ(info.pages, window.currentPrint()->pageCount());
    EXPECT_TRUE(info.pageSize.startsWith(QStringLiteral("842"))) << info.pageSize.toStdString();

    // An empty sheet has nothing to export, and says so; no file is left.
    auto empty = std::make_unique<ss::Workbook>();
    empty->addSheet("Sheet1");
    window.setUntitledWorkbook(std::move(empty), QStringLiteral("工作簿2"));
    QStringList messages;
    // Each message text is recorded and answered Ok, so the empty sheet's refusal can be counted.
    const ServiceScope boxes{platform::MessageBoxService::setHandler, [&](const platform::MessageRequest& m) {
                                 messages << m.text;
                                 return QMessageBox::Ok;
                             }};
    // Only one message may appear for the refusal, and the target file must not be created.
    EXPECT_FALSE(window.exportPdf(dir.filePath(QStringLiteral("empty.pdf"))));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));
}

// Prints through the print dialog handler to a PDF file with a page range. A cancelled dialog must
// return false and write nothing.
TEST_F(SheetPrinting, PrintGoesThroughTheDialogToThePrinterWithItsPageRange)
{
    QTemporaryDir dir;
    SheetWindow window;
    window.setUntitledWorkbook(makeStripsBook({100, 1, 6}), QStringLiteral("工作簿1"));
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    {
        // The handler fills in the QPrinter the way a user would in the dialog, and returning true
        // is acceptance.
        const ServiceScope printDialog{WindowServices::setPrintDialogHandler, [&](QPrinter& printer, QWidget*) {
                                           // What a user does in the dialog: a printer (here a PDF
                                           // file) and pages 2 to 3.
                                           printer.setOutputFormat(QPrinter::PdfFormat);
                                           printer.setOutputFileName(out);
                                           // Pages 2 to 3 of a sheet with more pages must give a
                                           // 2-page file, so print honours the printer's range.
                                           printer.setPrintRange(QPrinter::PageRange);
                                           printer.setFromTo(2, 3);
                                           return true;
                                       }};
        ASSERT_TRUE(window.print());
        EXPECT_EQ(pdfInfo(out).pages, 2);
    }

    // Cancelled in the dialog: nothing printed.
    QFile::remove(out);
    // Returning false is the dialog's cancel, and print must report failure.
    const ServiceScope cancelled{WindowServices::setPrintDialogHandler, [](QPrinter&, QWidget*) { return false; }};
    EXPECT_FALSE(window.print());
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(SheetPrinting, PreviewShowsThePagesAndItsOptionsChangeThem)
{
    SheetWindow window;
    window.setUntitledWorkbook(makeStripsBook({60, 2, 6}), QStringLiteral("工作簿1"));
    bool shown = false;
    // The checks run inside the modal handler because the preview dialog exists only while it is
    // being shown.
    const ServiceScope modals{platform::ModalService::setHandler, [&](QDialog& d) {
        auto& preview = dynamic_cast<PrintPreviewDialog&>(d);
        // Resizing and showing give the viewport a real size to render, before any pixels are
        // read.
        preview.resize(700, 900);
        preview.show();
        const int before = window.currentPrint()->pageCount();
        EXPECT_GT(before, 1);
        // The first page is drawn: ink inside the paper.
        QImage img(preview.view()->viewport()->size(), QImage::Format_RGB32);
        preview.view()->viewport()->render(&img);
        int dark = 0;
        for (int y = 0; y < img.height(); y += 2) {
            for (int x = 0; x < img.width(); x += 2)
                dark += qGray(img.pixel(x, y)) < 80;
        }
        EXPECT_GT(dark, 50);
        // Cut lines from the preview's own check box reach the window's settings.
        auto boxes = preview.findChildren<QCheckBox*>();
        for (QCheckBox* b : boxes) {
            if (b->text().contains(QStringLiteral("裁剪")))
                b->setChecked(true);
        }
        EXPECT_TRUE(window.printSettings().cutLines);
        shown = true;
        // Rejecting closes the preview. shown then proves the handler ran at all.
        return int(QDialog::Rejected);
    }};
    window.printPreview();
    EXPECT_TRUE(shown);
}
