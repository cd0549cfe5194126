// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// qelvo-sheet: the spreadsheet window as a program of its own, so that a workbook handed to it
// stays with the user after the program that made it has ended.
//
//   qelvo-sheet [FILE]                      show a workbook (read-only on FILE)
//   qelvo-sheet --handover TEMP --title T   show a handed-over workbook as untitled, unsaved;
//                                           TEMP is deleted once read
//   qelvo-sheet ... --pdf OUT.pdf           write the active sheet as PDF and quit, no window
//   qelvo-sheet ... --protect FILE          a file no save or export may replace (the salary
//                                           workbook of the strips)
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/errortext.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/window/handover.h"
#include "spreadsheet/window/sheetwindow.h"

#include "platform/application.h"
#include "platform/errorreport.h"
#include "platform/messagebox.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <cstdio>
#include <memory>

using namespace sheetwindow;

namespace {

// The window speaks Chinese; an engine failure is said from its kind and facts.
QString failureText(const std::exception& e)
{
    if (const auto* engine = dynamic_cast<const ss::Error*>(&e))
        return QString::fromStdString(ss::describe(*engine, platform::Language::Chinese));
    return QString::fromStdString(e.what());
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qelvo-sheet"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Qelvo spreadsheet window"));
    parser.addHelpOption();
    const QCommandLineOption handover(QStringLiteral("handover"),
                                      QStringLiteral("Show the workbook in FILE as untitled and delete FILE."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Title of a handed-over workbook."),
                                   QStringLiteral("TITLE"), QStringLiteral("工作簿1"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Write the active sheet as PDF and quit."),
                                 QStringLiteral("OUT"));
    const QCommandLineOption protect(QStringLiteral("protect"),
                                     QStringLiteral("A file no save or export may replace (repeatable)."),
                                     QStringLiteral("FILE"));
    parser.addOptions({handover, title, pdf, protect});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A workbook to show (.xlsx, .xls, .ods)."),
                                 QStringLiteral("[file]"));
    parser.process(app);

    const bool batch = parser.isSet(pdf);
    if (batch) {
        // No one to answer questions: messages go to standard error.
        platform::MessageBoxService::setHandler([](const platform::MessageRequest& m) {
            std::fprintf(stderr, "qelvo-sheet: %s\n", m.text.toLocal8Bit().constData());
            return QMessageBox::Ok;
        });
    }
    std::unique_ptr<QProgressDialog> busy;
    auto fail = [batch, &busy](const QString& text) {
        busy.reset();
        if (batch)
            std::fprintf(stderr, "qelvo-sheet: %s\n", text.toLocal8Bit().constData());
        else
            platform::MessageBoxService::show({nullptr, text, QStringLiteral("Qelvo"), QMessageBox::Critical, QMessageBox::Ok});
        return 1;
    };

    SheetWindow window;
    // Reading a large workbook takes seconds; say so rather than show nothing meanwhile.
    if (!batch) {
        busy = std::make_unique<QProgressDialog>(QStringLiteral("正在打开工作簿…"), QString(), 0, 0);
        busy->setWindowTitle(QStringLiteral("Qelvo"));
        busy->setMinimumDuration(0);
        busy->show();
        QCoreApplication::processEvents();
    }
    if (parser.isSet(handover)) {
        const QString path = parser.value(handover);
        std::shared_ptr<ss::Workbook> book;
        try {
            book = readHandoverFile(path);
        } catch (const std::exception& e) {
            removeHandoverFile(path);
            return fail(failureText(e));
        }
        removeHandoverFile(path);
        window.setUntitledWorkbook(std::move(book), parser.value(title));
    } else if (!parser.positionalArguments().isEmpty()) {
        try {
            window.openFile(parser.positionalArguments().constFirst());
        } catch (const std::exception& e) {
            return fail(failureText(e));
        }
    }

    window.setProtectedFiles(parser.values(protect));
    busy.reset();
    if (batch) {
        if (!window.workbook())
            return fail(QStringLiteral("no workbook to write"));
        return window.exportPdf(parser.value(pdf)) ? 0 : 1;
    }
    window.show();
    return app.exec();
}
