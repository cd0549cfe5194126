// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>
#include <QStringList>

// The program's command line: qelvo [FILE] | --help | --version. It is read before the
// application object exists, so that --help and --version answer on a terminal without a
// display; Qt's own options (-platform and the like) are read by the application afterwards.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Run: the workbook to start with, as an absolute path; empty when none was given.
    QString file;
    // Help and Version: the text for standard output. Error: the message for standard error.
    QString text;

    // `arguments` without the program name. Help and version win over any error; otherwise the
    // first unknown option, or a second FILE, is an error. "--" ends the options. A file:// URL
    // names its local file. `workingDir` makes a relative FILE absolute.
    static CommandLine parse(const QStringList& arguments, const QString& workingDir);

    // Exit status for Help and Version (0) and Error (2).
    int exitCode() const { return action == Action::Error ? 2 : 0; }
};

// Whether `argument` is one of Qt's own options; `takesValue` tells whether the next argument
// belongs to it.
bool isToolkitOption(const QString& argument, bool* takesValue);
