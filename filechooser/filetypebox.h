// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/qvfilteritemrec.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;

namespace filechooser {

// The file types of the form's type box (cbxFileTypes): every entry carries a TFilterItemRec
// with its mask, owned here and disposed of with this object.
//
// `listFilter` sets the file list's filter; `typeChosen` is the form's type-selection handler,
// which SelectFilterIndex runs as if the user had picked the entry. Neither fires for entries
// added or shown selected without a choice.
class FileTypeBox {
public:
    FileTypeBox(QComboBox* box, std::function<void(const QString&)> listFilter, std::function<void()> typeChosen);
    ~FileTypeBox();
    FileTypeBox(const FileTypeBox&) = delete;
    FileTypeBox& operator=(const FileTypeBox&) = delete;

    // Keeps the text, makes the whole text the list's filter and appends one entry per type
    // (the box is not emptied first). A box that had no entry selected still has none.
    void SetFilterText(const QString& filter);
    const QString& filterText() const { return m_filterText; }

    // 1 <= n <= count: selects entry n and runs the type-selection handler. Otherwise, when
    // there are entries, the first is shown selected and the list keeps its filter.
    void SelectFilterIndex(int n);
    // The selected entry + 1; 0 with no entries or none selected.
    int CurrentFilterIndex() const;

    int count() const;
    // The record of entry `index` (from 0); null when there is none.
    const TFilterItemRec* itemRec(int index) const;
    // The selected entry's mask; `selected` tells whether an entry is selected at all.
    QString selectedMask(bool* selected = nullptr) const;

private:
    QPointer<QComboBox> m_box;
    std::function<void(const QString&)> m_listFilter;
    std::function<void()> m_typeChosen;
    QString m_filterText;
    std::vector<std::unique_ptr<TFilterItemRec>> m_recs;
};

} // namespace filechooser
