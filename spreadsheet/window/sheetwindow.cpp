// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/sheetwindow.h"

#include "platform/messagebox.h"
#include "platform/systemerror.h"
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/errortext.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/pagesetupdialog.h"
#include "spreadsheet/window/printpreview.h"
#include "spreadsheet/window/sheetlayout.h"
#include "spreadsheet/window/sheetview.h"
#include "spreadsheet/window/windowservices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTabBar>
#include <QVBoxLayout>

namespace sheetwindow {

namespace {

// Converts a Qt path to the local 8-bit file-name encoding with QFile::encodeName, so the
// std::string-based engine and platform::StagedOutput get the bytes the OS file calls expect;
// QFile::decodeName turns a staged path back into a QString where Qt has to open it.
std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}


} // namespace

// Builds, top to bottom, the cell bar, the sheet view and the bottom tab bar, with no margins or
// spacing between them. The window starts with no workbook: m_book is null, m_sheet is -1 and
// m_title is empty, so updateTitle shows only the program name.
SheetWindow::SheetWindow(QWidget* parent)
    : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The current cell's name and content, as a formula bar shows them (read-only here).
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_cellName = new QLabel(central);
    m_cellName->setMinimumWidth(80);
    m_cellName->setFrameShape(QFrame::StyledPanel);
    m_cellText = new QLabel(central);
    m_cellText->setFrameShape(QFrame::StyledPanel);
    m_cellText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(m_cellName);
    bar->addWidget(m_cellText, 1);
    layout->addLayout(bar);

    m_view = new SheetView(central);
    layout->addWidget(m_view, 1);
    m_tabs = new QTabBar(central);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    layout->addWidget(m_tabs);
    setCentralWidget(central);

    // Clicking a tab selects its sheet. showWorkbook blocks these signals while it rebuilds the
    // tabs, so this handler never runs while m_sheets is only partly filled.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { setCurrentSheet(index); });
    connect(m_view, &SheetView::currentCellChanged, this, [this] { updateCellLabel(); });

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("打开(&O)…"), QKeySequence::Open, this, &SheetWindow::openInteractive);
    file->addAction(QStringLiteral("另存为(&A)…"), QKeySequence::SaveAs, this, &SheetWindow::saveAsInteractive);
    // There is no plain Save: the source file is never written, so saving always picks a file.
    file->addAction(QStringLiteral("保存(&S)"), QKeySequence::Save, this, &SheetWindow::saveAsInteractive);
    file->addSeparator();
    file->addAction(QStringLiteral("页面设置(&U)…"), this, &SheetWindow::pageSetup);
    file->addAction(QStringLiteral("打印预览(&V)"), this, &SheetWindow::printPreview);
    file->addAction(QStringLiteral("打印(&P)…"), QKeySequence::Print, this, &SheetWindow::print);
    file->addAction(QStringLiteral("导出为 PDF(&E)…"), this, &SheetWindow::exportPdfInteractive);
    file->addSeparator();
    // Goes through QWidget::close, so closeEvent and maybeSave still decide whether the window
    // really closes.
    file->addAction(QStringLiteral("关闭(&C)"), QKeySequence::Close, this, &QWidget::close);

    resize(1100, 760);
    updateTitle();
}

SheetWindow::~SheetWindow()
{
    // The view refers to the layouts; let go of them first.
    m_view->setSheet(nullptr, nullptr);
}

// readWorkbook runs before any member is touched. If it throws ss::Error, the current workbook,
// title and paths stay as they were, which openInteractive relies on when it catches that error.
void SheetWindow::openFile(const QString& path)
{
    std::shared_ptr<ss::Workbook> book = ss::readWorkbook(localPath(path));
    m_sourcePath = QFileInfo(path).absoluteFilePath();
    m_savedPath.clear();
    m_title = QFileInfo(path).fileName();
    m_modified = false;
    showWorkbook(std::move(book));
}

// Setting m_modified makes maybeSave ask on close. With both paths cleared, suggestedPath falls
// back to the Documents folder.
void SheetWindow::setUntitledWorkbook(std::shared_ptr<ss::Workbook> book, const QString& title)
{
    m_sourcePath.clear();
    m_savedPath.clear();
    m_title = title;
    m_modified = true;
    showWorkbook(std::move(book));
}

// The order matters. The view is detached and m_print is dropped before m_sheets.clear() destroys
// the layouts they refer to. m_sheet is reset to -1 so that setCurrentSheet's "same index" guard
// does not skip the first sheet of the new book.
void SheetWindow::showWorkbook(std::shared_ptr<ss::Workbook> book)
{
    m_view->setSheet(nullptr, nullptr);
    m_print.reset();
    m_sheets.clear();
    m_book = std::move(book);
    m_presenter = m_book ? std::make_unique<CellPresenter>(*m_book) : nullptr;
    m_sheet = -1;
    {
        // Removing and adding tabs emits currentChanged. With the signal blocked, setCurrentSheet
        // cannot run against a half-rebuilt m_sheets.
        const QSignalBlocker block(m_tabs);
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
        if (m_book) {
            for (std::size_t i = 0; i < m_book->sheetCount(); ++i) {
                // There is one state per sheet. The layout stays null until currentLayout builds
                // it, and the print settings start from that sheet's own print setup.
                m_sheets.push_back({nullptr, PrintSettings::fromSheet(m_book->sheet(i).printSetup())});
                m_tabs->addTab(QString::fromStdString(m_book->sheet(i).name()));
            }
        }
    }
    updateTitle();
    if (m_book && m_book->sheetCount() > 0) {
        // Clamps a stored active index that is out of range, e.g. activeSheet 5 in a 3-sheet book
        // gives 2. The explicit setCurrentSheet is needed because the first addTab already made
        // tab 0 current while signals were blocked. So setCurrentIndex(0) emits nothing, and for
        // other indexes the signal's call has already set m_sheet, so this call returns early.
        const int active = int(std::min(m_book->activeSheet(), m_book->sheetCount() - 1));
        m_tabs->setCurrentIndex(active);
        setCurrentSheet(active);
    }
}

// Ignores calls with no workbook, an out-of-range index or the sheet already shown. The tab bar is
// synced under a signal blocker so that a call from code does not come back in through
// currentChanged.
void SheetWindow::setCurrentSheet(int index)
{
    if (!m_book || index < 0 || index >= int(m_sheets.size()) || index == m_sheet)
        return;
    m_sheet = index;
    // The cached pages belong to the previous sheet.
    m_print.reset();
    if (m_tabs->currentIndex() != index) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    m_view->setSheet(currentLayout(), m_presenter.get());
    updateCellLabel();
}

// Builds the layout on first use and caches it in the sheet's state until showWorkbook clears
// m_sheets. The row-height callback keeps the presenter pointer and a sheet reference. Both
// outlive the layout, because showWorkbook clears m_sheets before it replaces m_book or
// m_presenter. m_sheet >= 0 implies a workbook and a presenter, since setCurrentSheet refuses to
// select a sheet without m_book.
const SheetLayout* SheetWindow::currentLayout()
{
    if (m_sheet < 0)
        return nullptr;
    SheetState& st = m_sheets[std::size_t(m_sheet)];
    if (!st.layout) {
        const ss::Sheet& sheet = m_book->sheet(std::size_t(m_sheet));
        const CellPresenter* presenter = m_presenter.get();
        st.layout = std::make_unique<SheetLayout>(
            sheet, presenter->maxDigitWidth(), [presenter, &sheet](const ss::Row& row, const SheetLayout& layout) {
                return presenter->autoRowHeight(sheet, row, layout);
            });
    }
    return st.layout.get();
}

// Returns a copy, and default-constructed settings when no sheet is shown.
PrintSettings SheetWindow::printSettings() const
{
    if (m_sheet < 0)
        return {};
    return m_sheets[std::size_t(m_sheet)].print;
}

// Only the current sheet's settings change. Dropping m_print makes the next currentPrint paginate
// under them.
void SheetWindow::setPrintSettings(const PrintSettings& settings)
{
    if (m_sheet < 0)
        return;
    m_sheets[std::size_t(m_sheet)].print = settings;
    m_print.reset();
}

// Pages are built lazily from the layout, the presenter and the current settings. setCurrentSheet,
// setPrintSettings and showWorkbook reset m_print, so a pointer returned here must be fetched
// again after any of them, as print() does.
const SheetPrint* SheetWindow::currentPrint()
{
    if (m_sheet < 0)
        return nullptr;
    if (!m_print)
        m_print = std::make_unique<SheetPrint>(*currentLayout(), *m_presenter, printSettings());
    return m_print.get();
}

void SheetWindow::updateTitle()
{
    setWindowTitle(m_title.isEmpty() ? QStringLiteral("Qelvo") : QStringLiteral("%1 - Qelvo").arg(m_title));
}

// Shows the view's current cell name, e.g. row 0, column 0 through ss::cellName. The text stays
// empty when there is no workbook, no sheet, or sheet.cell gives no cell there.
void SheetWindow::updateCellLabel()
{
    const ss::CellRef c = m_view->currentCell();
    m_cellName->setText(QString::fromStdString(ss::cellName(c.row, c.col)));
    QString text;
    if (m_book && m_sheet >= 0) {
        const ss::Sheet& sheet = m_book->sheet(std::size_t(m_sheet));
        if (const ss::Cell* cell = sheet.cell(c.row, c.col))
            text = m_presenter->displayText(sheet, *cell);
    }
    m_cellText->setText(text);
}

// Goes through MessageBoxService so a test handler can record the request; only an OK button is
// offered.
void SheetWindow::message(const QString& text, QMessageBox::Icon icon)
{
    platform::MessageBoxService::show({this, text, QStringLiteral("Qelvo"), icon, QMessageBox::Ok, QMessageBox::Ok});
}

// The folder is the last save, else the source file's folder, else Documents, else home. The base
// is the title without its last suffix. Example: title "工资.xls" with ".xlsx" gives
// "<dir>/工资.xlsx", "工作簿1" gives "工作簿1.xlsx", and "a.b.xls" gives "a.b.xlsx". openInteractive
// passes an empty suffix, so it proposes "<dir>/工资".
QString SheetWindow::suggestedPath(const QString& suffix) const
{
    QString dir;
    if (!m_savedPath.isEmpty())
        dir = QFileInfo(m_savedPath).absolutePath();
    else if (!m_sourcePath.isEmpty())
        dir = QFileInfo(m_sourcePath).absolutePath();
    else
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    QString base = m_title;
    const QFileInfo fi(base);
    if (!fi.suffix().isEmpty())
        base = fi.completeBaseName();
    return QDir(dir).filePath(base + suffix);
}

// Feeds every StagedOutput in this window. The opened file is tagged OpenWorkbook. The workbook's
// sourceFiles and the paths from setProtectedFiles are tagged SalaryWorkbook. QString paths go
// through localPath so they are in the same byte form as the target handed to StagedOutput.
std::vector<platform::ProtectedFile> SheetWindow::protectedFiles() const
{
    using Kind = platform::OutputError::Kind;
    std::vector<platform::ProtectedFile> files;
    if (!m_sourcePath.isEmpty())
        files.push_back({localPath(m_sourcePath), Kind::OpenWorkbook});
    if (m_book) {
        for (const std::string& source : m_book->sourceFiles())
            files.push_back({source, Kind::SalaryWorkbook});
    }
    for (const QString& file : m_protected)
        files.push_back({localPath(file), Kind::SalaryWorkbook});
    return files;
}

namespace {

// A refused or failed output, said as the window says it: `failed` opens the text of a write
// the system refused ("无法保存“%1”："), a refusal of ours speaks for itself.
QString outputFailure(const platform::OutputError& e, const QString& failed, const QString& path)
{
    // Only CannotWrite carries a system error. It yields the caller's prefix with the path, then
    // the reason on its own line. Every other kind is described whole by platform::describe.
    if (e.kind() == platform::OutputError::Kind::CannotWrite)
        return failed.arg(path) + QStringLiteral("\n")
             + QString::fromStdString(platform::reasonText(e.systemError(), platform::Language::Chinese));
    return QString::fromStdString(platform::describe(e, platform::Language::Chinese));
}

} // namespace

bool SheetWindow::saveAs(const QString& path)
{
    if (!m_book)
        return false;
    try {
        // Written beside the target and put in place whole; a signal on the way removes it.
        platform::StagedOutput staged(localPath(path), true, protectedFiles());
        // The wait cursor is set only after StagedOutput's constructor has accepted the target, so
        // a refusal never leaves it pushed. Restore pops it on every exit from the try block,
        // including a throw from writeXlsx or install.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The workbook goes to the staged path. If writeXlsx throws, install is never reached and
        // the target is untouched.
        ss::writeXlsx(*m_book, staged.path());
        staged.install();
    } catch (const platform::OutputError& e) {
        message(outputFailure(e, QStringLiteral("无法保存“%1”："), path));
        return false;
    } catch (const ss::Error& e) {
        message(QStringLiteral("无法保存“%1”：\n%2").arg(path, QString::fromStdString(ss::describe(e, platform::Language::Chinese))));
        return false;
    } catch (const std::exception& e) {
        message(QStringLiteral("无法保存“%1”：\n%2").arg(path, QString::fromStdString(e.what())));
        return false;
    }
    // The paths, title and modified flag change only after install succeeds. m_sourcePath is kept,
    // so the opened file stays protected for later saves, and the next suggestedPath starts in the
    // folder just saved to.
    m_savedPath = QFileInfo(path).absoluteFilePath();
    m_title = QFileInfo(path).fileName();
    m_modified = false;
    updateTitle();
    return true;
}

QString SheetWindow::askSavePath(const QString& caption, const QString& suffix, const QString& filter)
{
    QString path = WindowServices::saveFileName({this, caption, suggestedPath(suffix), filter});
    // An empty path means the chooser was cancelled, and no suffix is added to it.
    if (path.isEmpty())
        return path;
    // "工资条" becomes "工资条.xlsx"; "工资条.XLSX" stays as typed.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

// Returns false when cancelled or when the save fails. maybeSave passes this on, which keeps the
// window open.
bool SheetWindow::saveAsInteractive()
{
    if (!m_book)
        return false;
    const QString path =
        askSavePath(QStringLiteral("另存为"), QStringLiteral(".xlsx"), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    return !path.isEmpty() && saveAs(path);
}

bool SheetWindow::exportPdf(const QString& path)
{
    const SheetPrint* job = currentPrint();
    // An empty sheet, or no sheet, gets an information box, and nothing is staged.
    if (!job || job->pageCount() == 0) {
        message(QStringLiteral("工作表是空的，没有可导出的内容。"), QMessageBox::Information);
        return false;
    }
    try {
        // The PDF appears whole or not at all: written beside the target, put in place when
        // done; a cancel, a failure or a signal leaves nothing.
        platform::StagedOutput staged(localPath(path), true, protectedFiles());
        // The PDF goes to the staged file, with the path converted back into Qt's form.
        QFile file(QFile::decodeName(QByteArray::fromStdString(staged.path())));
        if (!file.open(QIODevice::WriteOnly)) {
            message(QStringLiteral("无法写入“%1”：\n%2").arg(path, file.errorString()));
            return false;
        }
        bool done = false;
        bool cancelled = false;
        {
            // The block ends the writer and the progress dialog before the file is closed and its
            // error state is read.
            QPdfWriter writer(&file);
            writer.setTitle(m_title);
            writer.setCreator(QStringLiteral("Qelvo"));
            writer.setResolution(600);
            // The maximum starts at the page count and the callback adopts whatever total the job
            // reports. The dialog is window-modal and appears only if the export runs past 500 ms.
            // The callback returns false once the user has cancelled.
            QProgressDialog progress(QStringLiteral("正在导出 PDF…"), QStringLiteral("取消"), 0, job->pageCount(), this);
            progress.setWindowModality(Qt::WindowModal);
            progress.setMinimumDuration(500);
            done = job->print(writer, [&progress](int n, int total) {
                progress.setMaximum(total);
                progress.setValue(n);
                return !progress.wasCanceled();
            });
            // Read before the dialog is destroyed at the end of the block.
            cancelled = progress.wasCanceled();
        }
        file.close();
        // A failed job or a file error returns before install, so the staged file is never put in
        // place. A cancel returns silently; only real failures are reported.
        if (!done || file.error() != QFileDevice::NoError) {
            if (!cancelled)
                message(QStringLiteral("无法写入“%1”。").arg(path));
            return false;
        }
        staged.install();
    } catch (const platform::OutputError& e) {
        message(outputFailure(e, QStringLiteral("无法写入“%1”："), path));
        return false;
    }
    return true;
}

// Needs a workbook. exportPdf itself reports a workbook with no sheet or no pages.
bool SheetWindow::exportPdfInteractive()
{
    if (!m_book)
        return false;
    const QString path = askSavePath(QStringLiteral("导出为 PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF 文件 (*.pdf)"));
    return !path.isEmpty() && exportPdf(path);
}

bool SheetWindow::pageSetup()
{
    if (m_sheet < 0)
        return false;
    // The dialog starts from the current sheet's settings. Only an accepted dialog replaces them,
    // which also drops the cached pages.
    PageSetupDialog dialog(printSettings(), this);
    if (platform::ModalService::exec(dialog) != QDialog::Accepted)
        return false;
    setPrintSettings(dialog.settings());
    return true;
}

void SheetWindow::printPreview()
{
    // Does nothing when no sheet is shown.
    if (m_sheet < 0)
        return;
    PrintPreviewDialog dialog(*this);
    platform::ModalService::exec(dialog);
}

bool SheetWindow::print()
{
    const SheetPrint* job = currentPrint();
    if (!job || job->pageCount() == 0) {
        message(QStringLiteral("工作表是空的，没有可打印的内容。"), QMessageBox::Information);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens with the sheet's own paper and orientation, and the printable range is
    // bounded to pages 1..pageCount.
    printer.setPageLayout(job->settings().pageLayout);
    printer.setDocName(m_title);
    printer.setFromTo(1, job->pageCount());
    if (!WindowServices::printDialog(printer, this))
        return false;
    // Paper or orientation chosen in the print dialog count from here on.
    if (!printer.pageLayout().isEquivalentTo(job->settings().pageLayout)) {
        PrintSettings s = printSettings();
        s.pageLayout = printer.pageLayout();
        setPrintSettings(s);
        // setPrintSettings destroyed the old pages, so the job is fetched again under the new
        // layout.
        job = currentPrint();
    }
    // Printing to a file follows the rules of every other output of the window.
    std::unique_ptr<platform::StagedOutput> staged;
    // Only PDF output to a named file is staged. Physical printing writes no file and gets no
    // protection check.
    const QString printFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (!printFile.isEmpty()) {
        try {
            staged = std::make_unique<platform::StagedOutput>(localPath(printFile), true, protectedFiles());
        } catch (const platform::OutputError& e) {
            message(outputFailure(e, QStringLiteral("无法写入“%1”："), printFile));
            return false;
        }
        printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(staged->path())));
    }
    // A chosen range is passed through, e.g. pages 2 to 3 of 5 gives from 2, to 3. "All pages"
    // passes 0 and 0.
    const bool range = printer.printRange() == QPrinter::PageRange;
    QProgressDialog progress(QStringLiteral("正在打印…"), QStringLiteral("取消"), 0, job->pageCount(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const bool done = job->print(
        printer,
        [&progress](int n, int total) {
            progress.setMaximum(total);
            progress.setValue(n);
            return !progress.wasCanceled();
        },
        range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    // A cancel is silent, and both a cancel and a failure return false.
    if (!done && !progress.wasCanceled())
        message(QStringLiteral("打印失败。"));
    // The staged file is installed only after a completed job. On cancel or failure, staged is
    // destroyed without being installed.
    if (done && staged) {
        // The printer closes its file when the job ends.
        printer.setOutputFileName(QString());
        try {
            staged->install();
        } catch (const platform::OutputError& e) {
            message(outputFailure(e, QStringLiteral("无法写入“%1”："), printFile));
            return false;
        }
    }
    return done;
}

void SheetWindow::openInteractive()
{
    // suggestedPath with an empty suffix proposes the current folder plus the bare title.
    const QString path = WindowServices::openFileName(
        {this, QStringLiteral("打开"), suggestedPath(QString()),
         QStringLiteral("工作簿 (*.xlsx *.xls *.ods);;所有文件 (*)")});
    if (path.isEmpty())
        return;
    try {
        // An empty window takes the file itself.
        if (!m_book) {
            openFile(path);
            return;
        }
        // Like a spreadsheet program: each workbook in its own window.
        auto window = std::make_unique<SheetWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->openFile(path);
        window.release()->show();
    } catch (const ss::Error& e) {
        message(QString::fromStdString(ss::describe(e, platform::Language::Chinese)));
    }
}

// An unmodified or empty window may always close. Save defers to saveAsInteractive's result,
// Discard closes, and any other answer keeps the window open.
bool SheetWindow::maybeSave()
{
    if (!m_modified || !m_book)
        return true;
    const auto answer = platform::MessageBoxService::askToSave(this, QStringLiteral("是否保存对%1的更改？").arg(m_title),
                                                               QStringLiteral("Qelvo"));
    if (answer == QMessageBox::Save)
        return saveAsInteractive();
    return answer == QMessageBox::Discard;
}

void SheetWindow::closeEvent(QCloseEvent* event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

} // namespace sheetwindow
