// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/entryhost.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#include <dirent.h>

// Stands in for the open/save form: its "file list" shows the entries of one folder on disk,
// by name, as the list would caption them, and moving the "combo" refills it at once.
class FakeEntryHost : public EntryCheckHost {
public:
    struct Item {
        QString caption;
        QString path;
        bool hasShellData = true;
    };

    explicit FakeEntryHost(const QString& folder) { showFolder(folder); }

    void showFolder(const QString& folder)
    {
        m_folder = folder;
        m_items.clear();
        m_selected = -1;
        if (folder.isEmpty())
            return;
        // Read as the shell layer reads it: every entry, a name that is not valid UTF-8 shown
        // with stand-in characters (Qt's own listing leaves such names out).
        QStringList names;
        if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (name != "." && name != "..")
                    names << QString::fromUtf8(name);
            }
            ::closedir(dir);
        }
        names.sort();
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        for (const QString& name : names)
            m_items.push_back({name, prefix + name, true});
    }
    int indexOf(const QString& caption) const
    {
        for (int i = 0; i < int(m_items.size()); ++i)
            if (m_items[i].caption == caption)
                return i;
        return -1;
    }
    void select(int index, TQvLastInput input = FromList)
    {
        m_selected = index;
        m_lastInput = input;
    }

    QString caption() const override { return QStringLiteral("Open"); }
    QWidget* messageOwner() const override { return nullptr; }
    TQvOpenSaveOptions options() const override { return m_options; }
    void ApplyOptions(TQvOpenSaveOptions options) override { m_options = options; }
    QString defaultExt() const override { return m_defaultExt; }
    QString selectedTypeMask(bool* selected) const override
    {
        if (selected)
            *selected = m_typeSelected;
        return m_typeSelected ? m_typeMask : QString();
    }
    TQvLastInput lastInput() const override { return m_lastInput; }
    void setAcceptedNames(const QStringList& names) override { accepted = names; }
    QString listFolderPath() const override { return m_folder; }
    int listItemCount() const override { return int(m_items.size()); }
    QString listItemCaption(int index) const override { return m_items.at(index).caption; }
    QString listItemPathName(int index, bool* hasShellData) const override
    {
        const Item& item = m_items.at(index);
        if (hasShellData)
            *hasShellData = item.hasShellData;
        return item.hasShellData ? item.path : QString();
    }
    int listSelectedShellItem() const override
    {
        return m_selected >= 0 && m_items.at(m_selected).hasShellData ? m_selected : -1;
    }
    void selectListItem(int index) override
    {
        m_selected = index;
        focusedItem = index;
        listFocused = true;
    }
    void setComboFolder(const QString& path) override
    {
        comboMoves << path;
        showFolder(path);
    }
    void selectAllEntryText() override { ++selectAllCount; }

    std::vector<Item>& items() { return m_items; }

    TQvOpenSaveOptions m_options = kDefaultOpenOptions;
    QString m_defaultExt;
    QString m_typeMask;
    bool m_typeSelected = false;
    TQvLastInput m_lastInput = FromEdit;

    QStringList accepted{"stale"}; // AcceptEntry must replace it on every way out
    QStringList comboMoves;
    int selectAllCount = 0;
    int focusedItem = -1;
    bool listFocused = false;

private:
    QString m_folder;
    std::vector<Item> m_items;
    int m_selected = -1;
};
