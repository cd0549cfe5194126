// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

#include <vector>

// The mask of one file type, attached to that type's entry in the type box.
struct TFilterItemRec {
    QString Mask;
};

namespace filechooser {

struct FilterPair {
    QString description;
    QString mask;
    friend bool operator==(const FilterPair&, const FilterPair&) = default;
};

// Splits a filter text (descriptions and masks in turn, separated by "|") into pairs. Nothing is
// trimmed; empty descriptions and masks give pairs like any other, and a description at the
// end with no mask after it gets an empty mask. Characters are taken whole (a surrogate pair is
// never split), so only a real "|" separates.
std::vector<FilterPair> ParseFilterText(const QString& filter);

} // namespace filechooser
