// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/inierror.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The settings-file object: reads and writes keys of an INI file with the rules of the classic
// profile functions, so files stay interchangeable with those written elsewhere.
//
// Reading: a missing key gives the caller's default; a key with an empty value gives empty text;
// section and key names match without regard to letter case; blanks around a value and one pair of
// enclosing quotation marks are dropped; at most 2,047 bytes of a value are returned (never half a
// UTF-8 sequence). The first of duplicate sections or keys wins. A file that cannot be read reads
// as empty: reading never fails; checkReadable() tells such a file apart from a missing one.
//
// Encodings, as the profile functions read them: UTF-8 (the ANSI text of this platform), with
// or without a leading byte-order mark, and UTF-16 with its mark (little or big endian). A
// write keeps the file's encoding and its mark.
//
// Writing goes straight to the file (nothing is cached, so two programs can share the file):
// an existing key gets its new value in its own line; a new key goes to the end of its section; a
// missing section goes to the end of the file; a missing file is created. Every other byte of the
// file is kept. New lines end in CR LF. A refused write throws IniWriteError with the system's
// reason and leaves the file as it was (the new text is written beside it and renamed over it).
class IniProfile {
public:
    explicit IniProfile(std::string path);

    const std::string& fileName() const { return m_path; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // The key names of a section, as listed through a 16,384-byte buffer.
    std::vector<std::string> readSection(std::string_view section) const;
    // A section counts as present only when it holds at least one key.
    bool sectionExists(std::string_view section) const;

    // Throws IniReadError when the file is there but cannot be read (no permission, a folder,
    // a folder on its path that may not be entered); a missing file is fine.
    void checkReadable() const;

    bool fileExists() const;
    // Creates the file empty (0 bytes); throws IniWriteError when that is refused.
    void createEmpty() const;

    static constexpr std::size_t kMaxValue = 2047;
    static constexpr std::size_t kSectionBuffer = 16384;

private:
    std::string m_path;
};

// Where sys.ini lives: beside the executable when that folder is writable or already holds one,
// otherwise $XDG_CONFIG_HOME/qelvo/sys.ini (~/.config when unset). Tests may point it elsewhere.
std::string sysIniPath();
// Points sysIniPath() at `path` (empty restores the real rule); returns the override it replaces.
std::string setSysIniPathForTesting(std::string path);
std::string executableDir();

} // namespace platform
