// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/propertieswindow.h"

#include "platform/filetypes.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

// Turns the nine rwx bits into words per class; mode 0754 gives "Owner: read/write/execute; Group:
// read/execute; Others: read", and a class with no bits reads "none". Setuid, setgid and sticky
// bits are not shown.
QString permissionsOf(mode_t m)
{
    auto part = [](bool r, bool w, bool x) {
        QStringList s;
        if (r)
            s << QStringLiteral("read");
        if (w)
            s << QStringLiteral("write");
        if (x)
            s << QStringLiteral("execute");
        return s.isEmpty() ? QStringLiteral("none") : s.join(QLatin1Char('/'));
    };
    return QStringLiteral("Owner: %1; Group: %2; Others: %3")
        .arg(part(m & S_IRUSR, m & S_IWUSR, m & S_IXUSR), part(m & S_IRGRP, m & S_IWGRP, m & S_IXGRP),
             part(m & S_IROTH, m & S_IWOTH, m & S_IXOTH));
}

} // namespace

PropertiesWindow::PropertiesWindow(const QByteArray& path, QWidget* parent)
    : QDialog(parent)
{
    // Splits at the last slash: "/home/a/b.txt" gives name "b.txt" and location "/home/a"; "/x"
    // has its slash at 0 and gets location "/", and a path with no slash is all name, also with
    // location "/".
    const int slash = path.lastIndexOf('/');
    const QString name = QString::fromUtf8(slash < 0 ? path : path.mid(slash + 1));
    const QString location = QString::fromUtf8(slash <= 0 ? QByteArray("/") : path.left(slash));
    setWindowTitle(QStringLiteral("%1 Properties").arg(name));

    struct stat st;
    // stat follows a symbolic link; when the target is missing, lstat still describes the link
    // itself, so a dangling link shows its own data.
    const bool ok = stat(path.constData(), &st) == 0 || lstat(path.constData(), &st) == 0;
    const bool folder = ok && S_ISDIR(st.st_mode);
    // A default QLocale, so sizes, numbers and dates follow the application's default locale.
    const QLocale loc;

    auto* form = new QFormLayout;
    // Each value label is named by its key, which is how fieldText finds it again; the text can be
    // selected for copying.
    auto add = [&](const char* key, const QString& caption, const QString& value) {
        auto* label = new QLabel(value, this);
        label->setObjectName(QString::fromLatin1(key));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, label);
    };
    add("name", QStringLiteral("Name:"), name);
    add("type", QStringLiteral("Type:"), fileTypeName(name, folder));
    add("location", QStringLiteral("Location:"), location);
    if (ok) {
        // A folder gets an empty size; a file shows the locale's human-readable size followed by
        // the exact byte count.
        add("size", QStringLiteral("Size:"),
            folder ? QString() : QStringLiteral("%1 (%2 bytes)").arg(loc.formattedDataSize(st.st_size), loc.toString(qint64(st.st_size))));
        // Only whole seconds of the modification time are used.
        add("modified", QStringLiteral("Modified:"),
            loc.toString(QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec), QLocale::LongFormat));
        add("permissions", QStringLiteral("Permissions:"), permissionsOf(st.st_mode));
    } else {
        // When both calls fail, the size row carries the system's error text and the modified and
        // permissions rows are absent.
        add("size", QStringLiteral("Size:"), QString::fromLocal8Bit(std::strerror(errno)));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, which closes the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString PropertiesWindow::fieldText(const QString& field) const
{
    // Searches all descendants by object name; an unknown field, or one never added such as
    // "modified" after a failed stat, gives an empty string.
    const auto* label = findChild<QLabel*>(field);
    return label ? label->text() : QString();
}

} // namespace platform
