// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/filetypebox.h"

#include <QComboBox>

namespace filechooser {

FileTypeBox::FileTypeBox(QComboBox* box, std::function<void(const QString&)> listFilter, std::function<void()> typeChosen)
    : m_box(box)
    , m_listFilter(std::move(listFilter))
    , m_typeChosen(std::move(typeChosen))
{
}

FileTypeBox::~FileTypeBox()
{
    // The entries must not point at disposed records should the box outlive this object.
    if (m_box)
        for (int i = 0; i < m_box->count(); ++i)
            m_box->setItemData(i, QVariant());
}

void FileTypeBox::SetFilterText(const QString& filter)
{
    m_filterText = filter;
    if (m_listFilter)
        m_listFilter(filter);
    if (!m_box)
        return;
    // Qt selects the first entry added to an empty box; the type box keeps no selection
    // until a type is chosen.
    const bool noneSelected = m_box->currentIndex() < 0;
    for (FilterPair& pair : ParseFilterText(filter)) {
        m_recs.push_back(std::make_unique<TFilterItemRec>(TFilterItemRec{std::move(pair.mask)}));
        m_box->addItem(pair.description, QVariant::fromValue(reinterpret_cast<quintptr>(m_recs.back().get())));
    }
    if (noneSelected)
        m_box->setCurrentIndex(-1);
}

void FileTypeBox::SelectFilterIndex(int n)
{
    if (!m_box)
        return;
    if (n >= 1 && n <= m_box->count()) {
        m_box->setCurrentIndex(n - 1);
        if (m_typeChosen)
            m_typeChosen();
    } else if (m_box->count() > 0) {
        m_box->setCurrentIndex(0);
    }
}

int FileTypeBox::CurrentFilterIndex() const
{
    if (!m_box || m_box->count() == 0)
        return 0;
    return m_box->currentIndex() + 1;
}

int FileTypeBox::count() const
{
    return m_box ? m_box->count() : 0;
}

const TFilterItemRec* FileTypeBox::itemRec(int index) const
{
    if (!m_box || index < 0 || index >= m_box->count())
        return nullptr;
    return reinterpret_cast<const TFilterItemRec*>(m_box->itemData(index).value<quintptr>());
}

QString FileTypeBox::selectedMask(bool* selected) const
{
    const TFilterItemRec* rec = m_box ? itemRec(m_box->currentIndex()) : nullptr;
    if (selected)
        *selected = rec != nullptr;
    return rec ? rec->Mask : QString();
}

} // namespace filechooser
