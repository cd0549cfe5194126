// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/handover.h"

#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/bookimage.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/model/types.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace sheetwindow {

namespace {
const QString kFolderPrefix = QStringLiteral("qelvo-handover-");
const QString kProgram = QStringLiteral("qelvo-sheet");

// A title becomes part of a file name; keep it a plain name.
QString fileNameFor(const QString& title)
{
    QString name = title.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("workbook");
    return name + QStringLiteral(".qelvobook");
}
} // namespace

QString sheetProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kProgram);
    const QFileInfo fi(beside);
    if (fi.isFile() && fi.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(kProgram);
}

qint64 showDetached(const ss::Workbook& book, const HandoverOptions& options)
{
    const QString program = options.program.isEmpty() ? sheetProgram() : options.program;
    if (program.isEmpty())
        throw ss::Error("the spreadsheet window (qelvo-sheet) was not found beside this program or on PATH",
                        ss::ErrorKind::WindowMissing);

    // QTemporaryDir makes the folder with mode 0700; the window removes it.
    QTemporaryDir dir(QDir(QDir::tempPath()).filePath(kFolderPrefix + QStringLiteral("XXXXXX")));
    if (!dir.isValid())
        throw ss::Error("cannot create a temporary folder for the spreadsheet window: "
                        + dir.errorString().toStdString());
    const QString path = dir.filePath(fileNameFor(options.title));
    // Only our own window reads it: the model's own image, which takes a fraction of the time
    // of writing and re-reading a compressed .xlsx. Private from the start (the folder is 0700).
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            throw ss::Error("cannot create the file for the spreadsheet window: " + file.errorString().toStdString());
    }
    ss::writeBookImage(book, QFile::encodeName(path).toStdString());

    QStringList args{QStringLiteral("--handover"), path, QStringLiteral("--title"), options.title};
    // The files the workbook's cells came from (the salary workbook): the window never saves
    // over them.
    for (const std::string& source : book.sourceFiles())
        args << QStringLiteral("--protect") << QFile::decodeName(QByteArray::fromStdString(source));
    args += options.extraArguments;
    qint64 pid = 0;
    if (!QProcess::startDetached(program, args, QString(), &pid))
        throw ss::Error("cannot start the spreadsheet window " + program.toStdString(), ss::ErrorKind::WindowNotStarted);
    // From here on the file belongs to the window.
    dir.setAutoRemove(false);
    return pid;
}

bool isHandoverFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.isSymLink())
        return false;
    const QFileInfo folder(file.absolutePath());
    return folder.fileName().startsWith(kFolderPrefix) && !folder.isSymLink()
        && folder.ownerId() == ::getuid() && file.ownerId() == ::getuid();
}

std::shared_ptr<ss::Workbook> readHandoverFile(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    if (ss::isBookImage(name))
        return ss::readBookImage(name);
    return ss::readWorkbook(name);
}

void removeHandoverFile(const QString& path)
{
    if (!isHandoverFile(path))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    QFile::remove(path);
    QDir().rmdir(folder); // only when nothing else is in it
}

} // namespace sheetwindow
