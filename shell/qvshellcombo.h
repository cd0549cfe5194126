// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/qvshelllocator.h"
#include "shell/shellidlist.h"
#include "widgets/qvcustomimagecombobox.h"

#include <QPointer>

#include <vector>

class TQvShellComboData;
class TQvShellTree;

enum TQvShellComboOption : unsigned {
    scoAutofill = 0x1,               // fill when first shown and after loading
    scoNonFilesystemAncestors = 0x2, // list folders that neither are nor hold file-system folders
};
using TQvShellComboOptions = unsigned;

// The "Look in" drop-down of the file chooser: the desktop, the desktop's folders, the volumes of
// Computer and the chain of folders down to CurrentFolder, which is the selected item; each item
// indented by its depth, with its small icon.
//
// Choosing an item makes it CurrentFolder; a change of CurrentFolder is announced through
// followFolder() (the linked tree or list goes there) and rebuilds the combo. ShowFolder() is
// how a linked control tells the combo where it went: that change is not announced back.
// Failures to bind or read a folder while filling raise platform::ShellError; the items added
// before stay.
// Thread: the user-interface thread.
class TQvShellCombo : public TQvCustomImageComboBox {
    Q_OBJECT
public:
    static constexpr TQvShellComboOptions DefaultOptions = scoAutofill | scoNonFilesystemAncestors;

    explicit TQvShellCombo(QWidget* parent = nullptr);
    ~TQvShellCombo() override;

    TQvShellLocator& CurrentFolder() { return m_currentFolder; }

    TQvShellComboOptions Options() const { return m_options; }
    void SetOptions(TQvShellComboOptions options) { m_options = options; }
    bool AutoDropDownCount() const { return m_autoDropDownCount; }
    void SetAutoDropDownCount(bool on) { m_autoDropDownCount = on; }

    // Rebuilds the items for CurrentFolder.
    void FillCombo();
    // Goes to the item `levels` levels of indent above the selected one (the first item at most).
    void GoUp(int levels = 1);
    // A linked control went to `absolute` (null: the desktop).
    void ShowFolder(const shell::ItemIdList* absolute);
    // After the form is loaded: fills with scoAutofill and hands CurrentFolder to the link.
    void Loaded();

    TQvShellComboData* ItemData(int index) const;

    // Links: a tree or a list, never both. Linking a tree while a list is linked (or the
    // reverse) is ignored; unlinking always works. Linking a tree links it back; relinking
    // unlinks the old tree.
    TQvShellTree* ShellTree() const;
    void SetShellTree(TQvShellTree* tree);
    bool ShellListLinked() const { return m_listLinked; }
    // The file list sets this when it links itself (it follows through followFolder()).
    void SetShellListLinked(bool linked);

    // Items that fit below a combo whose bottom edge is at `comboBottom` on a screen whose
    // lowest row is `screenBottom`, for items `itemHeight` high; at least 1.
    static int AutoDropDownCountFor(int screenBottom, int comboBottom, int itemHeight);

    // Sorts relative lists of `folder` by its own order; a sort started inside another raises
    // "Recursive call to SortPidls".
    static void SortPidls(platform::ShellFolder& folder, std::vector<shell::IdListPtr>& items);

    void showPopup() override;

signals:
    // CurrentFolder changed by the user or by code other than ShowFolder: a linked control
    // should go to CurrentFolder().
    void followFolder();

protected:
    // Adds the items of `folder` at `level` (-1: the desktop item and the desktop's folders).
    virtual void AddLevel(const shell::ShellFolderPtr& folder, const shell::ItemIdList* parentIdList,
                          int level);
    // Whether an item of `folder` may be listed; every one by default.
    virtual bool AllowItem(platform::ShellFolder& folder, const shell::ItemIdList* relative, std::uint32_t attributes);

    void fetchItem(int index) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddPathBelow(const shell::ItemIdList* itemAbsolute, int level);
    void CurrentFolderChanged();
    void ChooseItem(int index);
    int AddItem(const QString& caption, int image, std::uint32_t attributes, int indent,
                shell::ShellFolderPtr folder, const shell::ItemIdList* parentIdList,
                const shell::ItemIdList* relative);

    QPointer<TQvShellTree> m_tree;
    bool m_listLinked = false;
    TQvShellLocator m_currentFolder;
    TQvShellComboOptions m_options = DefaultOptions;
    bool m_autoDropDownCount = true;
    bool m_filledOnShow = false;
    int m_ignoreChanges = 0;

    // The target of the fill running: CurrentFolder's single-item levels, and whether it has
    // been placed already.
    std::vector<shell::IdListPtr> m_target;
    bool m_targetUsed = false;
    int m_selected = -1;
    shell::IdListPtr m_drives;
};
