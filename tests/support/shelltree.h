// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "tests/support/servicescope.h"
#include "platform/messagebox.h"
#include "platform/shellnamespace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace shelltest {

// A temporary home with Documents and Desktop folders, made the namespace's locations for the
// life of the object (the Trash and recent documents stay where the test main put them).
class ShellHome {
public:
    ShellHome()
    {
        EXPECT_TRUE(m_dir.isValid());
        m_root = QFile::encodeName(m_dir.path());
        mkdir("home");
        mkdir("home/Documents");
        mkdir("home/Desktop");
        platform::ShellLocations loc = platform::ShellLocations::fromEnvironment();
        m_saved = loc;
        loc.home = path("home");
        loc.documents = path("home/Documents");
        loc.desktop = path("home/Desktop");
        loc.sendTo = path("home/SendTo");
        platform::ShellNamespace::setLocations(loc);
    }
    ~ShellHome() { platform::ShellNamespace::setLocations(m_saved); }

    QByteArray root() const { return m_root; }
    QByteArray path(const QByteArray& rel) const { return rel.isEmpty() ? m_root : m_root + '/' + rel; }
    QString qpath(const QByteArray& rel) const { return QFile::decodeName(path(rel)); }

    void mkdir(const QByteArray& rel) const { ASSERT_EQ(::mkdir(path(rel).constData(), 0755), 0) << rel.constData(); }
    void write(const QByteArray& rel, const QByteArray& content = "x") const
    {
        const int fd = ::open(path(rel).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << rel.constData();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
    void link(const QByteArray& target, const QByteArray& rel) const
    {
        ASSERT_EQ(::symlink(target.constData(), path(rel).constData()), 0) << rel.constData();
    }
    bool exists(const QByteArray& rel) const
    {
        struct stat st;
        return ::lstat(path(rel).constData(), &st) == 0;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_root;
    platform::ShellLocations m_saved;
};

// Answers every message box with the given buttons in turn (the last one again when they run
// out) and records the requests; restores the real boxes when it goes.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(std::vector<QMessageBox::StandardButton> answers = {QMessageBox::Ok})
        : m_answers(std::move(answers))
    {
    }
    std::vector<platform::MessageRequest> requests;

private:
    std::vector<QMessageBox::StandardButton> m_answers;
    ServiceScope m_scope{platform::MessageBoxService::setHandler, [this](const platform::MessageRequest& r) {
                             requests.push_back(r);
                             const std::size_t i = std::min(requests.size() - 1, m_answers.size() - 1);
                             return m_answers[i];
                         }};
};

} // namespace shelltest
