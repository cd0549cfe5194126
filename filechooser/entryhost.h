// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/qvopensaveoptions.h"

#include <QString>
#include <QStringList>

class QWidget;

// Which control last supplied the file-name entry.
enum TQvLastInput { FromEdit, FromList };

// What the entry checks read and move on the open/save form: its values (options, default
// extension, selected type, LastInput, AcceptedNames), its file list (folder, items, selection)
// and its location combo. The form implements it; tests stand in for it.
class EntryCheckHost {
public:
    virtual ~EntryCheckHost() = default;

    // The form's caption (the caption of every message) and its window (their owner).
    virtual QString caption() const = 0;
    virtual QWidget* messageOwner() const = 0;

    virtual TQvOpenSaveOptions options() const = 0;
    // The form's ApplyOptions: stores the options and sets them on the controls.
    virtual void ApplyOptions(TQvOpenSaveOptions options) = 0;
    // Without its dot; empty when none is set.
    virtual QString defaultExt() const = 0;
    // The selected file type's mask; `selected` tells whether a type is selected at all.
    virtual QString selectedTypeMask(bool* selected) const = 0;
    virtual TQvLastInput lastInput() const = 0;
    // Replaces AcceptedNames.
    virtual void setAcceptedNames(const QStringList& names) = 0;

    // The file list: its Folder's PathName (empty for a folder without a file-system path) and
    // its items in list order.
    virtual QString listFolderPath() const = 0;
    virtual int listItemCount() const = 0;
    virtual QString listItemCaption(int index) const = 0;
    // The PathName of the item's shell data; `hasShellData` false for a plain item.
    virtual QString listItemPathName(int index, bool* hasShellData) const = 0;
    // The selected item that carries shell data; -1 when there is none.
    virtual int listSelectedShellItem() const = 0;
    // Makes the item the one selected and focused item and gives the list the keyboard focus.
    virtual void selectListItem(int index) = 0;

    // Moves the location combo's CurrentFolder to the folder (the combo moves the control
    // linked to it, so the list shows that folder when this returns).
    virtual void setComboFolder(const QString& path) = 0;
    // Selects all text of the file-name edit.
    virtual void selectAllEntryText() = 0;
};
