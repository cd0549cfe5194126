// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/formplacement.h"

#include <QString>

#include <map>
#include <string>

// What the file chooser remembers of its last use, so that it opens as the clerk left it.
struct ChooserState {
    int formLeft = -1;
    int formTop = -1;
    int formWidth = -1;
    int formHeight = -1;
    TWindowState formWindowState = wsNormal;
    int formSplitterPos = -1;
    int filterIndex = 1;
    bool showTree = false;
    QString lastFolder;
};

// Keeps a ChooserState in its own section of sys.ini (platform::sysIniPath()), one key per
// value: FormLeft, FormTop, FormWidth, FormHeight, FormWindowState (0 normal, 1 minimised,
// 2 maximised), FormSplitterPos, FilterIndex, ShowTree (0 or 1), LastFolder (in double quotes,
// so blanks at its ends survive).
//
// load() takes over the keys that are present and readable and leaves the others as they were;
// a hand-edited value that is no number is skipped. save() writes only the keys whose text
// differs from what the file held or was last given. Reading never fails; a refused write is
// dropped (the window's size is not worth an error box after every use) and tried again on the
// next save.
// Thread: the user-interface thread. Cost: one read of sys.ini per load, one write per
// changed key.
class ChooserStateStore {
public:
    explicit ChooserStateStore(QString section);

    const QString& section() const { return m_section; }
    void load(ChooserState& state);
    void save(const ChooserState& state);

private:
    QString m_section;
    std::map<std::string, std::string> m_written; // key -> value text the file holds
};
