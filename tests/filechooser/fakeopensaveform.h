// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/filetypebox.h"
#include "filechooser/formplacement.h"
#include "filechooser/opensaveform.h"

#include <QComboBox>
#include <QDialog>
#include <QShowEvent>
#include <QStringList>

// Stands in for the open/save form: records every call of the component in order, keeps the
// file types in a real type box (through filechooser::FileTypeBox) and places itself as the
// position mode asks when shown. A test works it from a platform::ModalService handler; while
// `running` it counts as shown.
class FakeOpenSaveForm : public QDialog, public OpenSaveFormInterface {
public:
    // typeBox is declared before types, so it already exists when types is built from it. The box
    // reports filter text into listFilter and user picks into typeChosen.
    FakeOpenSaveForm()
        : typeBox(new QComboBox(this))
        , types(typeBox, [this](const QString& f) { listFilter = f; }, [this] { typeChosen(); })
    {
        resize(552, 386);
    }

    QDialog& window() override { return *this; }
    // Each hook setter stores the hook and logs its name with "set" or "none", so a test can check
    // both the order of calls and whether a hook was cleared.
    void setListAddItemHook(const TQvShAddItemEvent& hook) override { listAddItem = hook; note("listAddItemHook", bool(hook)); }
    void setTreeAddItemHook(const TQvShAddItemEvent& hook) override { treeAddItem = hook; note("treeAddItemHook", bool(hook)); }
    void setOnFormClose(const TNotifyEvent& hook) override { onFormClose = hook; note("onFormClose", bool(hook)); }
    void setOnFormShow(const TNotifyEvent& hook) override { onFormShow = hook; note("onFormShow", bool(hook)); }
    void setOnTypeChanged(const TNotifyEvent& hook) override { onTypeChanged = hook; note("onTypeChanged", bool(hook)); }
    void setOnFolderChanged(const TNotifyEvent& hook) override { onFolderChanged = hook; note("onFolderChanged", bool(hook)); }
    void setOnSelectionChanged(const TNotifyEvent& hook) override { onSelectionChanged = hook; note("onSelectionChanged", bool(hook)); }
    void setHelpHook(const THelpEvent& hook) override { helpHook = hook; note("helpHook", bool(hook)); }
    void setInitialDir(const QString& folder) override { initialDir = folder; log << "initialDir " + folder; }
    void setFileNameText(const QString& text) override { editText = text; log << "fileName " + text; }
    void setDefaultExt(const QString& ext) override { defaultExt = ext; log << "defaultExt " + ext; }
    void setPositionMode(TPosition mode) override { position = mode; log << QString("position %1").arg(int(mode)); }
    TPosition positionMode() const override { return position; }
    // The options are logged as their numeric mask, so a test compares exact bit sets.
    void ApplyOptions(TQvOpenSaveOptions o) override { opts = o; log << QString("ApplyOptions %1").arg(o.mask()); }
    TQvOpenSaveOptions options() const override { return opts; }
    // The filter goes through the real FileTypeBox, so the entries, indexes and selected mask come
    // from its own parsing, not from this form.
    void SetFilterText(const QString& filter) override { log << "SetFilterText " + filter; types.SetFilterText(filter); }
    void SelectFilterIndex(int index) override { log << QString("SelectFilterIndex %1").arg(index); types.SelectFilterIndex(index); }
    int CurrentFilterIndex() const override { return types.CurrentFilterIndex(); }
    void setSplitterPosition(int p) override { splitter = p; log << QString("splitter %1").arg(p); }
    int splitterPosition() const override { return splitter; }
    void applyStyling(const TQvShellDialogStyling& s) override { styling = s; log << "styling"; }
    void setLookInCaption(const QString& c) override { lookIn = c; log << "lookIn " + c; }
    void setFilesOfTypeCaption(const QString& c) override { filesOfType = c; log << "filesOfType " + c; }
    void setOpenButtonCaption(const QString& c) override { openButton = c; log << "openButton " + c; }
    void setHelpContext(int c) override { helpContext = c; log << QString("helpContext %1").arg(c); }
    // While the script runs, the name is the first accepted one, or empty if none was accepted.
    // Otherwise it is the text last given to setFileNameText.
    QString CurrentFileName() override
    {
        if (running)
            return accepted.isEmpty() ? QString() : accepted.first();
        return editText;
    }
    QStringList acceptedNames() override { return accepted; }
    QString currentFolderPath() const override { return folder; }

    // What the user would do: pick type n (1-based) in the box.
    void chooseType(int n)
    {
        // n is 1-based, so type 1 is combo row 0. typeChosen is then run directly to update
        // listFilter and the change count.
        typeBox->setCurrentIndex(n - 1);
        typeChosen();
    }
    // Each line reads "caption => mask", pairing the box's item text with the mask of its record.
    QStringList typeEntries() const
    {
        QStringList entries;
        for (int i = 0; i < types.count(); ++i)
            entries << typeBox->itemText(i) + " => " + types.itemRec(i)->Mask;
        return entries;
    }

    QComboBox* typeBox;
    filechooser::FileTypeBox types;
    QStringList log;
    // ModalScript sets this for the length of a script. It decides which source CurrentFileName
    // reads and whether type picks are counted and reported.
    bool running = false;
    QString listFilter;
    // Counts only type picks made while the form runs; picks made during setup are not counted.
    int typeChanges = 0;

    TQvShAddItemEvent listAddItem, treeAddItem;
    TNotifyEvent onFormClose, onFormShow, onTypeChanged, onFolderChanged, onSelectionChanged;
    THelpEvent helpHook;
    QString initialDir, editText, defaultExt, lookIn, filesOfType, openButton, folder;
    TPosition position = poScreenCenter;
    TQvOpenSaveOptions opts;
    int splitter = 0;
    // Stays -1 until setHelpContext is called, so a test can tell "never set" from any context it
    // passes.
    int helpContext = -1;
    TQvShellDialogStyling styling;
    QStringList accepted;

protected:
    void showEvent(QShowEvent* event) override
    {
        // Spontaneous shows come from the window system; only shows the program asks for place the
        // form, using the position mode set at that time.
        if (!event->spontaneous())
            filechooser::placeForm(*this, position);
        QDialog::showEvent(event);
    }

private:
    void note(const char* what, bool set) { log << QString("%1 %2").arg(what, set ? "set" : "none"); }
    // The mask is read back from the box after each pick. Outside a run only listFilter changes,
    // so setup never counts as a user change or fires onTypeChanged.
    void typeChosen()
    {
        listFilter = types.selectedMask();
        if (running) {
            ++typeChanges;
            if (onTypeChanged)
                onTypeChanged(this);
        }
    }
};
