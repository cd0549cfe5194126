// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The drag-and-drop form of shell items between the controls: the "Shell IDList Array" record
// (a 32-bit little-endian item count, count + 1 offsets from the record's start, then the
// parent folder's absolute id list and the items' relative id lists), offered under our own
// MIME type beside text/uri-list. Reading checks every offset and count: a damaged or foreign
// record reads as nothing.
inline const QString kShellIdListArrayMime = QStringLiteral("application/x-qelvo-shell-idlist-array");

QByteArray EncodeIdListArray(const shell::ItemIdList* parent, const std::vector<const shell::ItemIdList*>& items);

struct DecodedIdListArray {
    shell::IdListPtr parent;
    std::vector<shell::IdListPtr> items;
};
bool DecodeIdListArray(const QByteArray& data, DecodedIdListArray& result);
