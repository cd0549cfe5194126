// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/outputerror.h"

#include <string>
#include <vector>

namespace platform {

// A file that a save must never replace, and why.
struct ProtectedFile {
    std::string path;
    OutputError::Kind role = OutputError::Kind::SalaryWorkbook; // SalaryWorkbook or OpenWorkbook
};

// The check before any work: `destination` is none of `protect` (by identity, so links and
// other spellings count), and, if it exists, it may be replaced (`replace`) and is a regular
// file. Throws OutputError.
void checkOutput(const std::string& destination, bool replace, const std::vector<ProtectedFile>& protect);

// An output file made in a private folder beside its destination ("OUT.xlsx.XXXXXX/") and put
// in place whole at the end, so that a failed or interrupted write never leaves a cut file, and
// a file that appeared at the destination meanwhile is never replaced unless asked.
//
// While it lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE remove its folder and everything in it
// before the signal takes its course (signals the process ignores stay ignored). The
// destructor removes the folder too; after install() only the empty folder is left to remove.
// Not copyable; one thread.
class StagedOutput {
public:
    // Checks the destination (checkOutput) and makes the folder beside it. An empty destination
    // makes the folder in the temporary directory (for output that goes to a stream). Throws
    // OutputError.
    StagedOutput(std::string destination, bool replace, std::vector<ProtectedFile> protect = {});
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Where the writer writes: a file in the private folder named as the destination.
    const std::string& path() const { return m_file; }

    // Puts the written file at the destination. Without `replace`, by an atomic rename that
    // never replaces (or a link where the file system has none): a file that appeared at the
    // destination since the check fails with OutputError::Exists and stays as it is. With
    // `replace`, the destination is checked again and replaced by one rename.
    void install();

private:
    std::string m_destination;
    bool m_replace;
    std::vector<ProtectedFile> m_protect;
    std::string m_folder;
    std::string m_file;
    int m_slot = -1;
};

} // namespace platform
