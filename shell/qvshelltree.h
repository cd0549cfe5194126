// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/qvshelllocator.h"
#include "shell/shellidlist.h"
#include "widgets/qvcustomtreeview.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class TChangeHandlerThread;
class TQvShellCombo;
class TQvShellTreeData;
class QMenu;

enum TQvShellTreeOption : unsigned {
    stoAutoFill = 0x001,
    stoVirtualFolders = 0x002,
    stoDesignInteractive = 0x004,
    stoDefaultKeyHandling = 0x008,
    stoContextMenus = 0x010,
    stoDynamicRefresh = 0x020,
    stoIncludeNonFolders = 0x040,
    stoOleDrag = 0x080,
    stoOleDrop = 0x100,
    stoShowHidden = 0x200,
};
using TQvShellTreeOptions = unsigned;

// The folder tree of the file chooser: a root node for BaseFolder (the desktop unless set)
// and the namespace below it, read one level at a time as nodes open. CurrentFolder is the
// folder of the selected node.
//
// A selection made by mouse, by code or by a linked control reaches the linked controls at
// once; one made by the keyboard while a file list is linked reaches them 500 ms after the
// last move, so running through the tree with the arrows does not read every folder passed.
// folderSelected() is how the linked list follows; a linked combo is told directly.
// Thread: the user-interface thread.
class TQvShellTree : public TQvCustomTreeView {
    Q_OBJECT
public:
    static constexpr TQvShellTreeOptions DefaultOptions = 0x03BB;
    static constexpr int KeyboardDelay = 500;
    static constexpr int RefreshDelayFocused = 400;
    static constexpr int RefreshDelay = 2000;
    static constexpr int WatchMessage = 0x0400 + 101;
    // A drag resting this long inside a HoverSize square opens the node under it.
    static constexpr int HoverTime = 400;
    static constexpr int HoverSize = 2;
    // Near an edge a drag scrolls one step towards it every EdgeScrollInterval.
    static constexpr int EdgeScrollSide = 26;
    static constexpr int EdgeScrollTopBottom = 20;
    static constexpr int EdgeScrollInterval = 100;
    // The step (-1, 0 or 1 per axis) for a drag at `pos` in a viewport of `size`.
    static QPoint EdgeScrollStep(const QSize& size, const QPoint& pos);

    explicit TQvShellTree(QWidget* parent = nullptr);
    ~TQvShellTree() override;

    TQvShellLocator& BaseFolder() { return m_baseFolder; }
    TQvShellLocator& CurrentFolder() { return m_currentFolder; }
    TQvShellTreeOptions Options() const { return m_options; }
    void SetOptions(TQvShellTreeOptions options);

    // Clears and rebuilds the tree; the base folder that cannot be bound raises
    // platform::ShellError.
    void FillTree();
    // Reads every opened node again, depth first: folders gone are removed, new ones added;
    // the selected node stays selected, or its nearest surviving ancestor.
    void RefreshTree();
    // Selects the node of an absolute list, adding the levels on the way.
    void SelectPath(const shell::ItemIdList* absolute);
    // A linked control went to `absolute`: the tree follows.
    void SelectFolder(const shell::ItemIdList* absolute);
    void GoUp(int levels = 1);
    // Runs a delayed propagation or refresh now.
    void SettlePending();
    // Makes a folder in the selected one and starts editing its name; false when none was made.
    bool CreateNewFolder();
    // Watches every fixed and network volume (not removable ones) for folders coming and going,
    // with stoDynamicRefresh; each change refreshes after a delay (RefreshDelayFocused with the
    // focus, else RefreshDelay). Started by FillTree.
    void StartWatching();
    void StopWatching();
    int WatchCount() const;

    // The file list sets this when it links itself; while set, keyboard moves reach the linked
    // controls after KeyboardDelay.
    void SetShellListLinked(bool linked) { m_listLinked = linked; }
    // The linked list hides folders while linked to the tree: a selected path then opens its
    // last level too, so the tree shows what the list leaves out.
    void SetShellListHidesFolders(bool hides) { m_listHidesFolders = hides; }
    // After the form is loaded: with stoAutoFill and no linked combo, fills when empty and hands
    // CurrentFolder to the linked list.
    void Loaded();
    // Links a combo both ways (null unlinks): the combo shows the selected folder, and a choice
    // in the combo selects it here.
    void SetShellCombo(TQvShellCombo* combo);

    TQvShellTreeData* NodeData(const TQvTreeNode* node) const;
    QString SelectedPath() const;
    // Whether a delayed job waits (1 propagate, 2 refresh; 0 none).
    int PendingJob() const { return m_delay.isActive() ? m_job : 0; }
    // The node added last (null after a fill that added none).
    TQvTreeNode* LastInserted() const { return m_lastInserted; }

signals:
    // The selected folder reached the linked controls: a linked list shows CurrentFolder().
    void folderSelected();
    void fillStart();
    void fillComplete();
    // A shell node was added (with its data in place).
    void nodeInserted(TQvTreeNode* node);

protected:
    // Reads the children of `node` from `folder`; without a node, creates the root first.
    virtual void AddChildren(const shell::ShellFolderPtr& folder, TQvTreeNode* node);
    // Adds one child; the failure of the attribute request is returned (no node then).
    virtual platform::HResult AddNode(platform::ShellFolder& folder, const shell::ItemIdList* relative,
                                      TQvTreeNode* parent, TQvTreeNode** added = nullptr);
    // Whether an item may be added; every one by default.
    virtual bool AllowItem(platform::ShellFolder& folder, const shell::ItemIdList* relative, std::uint32_t attributes);

    void expanding(TQvTreeNode* node) override;
    void fetchNode(TQvTreeNode* node) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool canEdit(TQvTreeNode* node) override;
    QString nodeEditText(TQvTreeNode* node) const override;
    bool acceptEdit(TQvTreeNode* node, QString& text) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Shows the node's menu and returns the chosen command id (0: none). Tests choose here.
    virtual int ExecMenu(QMenu& menu, const QPoint& globalPos);
    // The verb menu of a shell node from its parent folder; false for the desktop root or a
    // node whose folder is unknown.
    bool ShowNodeMenu(TQvTreeNode* node, const QPoint& globalPos);

private:
    std::uint32_t EnumFlags() const;
    void SortNode(TQvTreeNode* node);
    void NodeSelected(TQvTreeNode* node);
    void Propagate(TQvTreeNode* node);
    void RunJob();
    void CurrentFolderChanged();
    void BaseFolderChanged();
    void RefreshNode(TQvTreeNode* node, TQvTreeNode*& remembered);
    void FolderChanged();
    bool RunVerb(const QByteArray& verb);
    bool RefreshBlocked();
    void RunDeferredRefresh();
    static void DeviceChanged(void* owner, std::intptr_t wParam, std::intptr_t lParam);
    void SetDropNode(TQvTreeNode* node, const QMimeData* data, std::uint32_t keyState, std::uint32_t& effect);
    void HoverExpand();
    void EdgeScrollTick();
    void ApplyDragOptions();

    TQvShellLocator m_baseFolder;
    TQvShellLocator m_currentFolder;
    TQvShellTreeOptions m_options = DefaultOptions;
    QTimer m_delay;
    int m_job = 0;
    bool m_quickSelect = false;
    bool m_listLinked = false;
    bool m_listHidesFolders = false;
    bool m_filled = false;
    int m_ignoreChanges = 0;
    bool m_ignoreNextChange = false;
    bool m_deferRefresh = false;    // a menu is open
    bool m_refreshDeferred = false; // a refresh was asked for meanwhile
    std::unique_ptr<TChangeHandlerThread> m_watcher;
    TQvTreeNode* m_lastInserted = nullptr;
    bool m_dragging = false; // a drag of our own runs
    TQvTreeNode* m_dropNode = nullptr;
    std::shared_ptr<platform::ShellDropTarget> m_dropTarget;
    QTimer m_hover;
    QTimer m_edgeScroll;
    QPoint m_edgeStep;
    QPoint m_hoverPos;
    QPointer<TQvShellCombo> m_combo;
    QMetaObject::Connection m_comboConnection;
};
