// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/chooserstate.h"

#include "platform/iniprofile.h"

#include <charconv>
#include <utility>
#include <vector>

namespace {

// A text that no written value can be: tells a missing key from an empty one.
const std::string kMissing = std::string("\x01missing", 8);

// Accepts only a text that is a whole decimal int. "-1" gives -1, while "12px", " 12", "+5", an
// empty text and a number beyond int's range all give false and leave `value` unchanged.
bool toInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = v;
    return true;
}

// Builds the text save() writes for each key, in the same form that load() records in m_written,
// so a value that has not changed compares equal and is skipped.
std::vector<std::pair<std::string, std::string>> keysOf(const ChooserState& s)
{
    const std::string folder = s.lastFolder.toStdString();
    return {
        {"FormLeft", std::to_string(s.formLeft)},
        {"FormTop", std::to_string(s.formTop)},
        {"FormWidth", std::to_string(s.formWidth)},
        {"FormHeight", std::to_string(s.formHeight)},
        {"FormWindowState", std::to_string(int(s.formWindowState))},
        {"FormSplitterPos", std::to_string(s.formSplitterPos)},
        {"FilterIndex", std::to_string(s.filterIndex)},
        {"ShowTree", s.showTree ? "1" : "0"},
        // The reader drops one pair of enclosing quotes, and with them only the quotes.
        {"LastFolder", folder.empty() ? std::string() : "\"" + folder + "\""},
    };
}

} // namespace

ChooserStateStore::ChooserStateStore(QString section)
    : m_section(std::move(section))
{
}

void ChooserStateStore::load(ChooserState& state)
{
    // A store without a section name neither reads nor writes.
    if (m_section.isEmpty())
        return;
    const platform::IniProfile ini(platform::sysIniPath());
    const std::string section = m_section.toStdString();
    // Records the file's text for every key that is present, even one that then fails to parse.
    // The state then differs from it, so save() replaces a bad value such as "abc" with the
    // state's own number.
    auto read = [&](const char* key) {
        const std::string value = ini.readString(section, key, kMissing);
        if (value != kMissing)
            m_written[key] = value;
        return value;
    };
    auto readInt = [&](const char* key, int& target) {
        toInt(read(key), target);
    };
    readInt("FormLeft", state.formLeft);
    readInt("FormTop", state.formTop);
    readInt("FormWidth", state.formWidth);
    readInt("FormHeight", state.formHeight);
    int windowState = int(state.formWindowState);
    readInt("FormWindowState", windowState);
    // Only a normal or maximised state is taken over; any other number keeps the state's current
    // value.
    if (windowState == wsNormal || windowState == wsMaximized)
        state.formWindowState = TWindowState(windowState);
    readInt("FormSplitterPos", state.formSplitterPos);
    readInt("FilterIndex", state.filterIndex);
    int showTree = state.showTree ? 1 : 0;
    readInt("ShowTree", showTree);
    // Any number other than zero counts as shown; "5" is read as true, and save() then writes "1"
    // because the text differs.
    state.showTree = showTree != 0;
    const std::string folder = read("LastFolder");
    if (folder != kMissing)
        state.lastFolder = QString::fromStdString(folder);
    // What the file held is what save() compares with, quoted as it writes it.
    if (const auto it = m_written.find("LastFolder"); it != m_written.end() && !it->second.empty())
        it->second = "\"" + it->second + "\"";
}

void ChooserStateStore::save(const ChooserState& state)
{
    if (m_section.isEmpty())
        return;
    platform::IniProfile ini(platform::sysIniPath());
    const std::string section = m_section.toStdString();
    for (const auto& [key, value] : keysOf(state)) {
        const auto it = m_written.find(key);
        // The comparison is textual: a file value "0100" does not match "100", so that key is
        // rewritten once.
        if (it != m_written.end() && it->second == value)
            continue;
        try {
            ini.writeString(section, key, value);
        } catch (const platform::IniWriteError&) {
            // Stops at the first refused key. That key and every later one keep their old
            // m_written text, so the next save() tries them again.
            return;
        }
        // Recorded only after a successful write, so the map never claims a value that the file
        // does not hold.
        m_written[key] = value;
    }
}
