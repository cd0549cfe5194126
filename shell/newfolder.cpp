// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/newfolder.h"

#include "platform/messagebox.h"
#include "platform/shellresult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

// The format is scanned once, and substituted texts are not scanned again, so a "%1" inside an
// argument stays as written. A '%' not followed by a digit is copied unchanged.
QString FormatStrPos(const QString& format, const QStringList& args)
{
    if (args.size() > 50)
        throw std::runtime_error("FormatStrPos: Too many substitution strings");
    QString out;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('%') && i + 1 < format.size() && format[i + 1].isDigit()) {
            int j = i + 1, n = 0;
            // Digits are read while the value so far is at most 50. "%12" reads 12; "%123" reads
            // 1, then 12, then 123 and stops. A number outside 1..args.size() makes the '%' and
            // its digits go out literally.
            while (j < format.size() && format[j].isDigit() && n <= 50)
                n = n * 10 + format[j++].digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                // The loop's ++i then lands on the first character after the digits.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

namespace {

QString tr(const char* text) { return QCoreApplication::translate("TQvShell", text); }

// The errno value is turned into an HRESULT and then into text. %1 is that text and %2 is the
// folder name, so the name comes first in the sentence although it is the second argument.
void warn(QWidget* owner, int error, const QString& name)
{
    platform::MessageRequest req;
    req.owner = owner;
    req.caption = QCoreApplication::applicationName();
    req.icon = QMessageBox::Warning;
    req.buttons = QMessageBox::Ok;
    req.text = FormatStrPos(tr("Unable to create the folder '%2'\n\n%1"),
                            {platform::resultText(platform::hresultFromErrno(error)), name});
    platform::MessageBoxService::show(req);
}

enum class PassEnd { Created, OutOfNames, Failed };

PassEnd runPass(QWidget* owner, const QByteArray& dir, const QString& base, bool pass2, QString& made)
{
    // n = 1 tries the bare base. Later names get " (n)" in pass 1, as in "New Folder (2)", or a
    // plain number in pass 2, as in "fldr2".
    for (int n = 1; n <= 50; ++n) {
        QString name = base;
        if (n > 1)
            name += pass2 ? QString::number(n) : QStringLiteral(" (%1)").arg(n);
        const QByteArray path = dir + QFile::encodeName(name);
        if (mkdir(path.constData(), 0777) == 0) {
            made = name;
            return PassEnd::Created;
        }
        // errno is read right after mkdir, before any other call can change it. Only EEXIST moves
        // on to the next name; any other error warns and ends the pass.
        const int error = errno;
        if (error == EEXIST)
            continue;
        warn(owner, error, name);
        return PassEnd::Failed;
    }
    return PassEnd::OutOfNames;
}

} // namespace

QString CreateNewFolder(QWidget* owner, const QByteArray& directory)
{
    // An empty directory means the current path. A trailing '/' is added, so "/tmp" plus "New
    // Folder" gives "/tmp/New Folder".
    QByteArray dir = directory.isEmpty() ? QFile::encodeName(QDir::currentPath()) : directory;
    if (!dir.endsWith('/'))
        dir += '/';
    QString made;
    const PassEnd first = runPass(owner, dir, tr("New Folder"), false, made);
    if (first == PassEnd::Created)
        return made;
    // runPass has already shown the warning, so the second pass is skipped.
    if (first == PassEnd::Failed)
        return {};
    const PassEnd second = runPass(owner, dir, QStringLiteral("fldr"), true, made);
    if (second == PassEnd::Created)
        return made;
    // Only running out of names warns here; a Failed second pass has already warned inside
    // runPass.
    if (second == PassEnd::OutOfNames)
        warn(owner, EEXIST, tr("New Folder"));
    return {};
}

QString CreateNewFolder(QWidget* owner, const QString& directory)
{
    // The QString form is encoded with QFile::encodeName and takes the byte path.
    return CreateNewFolder(owner, QFile::encodeName(directory));
}
