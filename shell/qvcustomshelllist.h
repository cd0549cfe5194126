// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/qvshelllocator.h"
#include "shell/shellidlist.h"
#include "shell/shellmessage.h"
#include "widgets/qvcustomlistview.h"

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TChangeHandlerThread;
class TQvShellListData;
class QMimeData;
class QTimer;

enum TQvShellListOption : std::uint16_t {
    sloAutoFill = 1 << 0,
    sloNonFilesystemAncestors = 1 << 1,
    sloDesignInteractive = 1 << 2,
    sloDefaultKeyHandling = 1 << 3,
    sloContextMenus = 1 << 4,
    sloDontChangeFolder = 1 << 5,
    sloDontGoBelowBase = 1 << 6,
    sloDynamicRefresh = 1 << 7,
    sloHideFoldersWhenLinkedToTree = 1 << 8,
    sloOleDrag = 1 << 9,
    sloOleDrop = 1 << 10,
    sloFolderContextMenu = 1 << 11,
    sloShowHidden = 1 << 12,
    sloFilesCanBeFolders = 1 << 13,
};
using TQvShellListOptions = std::uint16_t;

// The behaviour of the file list: shows the items of the shell folder `Folder()` names, hides
// the files the file filter excludes (folders never), sorts by the folder's own comparison of a
// column, and navigates (into folders and folder shortcuts, up). Each shell item carries a
// TQvShellListData; other items are plain and every shell operation skips them.
//
// Call order: assigning `Folder()` fills the list (through the locator's callback); FillList()
// refills; options and the filter take effect at once. The owner's hooks (OnAddItem, ...) run
// inside the operations that fire them. Errors binding or reading a folder beyond "cannot
// start" raise platform::ShellError with the system's text.
// Thread: the user-interface thread; the watcher only posts to it.
class TQvCustomShellList : public TQvCustomListView {
    Q_OBJECT
public:
    static constexpr TQvShellListOptions kDefaultOptions = 0x3E9B;
    static constexpr int kWatcherMessage = WM_USER + 101;
    static constexpr int kRenameMessage = WM_USER + 102;
    static constexpr int kAutoFillMessage = WM_USER + 103;
    static constexpr int kRenameCommand = 1018; // the shell menu's rename entry
    static constexpr int kFocusRefreshMs = 400;
    // Drag edge scrolling: the margins and the least time between two steps.
    static constexpr int kEdgeScrollX = 26;
    static constexpr int kEdgeScrollY = 20;
    static constexpr int kEdgeScrollMs = 100;
    static constexpr int kIdleRefreshMs = 2000;

    explicit TQvCustomShellList(QWidget* parent = nullptr);
    ~TQvCustomShellList() override;

    TQvShellLocator& Folder() { return m_folder; }
    // The folder interface and absolute id list of the shown folder (null before a fill).
    platform::ShellFolder* folderInterface() const { return m_folderInterface.get(); }
    const shell::ItemIdList* folderIdList() const { return m_folderIdList.get(); }
    platform::ShellDetails* detailsProvider() const { return m_details.get(); }

    QString FileFilter() const { return m_fileFilter; }
    void SetFileFilter(const QString& filter);
    QStringList maskList() const { return m_masks; }
    TQvShellListOptions Options() const { return m_options; }
    void SetOptions(TQvShellListOptions options);
    bool hasOption(TQvShellListOption option) const { return (m_options & option) != 0; }

    int SortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column);

    void FillList();
    void RefreshList();
    void GoUp(int levels = 1);
    void OpenItem(TQvListItem* item);
    void OpenSelection();
    // Makes a new folder in the shown folder; with `startRename` its in-place rename starts
    // once the refresh has shown it. False when none was made.
    bool CreateNewFolder(bool startRename);

    // Runs a verb of the shell's context menu ("copy", "cut", "paste", "delete", "properties")
    // on the selected items or on the shown folder itself. False when it did not run.
    bool InvokeVerbOnSelection(const QByteArray& verb);
    bool InvokeVerbOnFolder(const QByteArray& verb);

    // What a drag of the selected shell items offers: their file addresses (text/uri-list) and
    // the id-list array of the shown folder and the items; the effects every item allows go to
    // `allowedEffects`. Null without a selected shell item. The caller owns the data.
    QMimeData* createDragData(std::uint32_t* allowedEffects = nullptr) const;

    static TQvShellListData* shellData(const TQvListItem* item);
    TQvShellListData* selectedData() const;
    int selectedShellCount() const;

    // Pure helpers: the filter cut at ";" with empty pieces dropped, nothing trimmed; the
    // platform's wildcard test ("*" any run, "?" one character, no regard to case).
    static QStringList splitMasks(const QString& filter);
    static bool wildcardMatch(const QString& mask, const QString& name);

    // Events.
    using AddItemHook = std::function<void(TQvCustomShellList*, platform::ShellFolder* parent,
                                           const shell::ItemIdList* parentAbsolute,
                                           const shell::ItemIdList* itemRelative, std::uint32_t attributes,
                                           bool& allowAdd)>;
    void setOnAddItem(AddItemHook hook) { m_onAddItem = std::move(hook); }
    void setOnDeleteItem(std::function<void(TQvListItem*, TQvShellListData*)> hook) { m_onDeleteItem = std::move(hook); }
    void setOnDblClickOpen(std::function<void(bool& handled)> hook) { m_onDblClickOpen = std::move(hook); }
    void setOnFillStart(std::function<void()> hook) { m_onFillStart = std::move(hook); }
    void setOnFillComplete(std::function<void()> hook) { m_onFillComplete = std::move(hook); }
    void setOnPopupHint(std::function<void(QString& hint)> hook) { m_onPopupHint = std::move(hook); }
    void setOnFolderChanged(std::function<void()> hook) { m_onFolderChanged = std::move(hook); }

    // What the last refresh touched (items added plus items removed), for the benchmark.
    int lastRefreshTouched() const { return m_lastRefreshTouched; }
    bool refreshPending() const;

protected:
    virtual void BuildFilterNameSet();
    virtual void FillItems(shell::ShellFolderPtr folder, const shell::ItemIdList* folderIdList);
    virtual void FreeFilterNameSet() { m_filterNames.reset(); }
    virtual bool IsIncluded(platform::ShellFolder* parent, const shell::ItemIdList* parentIdList,
                            const shell::ItemIdList* relative, std::uint32_t& attributes);
    virtual bool AllowItem(platform::ShellFolder* parent, const shell::ItemIdList* parentIdList,
                           std::uint32_t attributes, const shell::ItemIdList* relative);
    virtual bool PassesFileFilter(const QString& name, std::uint32_t attributes) const;

    void SetupColumns();
    void SortItems();

    bool event(QEvent* event) override;
    void fetchItem(TQvListItem* item) override;
    void deletingItem(TQvListItem* item) override;
    void columnClicked(int column) override;
    bool viewKeyPress(QKeyEvent* event) override;
    bool viewDoubleClick(QMouseEvent* event) override;
    bool viewWheel(QWheelEvent* event) override;
    bool viewContextMenu(QContextMenuEvent* event) override;
    bool viewDragEnter(QDragEnterEvent* event) override;
    bool viewDragMove(QDragMoveEvent* event) override;
    bool viewDragLeave(QDragLeaveEvent* event) override;
    bool viewDrop(QDropEvent* event) override;
    bool viewStartDrag(Qt::DropActions actions) override;
    bool canEdit(TQvListItem* item) override;
    QString itemEditText(TQvListItem* item) const override;
    bool acceptEdit(TQvListItem* item, QString& text) override;

private:
    static constexpr int kMyComputer = 17; // the special folder a device change refills
    static void deviceChanged(void* owner, std::intptr_t wParam, std::intptr_t lParam);
    void folderChanged();
    void navigateTo(const shell::ItemIdList* absolute);
    TQvListItem* addShellItem(std::unique_ptr<TQvShellListData> data, std::uint32_t attributes);
    void startWatching();
    void changeNotified();
    void refreshTimerFired();
    void runPendingRefresh();
    std::uint32_t enumFlags() const;
    bool isFolderItem(std::uint32_t attributes) const;
    bool isNetworkFolder() const;
    void runReportingErrors(const std::function<void()>& work);
    void applyDragOptions();
    // The drop target under a point of the Qt view (item, else folder) and the effect it takes.
    void trackDrag(QDropEvent* event, bool entering);
    void endDragTracking();
    void runDefaultCommand(const QList<TQvShellListData*>& items);

    TQvShellLocator m_folder;
    TQvShellListOptions m_options = kDefaultOptions;
    QString m_fileFilter;
    QStringList m_masks;
    std::optional<QSet<QString>> m_filterNames;
    shell::ShellFolderPtr m_folderInterface;
    shell::IdListPtr m_folderIdList;
    std::shared_ptr<platform::ShellDetails> m_details;
    int m_detailsColumns = 0;
    int m_sortColumn = 1;
    bool m_lastFolderWasFileSystem = false;
    bool m_columnsShown = false;
    int m_ignoreChanges = 0;
    bool m_ignoreNextChange = false;
    bool m_refreshDeferred = false;
    QString m_pendingRename;
    int m_lastRefreshTouched = 0;
    QTimer* m_refreshTimer;
    bool m_ownDrag = false;
    Qt::MouseButtons m_dragButtons;
    std::shared_ptr<platform::ShellDropTarget> m_dragTarget;
    TQvListItem* m_dragItem = nullptr;
    bool m_dragOverFolder = false;
    bool m_dragAccepted = false;
    qint64 m_lastEdgeScroll = 0;
    std::unique_ptr<TChangeHandlerThread> m_watcher;

    AddItemHook m_onAddItem;
    std::function<void(TQvListItem*, TQvShellListData*)> m_onDeleteItem;
    std::function<void(bool&)> m_onDblClickOpen;
    std::function<void()> m_onFillStart;
    std::function<void()> m_onFillComplete;
    std::function<void()> m_onFolderChanged;
    std::function<void(QString&)> m_onPopupHint;
};
