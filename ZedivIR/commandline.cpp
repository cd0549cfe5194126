// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIR/commandline.h"

#include <QDir>
#include <QUrl>

#ifndef QELVO_VERSION
// Used when the build defines no version; it appears in the --version text.
#define QELVO_VERSION "1.1"
#endif

namespace {

const char kUsage[] =
    "Usage: qelvo [FILE]\n"
    "\n"
    "Qelvo工资条制作 turns a salary workbook into payslip strips.\n"
    "\n"
    "  FILE           a salary workbook (.xlsx, .xls or .ods): the window opens with FILE in\n"
    "                 its path field and starts the output at once, as the \"输出工资条\" button does\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "The header block comes from sys.ini and is confirmed in the header options dialog first.\n"
    "Without a display, qelvo-strips makes the strips workbook from the command line.\n";

} // namespace

// Example: "--style=fusion" strips to "style=fusion", is marked inline, and its name "style" is in
// withValue, so the result is true with takesValue false. "-style fusion" sets takesValue true so
// the caller skips "fusion". An argument without a dash is never an option.
bool isToolkitOption(const QString& argument, bool* takesValue)
{
    // The options QGuiApplication and QApplication read themselves, with one dash or two.
    static const QStringList withValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("display"), QStringLiteral("style"), QStringLiteral("stylesheet"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"), QStringLiteral("qwindowtitle"),
        QStringLiteral("title"), QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("session"),
        QStringLiteral("name")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
    QString name = argument;
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 2);
    else if (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    else
        return false;
    const bool inline_ = name.contains(QLatin1Char('='));
    name = name.section(QLatin1Char('='), 0, 0);
    if (withValue.contains(name)) {
        *takesValue = !inline_;
        return true;
    }
    *takesValue = false;
    return flags.contains(name);
}

CommandLine CommandLine::parse(const QStringList& arguments, const QString& workingDir)
{
    CommandLine result;
    QString error;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A lone "-" counts as a file. After "--" every argument, dashes included, is a file.
        if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            bool takesValue = false;
            if (a == QLatin1String("--")) {
                optionsEnded = true;
            } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
                // Returns at once, so -h wins over an unknown option or extra files seen before or
                // after it.
                return {Action::Help, {}, QString::fromUtf8(kUsage)};
            } else if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
                return {Action::Version, {}, QStringLiteral("qelvo " QELVO_VERSION "\n")};
            } else if (isToolkitOption(a, &takesValue)) {
                // Skips the option's value. If the option is the last argument, the loop simply
                // ends.
                if (takesValue)
                    ++i;
            } else if (error.isEmpty()) {
                // Only the first unknown option is kept, and scanning continues so that a later -h
                // or -v still wins.
                error = QStringLiteral("qelvo: unknown option %1\nTry 'qelvo --help'.\n").arg(a);
            }
            continue;
        }
        files << a;
    }
    // Checked only when no option error was found: "a.xlsx b.xlsx" gives "got 2".
    if (error.isEmpty() && files.size() > 1)
        error = QStringLiteral("qelvo: one FILE at a time (got %1)\nTry 'qelvo --help'.\n").arg(files.size());
    if (!error.isEmpty())
        return {Action::Error, {}, error};
    if (!files.isEmpty()) {
        QString path = files.constFirst();
        const QUrl url(path);
        if (url.isLocalFile())
            path = url.toLocalFile();
        // A relative path is resolved against workingDir and cleaned: "/home/u" with "../d/a.xlsx"
        // gives "/home/d/a.xlsx". An absolute path is only cleaned.
        result.file = QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
    }
    // With no FILE the action stays Run and file stays empty.
    return result;
}
