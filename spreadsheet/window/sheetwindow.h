// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/stagedoutput.h"
#include "spreadsheet/window/sheetprint.h"

#include <QMainWindow>
#include <QMessageBox>

#include <memory>
#include <vector>

class QLabel;
class QTabBar;

namespace ss {
class Workbook;
}

namespace sheetwindow {

class CellPresenter;
class SheetLayout;
class SheetView;

// The spreadsheet window: one workbook with a tab per sheet, shown read-only with its formats,
// with Save As (.xlsx), page setup, print preview, print and PDF export.
//
// A workbook handed over by the payslip run is untitled ("工作簿1") and unsaved: closing asks
// whether to save it first. A workbook opened from a file is shown under the file's name and
// is never written back to that file; Save As writes a new one. Message boxes and dialogs go
// through platform::MessageBoxService and platform::ModalService, file choosers and the print
// dialog through WindowServices, so tests answer them. UI thread only.
class SheetWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SheetWindow(QWidget* parent = nullptr);
    ~SheetWindow() override;

    // Shows a workbook read from a file (any the engine reads); throws ss::Error when it
    // cannot be read. The file is only read.
    void openFile(const QString& path);
    // Shows a workbook that has no file yet, under `title`, as unsaved.
    void setUntitledWorkbook(std::shared_ptr<ss::Workbook> book, const QString& title);
    // Files that no save, export or print to file may replace, besides the file the workbook
    // was opened from and the workbook's own sourceFiles: the salary workbook of handed-over
    // strips.
    void setProtectedFiles(const QStringList& files) { m_protected = files; }

    const ss::Workbook* workbook() const { return m_book.get(); }
    // "工作簿1" or the file name.
    QString documentTitle() const { return m_title; }
    bool isModified() const { return m_modified; }
    QString savedPath() const { return m_savedPath; }

    int currentSheet() const { return m_sheet; }
    void setCurrentSheet(int index);
    QTabBar* tabBar() const { return m_tabs; }
    SheetView* view() const { return m_view; }
    // The current sheet's layout, built on first use.
    const SheetLayout* currentLayout();
    const CellPresenter* presenter() const { return m_presenter.get(); }

    // Print settings of the current sheet, and its pages under them.
    PrintSettings printSettings() const;
    void setPrintSettings(const PrintSettings& settings);
    const SheetPrint* currentPrint();

    // Writes the workbook as .xlsx at `path`, replacing a regular file there (the file chooser
    // has asked). Refuses the file the workbook was opened from, the files it was made from
    // and anything that is not a regular file. Reports failures in a message box; true when
    // written. The file appears whole or not at all.
    bool saveAs(const QString& path);
    // Writes the current sheet as PDF, with a progress dialog the user may cancel, under the
    // same refusals. Reports failures; true when written. Nothing is left at `path` when it
    // fails or is cancelled.
    bool exportPdf(const QString& path);

public slots:
    bool saveAsInteractive();
    bool exportPdfInteractive();
    bool pageSetup();
    void printPreview();
    bool print();
    void openInteractive();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showWorkbook(std::shared_ptr<ss::Workbook> book);
    void updateTitle();
    void updateCellLabel();
    void message(const QString& text, QMessageBox::Icon icon = QMessageBox::Warning);
    QString suggestedPath(const QString& suffix) const;
    // The file chooser for a save or an export, opened at suggestedPath(suffix); the chosen
    // path with `suffix` added unless it already ends so (any letter case). Empty: cancelled.
    QString askSavePath(const QString& caption, const QString& suffix, const QString& filter);
    // Asks about unsaved changes: true when the window may close.
    bool maybeSave();
    // What a save, an export or a print to file must never replace.
    std::vector<platform::ProtectedFile> protectedFiles() const;

    struct SheetState {
        std::unique_ptr<SheetLayout> layout;
        PrintSettings print;
    };

    std::shared_ptr<ss::Workbook> m_book;
    std::unique_ptr<CellPresenter> m_presenter;
    std::vector<SheetState> m_sheets;
    std::unique_ptr<SheetPrint> m_print; // of the current sheet, rebuilt when stale
    int m_sheet = -1;
    QString m_title;
    QString m_sourcePath;                // the file the workbook came from: never written
    QStringList m_protected;             // further files never written (setProtectedFiles)
    QString m_savedPath;
    bool m_modified = false;

    SheetView* m_view;
    QTabBar* m_tabs;
    QLabel* m_cellName;
    QLabel* m_cellText;
};

} // namespace sheetwindow
