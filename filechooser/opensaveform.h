// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/formplacement.h"
#include "filechooser/qvdialogevents.h"
#include "filechooser/qvdialogstyling.h"
#include "filechooser/qvopensaveoptions.h"

#include <QString>
#include <QStringList>

class QDialog;

// What the open dialog component asks of the form it creates for one use, in the order it
// asks: it prepares the form, shows its window modally, reads the results back and destroys
// it. The open/save form implements this; the component knows the form only through it.
//
// The form fires the event hooks it is given only while it runs (from the end of its show
// steps until it hides), with itself as sender. Setters called while the form runs (the
// component's setters reach a live form) take effect at once.
class OpenSaveFormInterface {
public:
    virtual ~OpenSaveFormInterface() = default;

    // The form's window: the component sets its caption, size, place and window state, shows
    // it modally through platform::ModalService (OK is QDialog::Accepted), reads its normal
    // rectangle and state back, and destroys it with this object.
    virtual QDialog& window() = 0;

    // Hooks handed on to the file list's and the folder tree's OnAddItem.
    virtual void setListAddItemHook(const TQvShAddItemEvent& hook) = 0;
    virtual void setTreeAddItemHook(const TQvShAddItemEvent& hook) = 0;
    virtual void setOnFormClose(const TNotifyEvent& hook) = 0;
    virtual void setOnFormShow(const TNotifyEvent& hook) = 0;
    virtual void setOnTypeChanged(const TNotifyEvent& hook) = 0;
    virtual void setOnFolderChanged(const TNotifyEvent& hook) = 0;
    virtual void setOnSelectionChanged(const TNotifyEvent& hook) = 0;
    // Help requests of the form go to this hook; without one they are not handled.
    virtual void setHelpHook(const THelpEvent& hook) = 0;

    // Stores the folder shown first and points the file list's Folder at it at once.
    virtual void setInitialDir(const QString& folder) = 0;
    // The text of the file-name edit edtFileName.
    virtual void setFileNameText(const QString& text) = 0;
    // Without its dot.
    virtual void setDefaultExt(const QString& ext) = 0;
    // The position mode the form applies when it is shown (filechooser::placeForm).
    virtual void setPositionMode(TPosition mode) = 0;
    virtual TPosition positionMode() const = 0;

    // Stores the options and sets them on the controls.
    virtual void ApplyOptions(TQvOpenSaveOptions options) = 0;
    // The current options: those applied, with osoReadOnly, osoExtensionDifferent and
    // osoShowTree as the form left them.
    virtual TQvOpenSaveOptions options() const = 0;

    // The file types (filechooser::FileTypeBox does the work).
    virtual void SetFilterText(const QString& filter) = 0;
    virtual void SelectFilterIndex(int index) = 0;
    virtual int CurrentFilterIndex() const = 0;

    // Position of the tree/list splitter QvSplitter1.
    virtual void setSplitterPosition(int position) = 0;
    virtual int splitterPosition() const = 0;

    virtual void applyStyling(const TQvShellDialogStyling& styling) = 0;
    // Captions of lblLookIn, lblFilesOfType and btnOpen; the form's own caption is its window's title.
    virtual void setLookInCaption(const QString& caption) = 0;
    virtual void setFilesOfTypeCaption(const QString& caption) = 0;
    virtual void setOpenButtonCaption(const QString& caption) = 0;
    virtual void setHelpContext(int context) = 0;

    // While the form runs, the first accepted name (or empty); before that, the edit's text.
    virtual QString CurrentFileName() = 0;
    // A copy of AcceptedNames: the full paths the last accepted entry gave, else empty.
    virtual QStringList acceptedNames() = 0;
    // The PathName of the file list's Folder (empty for a folder without a file-system path).
    virtual QString currentFolderPath() const = 0;
};
