// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

// Base of the objects that the owner of a list item, tree node or combo item hangs on it. The
// item owns its data object and destroys it with itself, after the view's deletion
// notification has run; an owner tells its own kind of data apart with dynamic_cast, so items
// that carry another kind (or none) are plain items to it.
class TQvItemData {
public:
    TQvItemData() = default;
    virtual ~TQvItemData();
    TQvItemData(const TQvItemData&) = delete;
    TQvItemData& operator=(const TQvItemData&) = delete;
};
