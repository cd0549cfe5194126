// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace ss {
class Workbook;
}

namespace sheetwindow {

struct HandoverOptions {
    // The window's title for the untitled workbook.
    QString title = QStringLiteral("工作簿1");
    // The window program; empty finds qelvo-sheet beside the running executable, else on PATH.
    QString program;
    // Further arguments for the window (tests pass --pdf to make it export and quit).
    QStringList extraArguments;
};

// Shows a workbook in a spreadsheet window of its own process, which stays with the user after
// this process ends: writes the workbook as a book image (ss::writeBookImage, uncompressed) into
// a new private folder under the temporary directory (folder 0700, file 0600), then starts
// `qelvo-sheet --handover FILE --title TITLE` detached, with `--protect PATH` for each of the
// workbook's sourceFiles (the salary workbook of a run), which the window's saves and exports
// refuse to replace. The window reads the file, deletes it and its folder, and shows the
// workbook as untitled and unsaved (Save As writes .xlsx).
// Returns the window's process id. Throws ss::Error when the file cannot be written or the
// window cannot be started (nothing is left behind then). Blocks while the workbook is written:
// about 16 bytes a cell, a tenth of a second for a hundred thousand strips.
//
// This is what the payslip run's "make the output visible" calls in the desktop program.
qint64 showDetached(const ss::Workbook& book, const HandoverOptions& options = {});

// The window program that showDetached starts, or empty when there is none.
QString sheetProgram();

// The window's side: whether `path` is a file that showDetached made (in a folder of its own
// naming, owned by this user), and its removal together with that folder. Any other path is
// left alone, so --handover can never delete a user's file.
bool isHandoverFile(const QString& path);
void removeHandoverFile(const QString& path);

// The window's reading of a handed-over file: a book image, or any workbook the engine reads.
std::shared_ptr<ss::Workbook> readHandoverFile(const QString& path);

} // namespace sheetwindow
