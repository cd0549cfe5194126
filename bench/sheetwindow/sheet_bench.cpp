// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The spreadsheet window's figures: opening a strips workbook of many employees up to its first
// screen, painting while scrolling to its end, and exporting strips to PDF. Prints one line per
// figure. run_sheet.sh makes both strips workbooks with qelvo-strips from generated payrolls,
// as a clerk's run makes them, and runs this on the offscreen platform.
//
//   qelvo-sheet-bench STRIPS.xlsx EMPLOYEES PDF_STRIPS.xlsx PDF_EMPLOYEES
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/window/sheetview.h"
#include "spreadsheet/window/sheetwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: qelvo-sheet-bench STRIPS.xlsx EMPLOYEES PDF_STRIPS.xlsx PDF_EMPLOYEES\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int employees = std::atoi(argv[2]);
    const QString pdfFile = QString::fromLocal8Bit(argv[3]);
    const int pdfStrips = std::atoi(argv[4]);
    QTemporaryDir dir;
    {
        QElapsedTimer t;
        t.start();
        const auto book = ss::readWorkbook(QFile::encodeName(file).toStdString());
        std::printf("engine read alone: %.0f ms\n", ms(t));
    }

    sheetwindow::SheetWindow window;
    window.resize(1280, 900);
    QElapsedTimer t;
    t.start();
    window.openFile(file);
    const double opened = ms(t);
    window.show();
    window.view()->viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("open %d strips and show the first screen: %.0f ms (read and layout %.0f ms; goal < 3000)\n",
                employees, ms(t), opened);

    // Scrolling: a page at a time through the first thousand pages, then a jump to the end.
    sheetwindow::SheetView* view = window.view();
    std::vector<double> frames;
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer f;
        f.start();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &key);
        view->viewport()->repaint();
        frames.push_back(ms(f));
    }
    QElapsedTimer end;
    end.start();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(view, &ctrlEnd);
    view->viewport()->repaint();
    const double endMs = ms(end);
    std::sort(frames.begin(), frames.end());
    std::printf("scroll page by page: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms a frame "
                "(goal: fluid, < 16 ms)\n",
                frames[frames.size() / 2], frames[frames.size() * 99 / 100], frames.back());
    std::printf("jump to the last row (%u) and paint: %.2f ms\n", view->currentCell().row + 1, endMs);

    sheetwindow::SheetWindow pdfWindow;
    pdfWindow.setUntitledWorkbook(ss::readWorkbook(QFile::encodeName(pdfFile).toStdString()),
                                  QStringLiteral("工作簿1"));
    const QString pdf = dir.filePath(QStringLiteral("strips.pdf"));
    QElapsedTimer p;
    p.start();
    const bool ok = pdfWindow.exportPdf(pdf);
    std::printf("export %d strips to PDF: %.0f ms, %d pages, %lld bytes%s (goal < 10000)\n", pdfStrips, ms(p),
                pdfWindow.currentPrint()->pageCount(), qint64(QFile(pdf).size()), ok ? "" : " FAILED");
    return ok ? 0 : 1;
}
