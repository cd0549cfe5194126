// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/chooserstate.h"
#include "filechooser/qvopensaveoptions.h"
#include "filechooser/qvshelldialog.h"

#include <QStringList>

#include <memory>
#include <optional>

class OpenSaveFormInterface;

// The file chooser component: the settings of the open/save form (options, file types, default
// extension, initial folder, splitter position, help context, hooks) kept between uses, and
// one use of the form per Execute: create, prepare, show modally, read back, destroy.
//
// Whatever a use reads back (options, accepted names, geometry, window state, file type,
// splitter position, the folder shown last) shapes the next use, and is also kept in sys.ini
// under a section of its own (stateSection()), so that it survives a restart: the first
// Execute takes over what the file holds.
//
// Setters of Options, Filter, FilterIndex, FormSplitterPos, OnAddListItem and OnAddTreeItem
// also reach a live form; the other setters only store.
// Thread: the user-interface thread.
class TQvFileDialog : public TQvShellDialog {
    Q_OBJECT
public:
    explicit TQvFileDialog(QObject* owner = nullptr);
    ~TQvFileDialog() override;

    const QStringList& historyList() const { return m_historyList; }
    void setHistoryList(const QStringList& lines) { m_historyList = lines; }
    TQvOpenSaveOptions options() const { return m_options; }
    void setOptions(TQvOpenSaveOptions options);
    const QString& defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& ext) { m_defaultExt = ext; }
    // The chosen full paths of the last use (empty after a use that accepted nothing).
    const QStringList& files() const { return m_files; }
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    const QString& initialDir() const { return m_initialDir; }
    void setInitialDir(const QString& folder) { m_initialDir = folder; }
    int formSplitterPos() const { return m_formSplitterPos; }
    void setFormSplitterPos(int position);

    // While a form exists its CurrentFilterIndex, otherwise the stored 1-based index.
    int filterIndex() const;
    void setFilterIndex(int index);
    // While a form exists its CurrentFileName; otherwise the first of files(), or empty.
    QString fileName() const;

    const TQvShAddItemEvent& onAddListItem() const { return m_onAddListItem; }
    void setOnAddListItem(TQvShAddItemEvent hook);
    const TQvShAddItemEvent& onAddTreeItem() const { return m_onAddTreeItem; }
    void setOnAddTreeItem(TQvShAddItemEvent hook);
    // Stored only: the location combo offers no such hook.
    const TQvShAddItemEvent& onAddComboItem() const { return m_onAddComboItem; }
    void setOnAddComboItem(TQvShAddItemEvent hook) { m_onAddComboItem = std::move(hook); }
    const TNotifyEvent& onFolderChanged() const { return m_onFolderChanged; }
    void setOnFolderChanged(TNotifyEvent hook) { m_onFolderChanged = std::move(hook); }
    const TNotifyEvent& onSelectionChanged() const { return m_onSelectionChanged; }
    void setOnSelectionChanged(TNotifyEvent hook) { m_onSelectionChanged = std::move(hook); }
    const TNotifyEvent& onTypeChanged() const { return m_onTypeChanged; }
    void setOnTypeChanged(TNotifyEvent hook) { m_onTypeChanged = std::move(hook); }
    const THelpEvent& onHelp() const { return m_onHelp; }
    void setOnHelp(THelpEvent hook) { m_onHelp = std::move(hook); }

    // The sys.ini section of the remembered state: the component's object name, or its class
    // name when it has none, unless set. An empty section remembers nothing on disk.
    QString stateSection() const;
    void setStateSection(const QString& section) { m_stateSection = section; }

protected:
    // The live form, while Execute runs it; null otherwise.
    OpenSaveFormInterface* form() const { return m_form; }

    bool ExecuteForm() override;
    // A new open/save form for one use. This library has no form of its own to create: the
    // default raises ChooserError, and a subclass supplies the form.
    virtual std::unique_ptr<OpenSaveFormInterface> CreateForm();
    // Copies the settings into the form.
    virtual void PrepareForm(OpenSaveFormInterface& form);
    // Copies the results out of the form, whether it closed with OK or not.
    virtual void ReadBack(OpenSaveFormInterface& form);

private:
    void loadStateOnce();
    void saveState();
    // What the component remembers between uses, as it stands now.
    ChooserState rememberedState() const;
    // The folder the form shows first: InitialDir, else (with no file name to start from) the
    // folder shown last, if it still exists.
    QString startFolder() const;

    QStringList m_historyList;
    TQvOpenSaveOptions m_options;
    QString m_defaultExt;
    QStringList m_files;
    QString m_filter;
    int m_helpContext = 0;
    QString m_initialDir;
    int m_formSplitterPos = -1;
    int m_filterIndex = 1;
    QString m_lastFolder;
    TQvShAddItemEvent m_onAddListItem;
    TQvShAddItemEvent m_onAddTreeItem;
    TQvShAddItemEvent m_onAddComboItem;
    TNotifyEvent m_onFolderChanged;
    TNotifyEvent m_onSelectionChanged;
    TNotifyEvent m_onTypeChanged;
    THelpEvent m_onHelp;

    OpenSaveFormInterface* m_form = nullptr;
    std::optional<QString> m_stateSection;
    std::unique_ptr<ChooserStateStore> m_stateStore;
};
