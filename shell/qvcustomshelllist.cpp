// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvcustomshelllist.h"

#include "shell/dragdropeffects.h"

#include "platform/messagebox.h"
#include "platform/registrystore.h"
#include "shell/changehandlerthread.h"
#include "shell/detailsprovider.h"
#include "shell/newfolder.h"
#include "shell/qvcolumnwidths.h"
#include "shell/qvdevicechangehandler.h"
#include "shell/qvpidllist.h"
#include "shell/qvshelllistdata.h"
#include "shell/resolvelink.h"
#include "shell/shellidlistarray.h"
#include "shell/shellimageprovider.h"
#include "shell/shellverbs.h"

#include <QApplication>
#include <QDialog>
#include <QWheelEvent>
#include <QDateTime>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QtEndian>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

// These are the change kinds the watcher is asked for, file names and directory names; together
// they make 0x3.
constexpr std::uint32_t kFileNotifyChangeFileName = 0x1;
constexpr std::uint32_t kFileNotifyChangeDirName = 0x2;
// The fetched buffer grows by 500 entries at a time: 500, 1000, 1500, and so on.
constexpr int kFillCapacityStep = 500;

// Hourglass for the life of the object.
class WaitCursor {
public:
    // Each instance pushes one override cursor and pops it on destruction, so nested waits, such
    // as FillList called from RefreshList, stay balanced.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Update bracket closed on every way out, exceptions included.
class UpdateBracket {
public:
    // beginUpdate and endUpdate stay paired even when the code inside throws.
    explicit UpdateBracket(TQvCustomListView* view) : m_view(view) { m_view->beginUpdate(); }
    ~UpdateBracket() { m_view->endUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    TQvCustomListView* m_view;
};

// Matching is recursive and case-folded. A run of '*' counts as one star and then tries every
// split of the remaining name: "*.TXT" against "a.txt" fails at k=0 and matches at k=1. '?' takes
// exactly one character, never zero.
bool matchFrom(const QString& mask, int m, const QString& name, int n)
{
    while (m < mask.size()) {
        const QChar c = mask.at(m);
        if (c == QLatin1Char('*')) {
            while (m < mask.size() && mask.at(m) == QLatin1Char('*'))
                ++m;
            if (m == mask.size())
                return true;
            for (int k = n; k <= name.size(); ++k)
                if (matchFrom(mask, m, name, k))
                    return true;
            return false;
        }
        if (n >= name.size())
            return false;
        if (c != QLatin1Char('?') && c.toCaseFolded() != name.at(n).toCaseFolded())
            return false;
        ++m;
        ++n;
    }
    // Once the mask is used up, the name must be used up too, so "a?" does not match "abc".
    return n == name.size();
}

QString lastComponentName(const QByteArray& path)
{
    // lastIndexOf gives -1 when there is no '/', so the whole path is used. "/home/x/a.txt" gives
    // "a.txt".
    return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
}

} // namespace

// The refresh timer is owned by the list, so it is deleted together with it.
TQvCustomShellList::TQvCustomShellList(QWidget* parent)
    : TQvCustomListView(parent), m_refreshTimer(new QTimer(this))
{
    // Single-shot: each change notification restarts the timer, so a burst of changes ends in one
    // refresh.
    m_refreshTimer->setSingleShot(true);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { refreshTimerFired(); });
    setImages(&ShellImageProvider::instance());
    m_folder.SetOnChange([this] { folderChanged(); });
    // The handler is registered as a callback plus this list as owner; the destructor unregisters
    // the same pair.
    TQvDeviceChangeHandler::instance().Register(&TQvCustomShellList::deviceChanged, this);
    applyDragOptions();
    // The first fill waits until the owner has set folder, filter and options.
    QCoreApplication::postEvent(this, new ShellMessageEvent(kAutoFillMessage, 0, 0));
}

// The device callback is removed and the watcher destroyed before the items are cleared.
TQvCustomShellList::~TQvCustomShellList()
{
    TQvDeviceChangeHandler::instance().Unregister(&TQvCustomShellList::deviceChanged, this);
    m_watcher.reset();
    // Items go without the folder logic: hooks are not called from a half-destroyed list.
    m_onDeleteItem = nullptr;
    beginUpdate();
    clear();
    endUpdate();
}

// Only device arrival and removal while My Computer is shown cause a refill. Any other device
// message, or any other folder, is ignored.
void TQvCustomShellList::deviceChanged(void* owner, std::intptr_t wParam, std::intptr_t)
{
    auto* list = static_cast<TQvCustomShellList*>(owner);
    if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE)
        return;
    if (shell::SpecialFolderOf(list->m_folder.IdList()) != kMyComputer)
        return;
    RevalidateMyComputer();
    // The refill comes from a system notification, so errors are shown in a box instead of thrown.
    list->runReportingErrors([list] { list->FillList(); });
}

// ---- helpers

void TQvCustomShellList::runReportingErrors(const std::function<void()>& work)
{
    // Fills started by the user or the system come through Qt's event handlers, which an
    // exception must not cross: the error is shown instead and the list stays as it is.
    try {
        work();
    } catch (const std::exception& e) {
        MessageRequest request;
        request.owner = this;
        request.text = QString::fromStdString(e.what());
        request.icon = QMessageBox::Critical;
        MessageBoxService::show(request);
    }
}

// Empty parts are skipped: "*.txt;;*.doc" gives two masks, and "" gives none.
QStringList TQvCustomShellList::splitMasks(const QString& filter)
{
    return filter.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool TQvCustomShellList::wildcardMatch(const QString& mask, const QString& name)
{
    return matchFrom(mask, 0, name, 0);
}

TQvShellListData* TQvCustomShellList::shellData(const TQvListItem* item)
{
    // dynamic_cast gives null for plain items that carry no shell data; callers throughout use
    // this to skip them.
    return item ? dynamic_cast<TQvShellListData*>(item->data()) : nullptr;
}

TQvShellListData* TQvCustomShellList::selectedData() const
{
    return shellData(selected());
}

int TQvCustomShellList::selectedShellCount() const
{
    int n = 0;
    for (TQvListItem* item : selectedItems())
        if (shellData(item))
            ++n;
    return n;
}

// Hidden items are enumerated only with sloShowHidden set.
std::uint32_t TQvCustomShellList::enumFlags() const
{
    return SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | (hasOption(sloShowHidden) ? SHCONTF_INCLUDEHIDDEN : 0);
}

bool TQvCustomShellList::isFolderItem(std::uint32_t attributes) const
{
    return shell::IsFolder(attributes, hasOption(sloFilesCanBeFolders));
}

// ---- properties

void TQvCustomShellList::SetFileFilter(const QString& filter)
{
    // An unchanged filter does nothing. A new one updates the masks, and it refills the list only
    // under sloAutoFill; otherwise it applies at the next fill.
    if (filter == m_fileFilter)
        return;
    m_fileFilter = filter;
    m_masks = splitMasks(filter);
    if (hasOption(sloAutoFill))
        FillList();
}

void TQvCustomShellList::SetOptions(TQvShellListOptions options)
{
    if (options == m_options)
        return;
    // XOR leaves just the bits that changed. With old options DynamicRefresh|AutoFill and new
    // options AutoFill, changed is DynamicRefresh and it is now off, so watching stops.
    const TQvShellListOptions changed = options ^ m_options;
    m_options = options;
    if (changed & sloDynamicRefresh) {
        if (hasOption(sloDynamicRefresh))
            startWatching();
        else if (m_watcher) {
            // The timer is stopped too, so a refresh already queued does not fire after watching
            // ends.
            m_refreshTimer->stop();
            m_watcher->StopAllWatches();
        }
    }
    if (changed & (sloOleDrag | sloOleDrop))
        applyDragOptions();
    // Both options change which items the enumeration returns, so a refresh is needed.
    if (changed & (sloHideFoldersWhenLinkedToTree | sloShowHidden))
        RefreshList();
}

void TQvCustomShellList::SetSortColumn(int column)
{
    // m_sortColumn is 0 for alphabetical order, +k for column k-1 ascending, and -k for column k-1
    // descending.
    if (column == m_sortColumn)
        return;
    m_sortColumn = column;
    SortItems();
}

// ---- folder and fill

void TQvCustomShellList::folderChanged()
{
    // While m_ignoreChanges is nonzero no refill happens, but m_onFolderChanged still runs in
    // every case.
    if (m_ignoreChanges == 0) {
        ++m_ignoreChanges;
        // The linked tree and combo come here.
        --m_ignoreChanges;
        runReportingErrors([this] { FillList(); });
    }
    if (m_onFolderChanged)
        m_onFolderChanged();
}

void TQvCustomShellList::FillList()
{
    // During an in-place edit or this list's own drag, only a flag is set. acceptEdit and
    // viewStartDrag later call RefreshList for it.
    if (isEditing() || m_ownDrag) {
        m_refreshDeferred = true;
        return;
    }
    WaitCursor wait;
    clearSelection();
    {
        // The clear has its own bracket, closed before the bind, so a fill that throws leaves an
        // empty list and not the old items.
        UpdateBracket empty(this);
        clear();
    }
    {
        UpdateBracket bracket(this);
        HResult hr = kSOk;
        // A null folder throws the bind's error, or kEFail when the bind reported success without
        // giving a folder.
        shell::ShellFolderPtr folder = shell::BindToFolder(m_folder.IdList(), &hr);
        if (!folder)
            throw ShellError(failed(hr) ? hr : kEFail);
        // The filter set exists only for the length of the fill and is freed on both the normal
        // and the exception path.
        BuildFilterNameSet();
        try {
            FillItems(folder, m_folder.IdList());
        } catch (...) {
            FreeFilterNameSet();
            throw;
        }
        FreeFilterNameSet();
    }
    // Sorting, focus and scrolling run after the fill bracket has closed; icon views are scrolled
    // back to the top-left.
    SortItems();
    if (count() > 0)
        setItemFocused(item(0));
    if (viewStyle() == vsIcon || viewStyle() == vsSmallIcon)
        scrollToTopLeft();
    // startWatching reads m_folderInterface, which FillItems has just set, so watching must come
    // after the fill.
    if (hasOption(sloDynamicRefresh))
        startWatching();
}

void TQvCustomShellList::FillItems(shell::ShellFolderPtr folder, const shell::ItemIdList* folderIdList)
{
    UpdateBracket bracket(this);
    if (m_onFillStart)
        m_onFillStart();
    // The old id list and interface are kept so that an exception can put them back; the catch
    // then rethrows.
    shell::IdListPtr previous = std::move(m_folderIdList);
    shell::ShellFolderPtr previousInterface = m_folderInterface;
    try {
        m_folderIdList = shell::CopyIdList(folderIdList);
        m_folderInterface = folder;
        m_details = GetDetailsProvider(folder);
        // The column count must be known before SetupColumns, which reads both m_details and
        // m_detailsColumns.
        m_detailsColumns = m_details ? DetailsColumnCount(*m_details) : 0;
        SetupColumns();

        std::unique_ptr<ShellEnum> enumerator;
        // If no enumerator is obtained, the list keeps its new columns but gets no items.
        if (succeeded(folder->enumObjects(enumFlags(), enumerator)) && enumerator) {
            std::vector<std::unique_ptr<TQvShellListData>> fetched;
            fetched.reserve(kFillCapacityStep);
            HResult hr = kSOk;
            for (;;) {
                shell::IdListPtr relative;
                hr = enumerator->next(relative);
                if (hr != kSOk || !relative)
                    break;
                // Capacity is raised by hand in fixed steps instead of by the vector's own growth.
                if (fetched.size() == fetched.capacity())
                    fetched.reserve(fetched.capacity() + kFillCapacityStep);
                fetched.push_back(std::make_unique<TQvShellListData>(this, std::move(relative)));
            }
            // S_OK or S_FALSE at the end adds the fetched items. kEFail drops them silently; any
            // other code throws.
            if (hr == kSFalse || hr == kSOk) {
                for (auto& data : fetched) {
                    std::uint32_t attributes = 0;
                    // Items not included are freed with the vector when the scope ends.
                    if (IsIncluded(folder.get(), m_folderIdList.get(), data->RelativeIdList(), attributes))
                        addShellItem(std::move(data), attributes);
                }
            } else if (hr != kEFail) {
                throw ShellError(hr);
            }
        }
    } catch (...) {
        m_folderIdList = std::move(previous);
        m_folderInterface = previousInterface;
        if (m_onFillComplete)
            m_onFillComplete();
        throw;
    }
    if (m_onFillComplete)
        m_onFillComplete();
}

// The attribute query is limited to kListFilterAttributes. If it fails, the attributes are 0,
// which without sloNonFilesystemAncestors excludes the item.
bool TQvCustomShellList::IsIncluded(ShellFolder* parent, const shell::ItemIdList* parentIdList,
                                    const shell::ItemIdList* relative, std::uint32_t& attributes)
{
    attributes = shell::kListFilterAttributes;
    const ItemIdList* items[] = {relative};
    if (failed(parent->attributesOf(items, attributes)))
        attributes = 0;
    if (!hasOption(sloNonFilesystemAncestors) && !(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
        return false;
    // No tree is linked to this list yet, so sloHideFoldersWhenLinkedToTree has nothing to hide.
    return AllowItem(parent, parentIdList, attributes, relative);
}

bool TQvCustomShellList::AllowItem(ShellFolder* parent, const shell::ItemIdList* parentIdList,
                                   std::uint32_t attributes, const shell::ItemIdList* relative)
{
    bool allowed = true;
    // Only non-folders are filtered by name; folders always pass this step.
    if (m_filterNames && !isFolderItem(attributes)) {
        // The raw name bytes, decoded as the filter set decodes directory entries, so a name
        // that is not valid UTF-8 still meets its own entry.
        QByteArray native = parent->nativePathOf(relative);
        // With no native path, the parsing name is used. Either way, the part after the last '/'
        // is what is compared.
        const QString name = native.isEmpty()
                                 ? shell::GetItemDisplayName(parent, relative, shell::DisplayNameKind::ForParsing)
                                 : lastComponentName(native);
        allowed = PassesFileFilter(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1), attributes);
    }
    // The add hook runs only for items that passed the name filter and gets the verdict in
    // `allowed`.
    if (allowed && m_onAddItem)
        m_onAddItem(this, parent, parentIdList, relative, attributes, allowed);
    return allowed;
}

bool TQvCustomShellList::PassesFileFilter(const QString& name, std::uint32_t attributes) const
{
    // With no set, every file passes. Names are compared in upper case, as the set is filled.
    if (isFolderItem(attributes) || !m_filterNames)
        return true;
    return m_filterNames->contains(name.toUpper());
}

void TQvCustomShellList::BuildFilterNameSet()
{
    // No set is built for an empty filter, "*", "*.*" or a folder with no native path, so then
    // every file passes. If the directory cannot be opened, the set stays empty and no file
    // passes.
    m_filterNames.reset();
    if (m_fileFilter.isEmpty() || m_fileFilter == QLatin1String("*") || m_fileFilter == QLatin1String("*.*"))
        return;
    shell::ShellFolderPtr folder = shell::BindToFolder(m_folder.IdList());
    const QByteArray path = folder ? folder->nativePath() : QByteArray();
    if (path.isEmpty())
        return;
    m_filterNames.emplace();
    // One read of the directory serves every mask.
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return;
    QStringList files;
    while (dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        // stat follows links, so a link to a directory counts as a directory and is kept out of
        // the set.
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            isDirectory = ::stat((path + '/' + entryName).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isDirectory)
            files.append(QFile::decodeName(entryName));
    }
    ::closedir(dir);
    // Each file is checked against each mask. "*.TXT" matches "a.txt", and "A.TXT" goes into the
    // set.
    for (const QString& mask : m_masks)
        for (const QString& file : files)
            if (wildcardMatch(mask, file))
                m_filterNames->insert(file.toUpper());
}

TQvListItem* TQvCustomShellList::addShellItem(std::unique_ptr<TQvShellListData> data, std::uint32_t attributes)
{
    // The raw pointer is taken before the data is moved into the item.
    TQvShellListData* raw = data.get();
    TQvListItem* item = addItem(raw->DisplayName());
    item->setData(std::move(data));
    // A shared item gets overlay 0, even if it is also a link; a link alone gets overlay 1. Hidden
    // items are drawn as cut.
    if (attributes & SFGAO_SHARE)
        item->setOverlayIndex(0);
    else if (attributes & SFGAO_LINK)
        item->setOverlayIndex(1);
    if (attributes & SFGAO_HIDDEN)
        item->setCut(true);
    // Empty sub-items now; their texts (a stat and a type lookup each) when first drawn.
    const int subItems = m_details ? std::max(0, m_detailsColumns - 1) : 3;
    item->setSubItems(QStringList(subItems, QString()));
    return item;
}

void TQvCustomShellList::fetchItem(TQvListItem* item)
{
    TQvCustomListView::fetchItem(item);
    if (TQvShellListData* data = shellData(item)) {
        // The icon is looked up only while the item has none yet (index below 1).
        if (item->imageIndex() < 1)
            item->setImageIndex(shell::SystemIconIndex(data->AbsoluteIdList(), shell::IconSize::Normal, false));
        QStringList texts = item->subItems();
        for (int i = 0; i < texts.size(); ++i)
            if (texts.at(i).isEmpty())
                texts[i] = data->ColumnText(i + 1);
        item->setSubItems(texts);
    }
}

void TQvCustomShellList::deletingItem(TQvListItem* item)
{
    TQvCustomListView::deletingItem(item);
    // Plain items and a list being destroyed (its hook is cleared) skip the delete hook.
    if (TQvShellListData* data = shellData(item); data && m_onDeleteItem)
        m_onDeleteItem(item, data);
}

// ---- columns and sorting

void TQvCustomShellList::SetupColumns()
{
    TQvColumnWidths& record = TQvColumnWidths::instance();
    // Current widths are saved to the shared record only when the folder shown last was a
    // file-system folder.
    if (columnCount() > 0 && m_lastFolderWasFileSystem) {
        record.widths.clear();
        for (int c = 0; c < columnCount(); ++c)
            record.widths.append(columnWidth(c));
    }
    const bool hasPath = m_folderInterface && !m_folderInterface->nativePath().isEmpty();
    QList<Column> columns;
    if (m_details) {
        for (int c = 0; c < m_detailsColumns; ++c) {
            ShellDetail detail;
            if (failed(m_details->getDetailsOf(nullptr, c, detail)))
                break;
            Column column;
            column.caption = shell::StrRetToString(detail.str, nullptr);
            column.alignment = detail.fmt == ShellDetail::Right    ? Qt::AlignRight
                               : detail.fmt == ShellDetail::Center ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
            // A saved width is used only for a file-system folder; otherwise the width is 7 pixels
            // per character, so cxChar 20 gives 140.
            column.width = hasPath && !record.isEmpty() && c < record.widths.size() ? record.widths.at(c)
                                                                                     : detail.cxChar * 7;
            columns.append(column);
        }
    } else {
        // These are the built-in Name, Size, Type and Modified widths. The store value is read
        // only up to 22 bytes.
        int widths[4] = {200, 60, 100, 120};
        QByteArray defaults;
        try {
            RegistryStore store;
            if (store.openKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"), false))
                if (store.valueExists(QStringLiteral("DirectoryCols")))
                    defaults = store.readBinaryData(QStringLiteral("DirectoryCols"), 22);
        } catch (const RegistryError&) {
            defaults.clear(); // a damaged or oversized value leaves the built-in widths
        }
        // The first 16 bytes hold four little-endian 32-bit widths: bytes 2C 01 00 00 give Name
        // 300.
        if (defaults.size() >= 16)
            for (int c = 0; c < 4; ++c)
                widths[c] = qFromLittleEndian<qint32>(defaults.constData() + 4 * c);
        // The record's widths override the defaults only while the stored defaults have not
        // changed since they were last read.
        const bool defaultsUnchanged = defaults == record.defaultWidthBytes;
        record.defaultWidthBytes = defaults;
        if (!record.isEmpty() && defaultsUnchanged)
            for (int c = 0; c < 4 && c < record.widths.size(); ++c)
                widths[c] = record.widths.at(c);
        const char* captions[4] = {"Name", "Size", "Type", "Modified"};
        for (int c = 0; c < 4; ++c)
            columns.append(Column{QString::fromLatin1(captions[c]), widths[c], c == 1 ? Qt::AlignRight : Qt::AlignLeft});
    }
    setColumns(columns);
    m_lastFolderWasFileSystem = hasPath;
    // A sort column beyond the new column count, such as -6 with 4 columns, resets to 1 (first
    // column ascending); 0 is kept.
    if (std::abs(m_sortColumn) > columns.size())
        m_sortColumn = 1;
}

void TQvCustomShellList::SortItems()
{
    if (m_sortColumn == 0) {
        clearSortMark();
        alphaSort();
        return;
    }
    // -3 means column 2, descending.
    const int column = std::abs(m_sortColumn) - 1;
    const bool descending = m_sortColumn < 0;
    ShellFolder* folder = m_folderInterface.get();
    if (folder) {
        // The comparator treats plain items and failed comparisons as equal, returning 0.
        customSort([folder, column, descending](const TQvListItem* a, const TQvListItem* b) {
            TQvShellListData* da = shellData(a);
            TQvShellListData* db = shellData(b);
            if (!da || !db)
                return 0;
            const HResult hr = folder->compareIds(column, da->RelativeIdList(), db->RelativeIdList());
            if (failed(hr))
                return 0;
            const int order = compareResultValue(hr);
            return descending ? -order : order;
        });
    }
    setSortMark(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The base class may run the owner's handler. If that handler leaves the order alone, a click on
// the sorted column flips its direction and a click on any other column sorts it ascending: with
// 3, a click on column 2 gives -3 and a click on column 0 gives 1.
void TQvCustomShellList::columnClicked(int column)
{
    const int before = m_sortColumn;
    TQvCustomListView::columnClicked(column);
    if (m_sortColumn != before)
        return; // the owner's handler chose the order
    if (m_sortColumn > 0 && column == m_sortColumn - 1)
        SetSortColumn(-m_sortColumn);
    else
        SetSortColumn(column + 1);
}

// ---- navigation and opening

void TQvCustomShellList::navigateTo(const shell::ItemIdList* absolute)
{
    if (hasOption(sloDontChangeFolder))
        return;
    // clear() deletes the item that owns `absolute`, so it is copied first.
    shell::IdListPtr target = shell::CopyIdList(absolute); // the item holding it goes away
    clearSelection();
    {
        UpdateBracket bracket(this);
        clear();
    }
    m_folder.SetIdList(target.get());
}

// Asking for more levels than the depth stops at the root: depth 3 with levels 5 gives a prefix of
// 0.
void TQvCustomShellList::GoUp(int levels)
{
    if (hasOption(sloDontChangeFolder) || levels < 1)
        return;
    const ItemIdList* current = m_folder.IdList();
    const int depth = idListItemCount(current);
    if (depth < 1)
        return;
    shell::IdListPtr ancestor = idListPrefix(current, std::max(0, depth - levels));
    m_folder.SetIdList(ancestor.get());
}

// A queued refresh is run now, so what is opened matches the disk.
void TQvCustomShellList::runPendingRefresh()
{
    if (m_refreshTimer->isActive()) {
        m_refreshTimer->stop();
        RefreshList();
    }
}

// A plain item goes only to the hook. A folder, or a link to an existing directory, is navigated
// into; anything else goes to the hook and then, unless handled, to the default command.
void TQvCustomShellList::OpenItem(TQvListItem* item)
{
    if (!item)
        return;
    runPendingRefresh();
    TQvShellListData* data = shellData(item);
    bool handled = false;
    if (!data) {
        if (m_onDblClickOpen)
            m_onDblClickOpen(handled);
        return;
    }
    WaitCursor wait;
    if (data->IsFolder()) {
        navigateTo(data->AbsoluteIdList());
        return;
    }
    if (data->IsLink()) {
        TQvShellLinkData link;
        if (ResolveLink(data->NativePathName(), link, kResolveWantIdList) && link.targetExists
            && (link.targetAttributes & kFileAttributeDirectory) && link.targetIdList) {
            navigateTo(link.targetIdList.get());
            return;
        }
    }
    if (m_onDblClickOpen)
        m_onDblClickOpen(handled);
    if (!handled)
        runDefaultCommand({data});
}

void TQvCustomShellList::OpenSelection()
{
    runPendingRefresh();
    QList<TQvShellListData*> items;
    for (TQvListItem* item : selectedItems())
        if (TQvShellListData* data = shellData(item))
            items.append(data);
    // With fewer than two shell items, the selected item, which may be plain, goes through
    // OpenItem.
    if (items.size() < 2) {
        if (TQvListItem* item = selected())
            OpenItem(item);
        return;
    }
    bool handled = false;
    if (m_onDblClickOpen)
        m_onDblClickOpen(handled);
    if (!handled)
        runDefaultCommand(items);
}

// The context menu is built into a scratch menu that is never shown, and its default action is
// run. Actions with ids below kFirstMenuCommand are ignored.
void TQvCustomShellList::runDefaultCommand(const QList<TQvShellListData*>& items)
{
    if (!m_folderInterface || items.isEmpty())
        return;
    std::vector<const ItemIdList*> relatives;
    for (TQvShellListData* data : items)
        relatives.push_back(data->RelativeIdList());
    std::shared_ptr<ShellContextMenu> menu;
    if (failed(m_folderInterface->contextMenuOf(this, relatives, menu)) || !menu)
        return;
    QMenu scratch;
    if (failed(menu->queryContextMenu(scratch, kFirstMenuCommand, kLastMenuCommand, CMF_EXPLORE)))
        return;
    QAction* chosen = scratch.defaultAction();
    if (!chosen)
        return;
    const int id = chosen->data().toInt();
    if (id >= kFirstMenuCommand)
        InvokeCommandByOffset(*menu, id - kFirstMenuCommand, this);
}

// ---- verbs and the context menu

bool TQvCustomShellList::isNetworkFolder() const
{
    // A native path starting with "//" counts as a network folder; verbs run there are followed by
    // a refresh.
    return m_folderInterface && m_folderInterface->nativePath().startsWith("//");
}

bool TQvCustomShellList::InvokeVerbOnSelection(const QByteArray& verb)
{
    if (!m_folderInterface)
        return false;
    std::vector<const ItemIdList*> relatives;
    for (TQvListItem* item : selectedItems())
        if (TQvShellListData* data = shellData(item))
            relatives.push_back(data->RelativeIdList());
    if (relatives.empty())
        return false;
    const bool ran = succeeded(InvokeVerbByName(*m_folderInterface, relatives, verb, this));
    if (ran && isNetworkFolder())
        RefreshList();
    return ran;
}

// The verb acts on the shown folder itself, through its parent, so paste lands in the folder. At
// depth 0 there is no parent, and the call returns false.
bool TQvCustomShellList::InvokeVerbOnFolder(const QByteArray& verb)
{
    const int depth = idListItemCount(m_folderIdList.get());
    if (depth < 1)
        return false;
    shell::IdListPtr parentList = idListPrefix(m_folderIdList.get(), depth - 1);
    shell::ShellFolderPtr parent = shell::BindToFolder(parentList.get());
    if (!parent)
        return false;
    const ItemIdList* self[] = {idListLast(m_folderIdList.get())};
    return succeeded(InvokeVerbByName(*parent, self, verb, this));
}

bool TQvCustomShellList::viewContextMenu(QContextMenuEvent* event)
{
    QAbstractItemView* view = itemView();
    // A keyboard menu appears at the centre of the focused item, or at (0,0) when none is focused.
    const QPoint widgetPos = event->reason() == QContextMenuEvent::Mouse
                                 ? mapFromGlobal(event->globalPos())
                                 : (itemFocused() ? itemRect(itemFocused()).center() : QPoint());
    TQvListItem* hit = event->reason() == QContextMenuEvent::Mouse ? itemAt(widgetPos) : itemFocused();
    if (!hit)
        return false; // empty space: the control's own popup menu
    // Right-clicking an unselected item makes it the only selection first, even when context menus
    // are off.
    if (!hit->selected()) {
        clearSelection();
        hit->setSelected(true);
        setItemFocused(hit);
    }
    if (!hasOption(sloContextMenus) || !m_folderInterface)
        return false;
    std::vector<const ItemIdList*> relatives;
    for (TQvListItem* item : selectedItems())
        if (TQvShellListData* data = shellData(item))
            relatives.push_back(data->RelativeIdList());
    if (relatives.empty())
        return false;
    std::shared_ptr<ShellContextMenu> menu;
    if (failed(m_folderInterface->contextMenuOf(this, relatives, menu)) || !menu)
        return false;
    QMenu popup(view ? static_cast<QWidget*>(view) : this);
    std::uint32_t flags = CMF_EXPLORE;
    TQvShellListData* focused = shellData(itemFocused());
    // Rename is offered only when the list is not read-only and the focused item has a path.
    if (!readOnly() && focused && !focused->PathName().isEmpty())
        flags |= CMF_CANRENAME;
    if (failed(menu->queryContextMenu(popup, kFirstMenuCommand, kLastMenuCommand, flags)))
        return false;
    // The lambda holds the menu's shared pointer, so the menu lives as long as the connection.
    // Actions outside the menu's range give an empty hint.
    connect(&popup, &QMenu::hovered, this, [this, menu](QAction* action) {
        if (!m_onPopupHint)
            return;
        QString hint;
        const int id = action->data().toInt();
        if (id >= kFirstMenuCommand)
            menu->getCommandString(id - kFirstMenuCommand, GCS_HELPTEXTA, hint);
        m_onPopupHint(hint);
    });
    QAction* chosen = popup.exec(mapToGlobal(widgetPos));
    // A dismissed menu still returns true, so no other menu follows.
    if (!chosen)
        return true;
    const int id = chosen->data().toInt();
    // Rename opens the in-place editor instead of going through the shell menu.
    if (id == kRenameCommand) {
        if (TQvListItem* item = itemFocused())
            editItem(item);
    } else if (id >= kFirstMenuCommand) {
        InvokeCommandByOffset(*menu, id - kFirstMenuCommand, this);
        if (isNetworkFolder())
            RefreshList();
    }
    return true;
}

// ---- keys and mouse

bool TQvCustomShellList::viewKeyPress(QKeyEvent* event)
{
    if (!hasOption(sloDefaultKeyHandling) || isEditing())
        return false;
    // Only Shift, Control and Alt are kept, so Enter on the keypad, which carries the keypad
    // modifier, still counts as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_A && mods == Qt::ControlModifier) {
        beginUpdate();
        selectAll();
        endUpdate();
        return true;
    }
    // Delete and Shift+Delete both run "delete", followed by a refresh.
    if (key == Qt::Key_Delete && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        InvokeVerbOnSelection("delete");
        RefreshList();
        return true;
    }
    if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        InvokeVerbOnSelection("copy");
        return true;
    }
    if (key == Qt::Key_X && mods == Qt::ControlModifier) {
        InvokeVerbOnSelection("cut");
        return true;
    }
    if (key == Qt::Key_V && mods == Qt::ControlModifier) {
        InvokeVerbOnFolder("paste");
        RefreshList();
        return true;
    }
    if (key == Qt::Key_F5 && mods == Qt::NoModifier) {
        runReportingErrors([this] { FillList(); });
        return true;
    }
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (TQvListItem* item = itemFocused())
            editItem(item);
        return true;
    }
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier) {
        GoUp(1);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Inside a dialog the list claims Enter only for a folder, so that on a file the
        // dialog's default button takes it.
        TQvShellListData* data = selectedData();
        // ignore() marks the event for the dialog, while returning true keeps the list from acting
        // on it.
        if (qobject_cast<QDialog*>(window()) && !(data && data->IsFolder())) {
            event->ignore();
            return true;
        }
        OpenSelection();
        return true;
    }
    return false;
}

bool TQvCustomShellList::viewWheel(QWheelEvent* event)
{
    QAbstractItemView* view = itemView();
    // One notch is 120 units; a smaller delta gives 0 notches and is left to default handling.
    const int notches = event->angleDelta().y() / 120;
    if (!view || notches == 0)
        return false;
    // List view scrolls sideways, a step a notch; the others by the system's wheel lines.
    QScrollBar* bar = viewStyle() == vsList ? view->horizontalScrollBar() : view->verticalScrollBar();
    // Two vertical notches with 3 wheel lines give 6 steps. The loop stops early at the end of the
    // bar.
    const int steps = viewStyle() == vsList ? std::abs(notches) : std::abs(notches) * QApplication::wheelScrollLines();
    const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < steps; ++i) {
        const bool canMove = notches > 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
        if (!canMove)
            break;
        bar->triggerAction(action);
    }
    event->accept();
    return true;
}

bool TQvCustomShellList::viewDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    OpenSelection();
    return true;
}

// ---- rename in place

bool TQvCustomShellList::canEdit(TQvListItem* item)
{
    TQvShellListData* data = shellData(item);
    // Items the shell cannot rename are refused before the base class checks.
    if (!data || !data->CanRename())
        return false;
    return TQvCustomListView::canEdit(item);
}

QString TQvCustomShellList::itemEditText(TQvListItem* item) const
{
    if (TQvShellListData* data = shellData(item))
        return shell::GetItemDisplayName(m_folderInterface.get(), data->RelativeIdList(), shell::DisplayNameKind::ForEditing);
    return TQvCustomListView::itemEditText(item);
}

bool TQvCustomShellList::acceptEdit(TQvListItem* item, QString& text)
{
    // The text is trimmed before the base check, so that check sees the trimmed name.
    text = text.trimmed();
    if (!TQvCustomListView::acceptEdit(item, text))
        return false;
    TQvShellListData* data = shellData(item);
    if (!data || !m_folderInterface)
        return false;
    QString refusal;
    if (text.isEmpty())
        refusal = QStringLiteral("A file name cannot be empty.");
    else if (text.contains(QLatin1Char('/')))
        refusal = QStringLiteral("A file name cannot contain the character /.");
    bool accepted = false;
    if (refusal.isEmpty()) {
        WaitCursor wait;
        // The watcher's notice of this rename is swallowed; if the rename fails, the flag is
        // cleared again.
        m_ignoreNextChange = true;
        shell::IdListPtr renamed;
        const HResult hr = m_folderInterface->setNameOf(this, data->RelativeIdList(), text, 0x20, &renamed);
        if (succeeded(hr)) {
            if (renamed)
                data->SetRelativeIdList(std::move(renamed));
            // The editor's text becomes the item's display name in the folder, read again after
            // the rename.
            text = shell::GetItemDisplayName(m_folderInterface.get(), data->RelativeIdList(), shell::DisplayNameKind::InFolder);
            accepted = true;
        } else {
            m_ignoreNextChange = false;
            refusal = resultText(hr);
        }
    }
    if (!refusal.isEmpty()) {
        // Shown after the editor has closed, so the box does not fight the edit for focus.
        QMetaObject::invokeMethod(this, [this, refusal] {
            MessageRequest request;
            request.owner = this;
            request.text = refusal;
            request.icon = QMessageBox::Warning;
            MessageBoxService::show(request);
        }, Qt::QueuedConnection);
    }
    // A fill that was deferred during the edit runs now, queued behind the editor's close.
    if (m_refreshDeferred) {
        m_refreshDeferred = false;
        QMetaObject::invokeMethod(this, [this] { RefreshList(); }, Qt::QueuedConnection);
    }
    return accepted;
}

// ---- refresh, watching, new folder

void TQvCustomShellList::RefreshList()
{
    if (isEditing() || m_ownDrag) {
        m_refreshDeferred = true;
        return;
    }
    // An empty list or a missing interface gets a full fill instead of a comparison.
    if (count() == 0 || !m_folderInterface) {
        FillList();
        return;
    }
    WaitCursor wait;
    if (m_onFillStart)
        m_onFillStart();
    BuildFilterNameSet();
    // m_lastRefreshTouched counts removed items plus added items.
    m_lastRefreshTouched = 0;
    try {
        ShellFolder* folder = m_folderInterface.get();
        // Relative lists sort by their bytes in a file-system folder; elsewhere by the folder.
        TQvPidlList oldSet;
        if (folder->nativePath().isEmpty())
            oldSet.SetFolder(m_folderInterface);
        oldSet.SetDuplicates(TQvDuplicates::dupError);
        oldSet.SetCapacity(count());
        // Plain items are never put in the set, so a refresh never removes them.
        for (int i = 0; i < count(); ++i)
            if (TQvShellListData* data = shellData(item(i)))
                oldSet.Add(const_cast<ItemIdList*>(data->RelativeIdList()), item(i));
        oldSet.SetSorted(true);

        std::vector<shell::IdListPtr> fresh;
        std::unique_ptr<ShellEnum> enumerator;
        if (succeeded(folder->enumObjects(enumFlags(), enumerator)) && enumerator) {
            for (;;) {
                shell::IdListPtr relative;
                if (enumerator->next(relative) != kSOk || !relative)
                    break;
                fresh.push_back(std::move(relative));
            }
        }
        // Each fresh id found among the old ones removes both entries. With old {a,b} and fresh
        // {b,c}, a is removed and c is added.
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
            const int found = oldSet.Find(it->get());
            if (found >= 0) {
                oldSet.Delete(found);
                it->reset();
            }
        }
        UpdateBracket bracket(this);
        QList<TQvListItem*> gone;
        for (int i = 0; i < oldSet.Count(); ++i)
            gone.append(static_cast<TQvListItem*>(oldSet.Object(i)));
        deleteItems(gone);
        m_lastRefreshTouched += int(gone.size());
        for (auto& relative : fresh) {
            if (!relative)
                continue;
            std::uint32_t attributes = 0;
            if (!IsIncluded(folder, m_folderIdList.get(), relative.get(), attributes))
                continue;
            // If an add fails, a box is shown and the error rethrown; the outer catch frees the
            // filter set and runs the fill-complete hook.
            try {
                addShellItem(std::make_unique<TQvShellListData>(this, std::move(relative)), attributes);
            } catch (...) {
                MessageRequest request;
                request.owner = this;
                request.text = QStringLiteral("Exception in AddNewShellItem");
                request.icon = QMessageBox::Critical;
                MessageBoxService::show(request);
                throw;
            }
            ++m_lastRefreshTouched;
        }
    } catch (...) {
        FreeFilterNameSet();
        if (m_onFillComplete)
            m_onFillComplete();
        throw;
    }
    FreeFilterNameSet();
    if (m_onFillComplete)
        m_onFillComplete();
}

void TQvCustomShellList::startWatching()
{
    m_refreshTimer->stop();
    // The watcher is created once and posts kWatcherMessage. Only folders with a native path are
    // watched, for name changes and not recursively.
    if (!m_watcher)
        m_watcher = std::make_unique<TChangeHandlerThread>(this, kWatcherMessage);
    m_watcher->StopAllWatches();
    const QByteArray path = m_folderInterface ? m_folderInterface->nativePath() : QByteArray();
    if (!path.isEmpty())
        m_watcher->WatchDirectory(path, kFileNotifyChangeFileName | kFileNotifyChangeDirName, false);
}

bool TQvCustomShellList::refreshPending() const
{
    return m_refreshTimer->isActive();
}

void TQvCustomShellList::changeNotified()
{
    // One notice after the list's own change is swallowed, and notices during its own drag are
    // ignored. Otherwise the timer restarts, with a shorter or longer delay depending on whether
    // the list has focus.
    if (m_ignoreNextChange) {
        m_ignoreNextChange = false;
        return;
    }
    if (m_ownDrag)
        return;
    m_refreshTimer->start(hasFocus() || (itemView() && itemView()->hasFocus()) ? kFocusRefreshMs : kIdleRefreshMs);
}

void TQvCustomShellList::refreshTimerFired()
{
    m_refreshTimer->stop();
    // A folder removed while shown: go up to the nearest parent that still exists.
    const QByteArray path = m_folderInterface ? m_folderInterface->nativePath() : QByteArray();
    if (!path.isEmpty() && !QFile::exists(QFile::decodeName(path))) {
        QByteArray up = path;
        // The path is climbed until it exists: "/a/b/c" with only "/a" present gives "/a/b" and
        // then "/a". "/x" gives "" and so the root "/".
        while (!up.isEmpty() && !QFile::exists(QFile::decodeName(up)))
            up = up.left(std::max<qsizetype>(up.lastIndexOf('/'), 0));
        shell::IdListPtr target = shell::ParseToIdList(up.isEmpty() ? QStringLiteral("/") : QFile::decodeName(up));
        m_folder.SetIdList(target.get());
        return;
    }
    runReportingErrors([this] { RefreshList(); });
}

bool TQvCustomShellList::CreateNewFolder(bool startRename)
{
    const QByteArray path = m_folderInterface ? m_folderInterface->nativePath() : QByteArray();
    if (path.isEmpty())
        return false;
    // The folder's own creation notice is swallowed; if no folder is made, the flag is cleared.
    m_ignoreNextChange = true;
    const QString name = ::CreateNewFolder(this, path);
    if (name.isEmpty()) {
        m_ignoreNextChange = false;
        return false;
    }
    RefreshList();
    if (startRename) {
        m_pendingRename = name;
        // Renaming waits for a posted event, which finds the new item by its display name.
        QCoreApplication::postEvent(this, new ShellMessageEvent(kRenameMessage, 0, 0));
    }
    return true;
}

// ---- drag and drop

namespace {

} // namespace

void TQvCustomShellList::applyDragOptions()
{
    const bool drag = hasOption(sloOleDrag), drop = hasOption(sloOleDrop);
    for (QAbstractItemView* view : itemViews()) {
        view->setDragDropMode(drag && drop ? QAbstractItemView::DragDrop
                              : drag       ? QAbstractItemView::DragOnly
                              : drop       ? QAbstractItemView::DropOnly
                                           : QAbstractItemView::NoDragDrop);
        view->setDragEnabled(drag);
        view->setAcceptDrops(drop);
        view->viewport()->setAcceptDrops(drop);
    }
}

QMimeData* TQvCustomShellList::createDragData(std::uint32_t* allowedEffects) const
{
    std::vector<const ItemIdList*> relatives;
    QList<QUrl> urls;
    // Allowed effects are the intersection over the items: copy+move with copy alone gives copy.
    // Items without a native path are in the id list but get no URL.
    std::uint32_t allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    for (TQvListItem* item : selectedItems()) {
        TQvShellListData* data = shellData(item);
        if (!data)
            continue;
        relatives.push_back(data->RelativeIdList());
        const QByteArray path = data->NativePathName();
        if (!path.isEmpty())
            urls.append(QUrl::fromLocalFile(QFile::decodeName(path)));
        const std::uint32_t a = data->Attributes();
        std::uint32_t mine = 0;
        if (a & SFGAO_CANCOPY)
            mine |= DROPEFFECT_COPY;
        if (a & SFGAO_CANMOVE)
            mine |= DROPEFFECT_MOVE;
        if (a & SFGAO_CANLINK)
            mine |= DROPEFFECT_LINK;
        allowed &= mine;
    }
    if (allowedEffects)
        *allowedEffects = relatives.empty() ? DROPEFFECT_NONE : allowed;
    if (relatives.empty())
        return nullptr;
    auto* mime = new QMimeData;
    // The id list array is relative to the shown folder; URLs are added for other applications.
    mime->setData(kShellIdListArrayMime, EncodeIdListArray(m_folderIdList.get(), relatives));
    mime->setUrls(urls);
    return mime;
}

bool TQvCustomShellList::viewStartDrag(Qt::DropActions)
{
    // Returning true in every case keeps the view's own drag from starting.
    if (!hasOption(sloOleDrag) || !m_folderInterface)
        return true;
    std::uint32_t allowed = DROPEFFECT_NONE;
    QMimeData* mime = createDragData(&allowed);
    if (!mime)
        return true;
    if (allowed == DROPEFFECT_NONE) {
        delete mime;
        return true;
    }
    auto* drag = new QDrag(itemView());
    drag->setMimeData(mime);
    // m_ownDrag holds refreshes back for the whole drag. The buttons are recorded so that a right
    // drag is still known while the drag runs.
    m_ownDrag = true;
    m_dragButtons = QApplication::mouseButtons();
    const Qt::DropAction result = drag->exec(shell::dropActionsOf(allowed),
                                             Qt::CopyAction);
    m_ownDrag = false;
    // The flag is read and cleared first, so it is cleared even when the result is a move.
    if (std::exchange(m_refreshDeferred, false) || result == Qt::MoveAction)
        RefreshList();
    return true;
}

void TQvCustomShellList::endDragTracking()
{
    // The target being left is told so before it is dropped.
    if (m_dragTarget)
        m_dragTarget->dragLeave();
    m_dragTarget.reset();
    m_dragItem = nullptr;
    m_dragOverFolder = false;
    m_dragAccepted = false;
    setDropTarget(nullptr);
}

void TQvCustomShellList::trackDrag(QDropEvent* event, bool entering)
{
    QAbstractItemView* view = itemView();
    const QPoint viewportPos = event->position().toPoint();
    // Viewport coordinates are mapped to list coordinates for itemAt.
    const QPoint pos = mapFromGlobal(view->viewport()->mapToGlobal(viewportPos));

    // Edge scrolling, one step at most every 100 ms.
    const QRect area = view->viewport()->rect();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At most one step is scrolled per interval, and in one direction only: left edge before
    // right, horizontal before vertical.
    if (now - m_lastEdgeScroll >= kEdgeScrollMs) {
        QScrollBar* h = view->horizontalScrollBar();
        QScrollBar* v = view->verticalScrollBar();
        bool scrolled = true;
        if (viewportPos.x() < kEdgeScrollX && h->value() > h->minimum())
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (viewportPos.x() >= area.width() - kEdgeScrollX && h->value() < h->maximum())
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (viewportPos.y() < kEdgeScrollY && v->value() > v->minimum())
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (viewportPos.y() >= area.height() - kEdgeScrollY && v->value() < v->maximum())
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
            scrolled = false;
        if (scrolled)
            m_lastEdgeScroll = now;
    }

    // An own drag adds the buttons recorded when it began.
    const std::uint32_t keys = shell::dragKeyState(event->modifiers(), m_ownDrag ? m_dragButtons | event->buttons() : event->buttons());
    TQvListItem* hit = itemAt(pos);
    if (hit && !shellData(hit)) {
        // A plain item takes a copy and is not highlighted.
        endDragTracking();
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (hit && m_ownDrag && hit->selected())
        hit = nullptr; // the dragged items themselves are no target
    // Which target: the item's own (a folder), else the folder's.
    std::shared_ptr<ShellDropTarget> target;
    TQvListItem* targetItem = nullptr;
    // An item gives its own target only if the folder supplies one, as for a folder; otherwise the
    // drop goes to the shown folder.
    if (hit && m_folderInterface) {
        const ItemIdList* rel[] = {shellData(hit)->RelativeIdList()};
        if (succeeded(m_folderInterface->dropTargetOf(this, rel, target)) && target)
            targetItem = hit;
    }
    const bool overFolder = !targetItem;
    // An own left drag over the background is refused, but an own right drag continues.
    if (overFolder && m_ownDrag && !(m_dragButtons & Qt::RightButton)) {
        // An own left drag over empty space would drop the items where they are.
        endDragTracking();
        event->ignore();
        return;
    }
    std::uint32_t effect = shell::dropEffectsOf(event->possibleActions());
    // A change of item, of background, a fresh enter or a missing target ends the old target and
    // enters a new one; otherwise the same target gets dragOver.
    if (targetItem != m_dragItem || overFolder != m_dragOverFolder || entering || !m_dragTarget) {
        endDragTracking();
        if (overFolder && m_folderInterface)
            m_folderInterface->createDropTarget(this, target);
        m_dragTarget = target;
        m_dragItem = targetItem;
        m_dragOverFolder = overFolder;
        if (!m_dragTarget || failed(m_dragTarget->dragEnter(*event->mimeData(), keys, effect)))
            effect = DROPEFFECT_NONE;
    } else if (failed(m_dragTarget->dragOver(keys, effect))) {
        effect = DROPEFFECT_NONE;
    }
    if (overFolder && m_ownDrag && effect != DROPEFFECT_NONE)
        effect = DROPEFFECT_COPY; // what an own right drag over empty space reports
    m_dragAccepted = effect != DROPEFFECT_NONE;
    // The item is highlighted only when its drop is accepted.
    setDropTarget(m_dragAccepted ? targetItem : nullptr);
    if (m_dragAccepted) {
        event->setDropAction(shell::dropActionOf(effect));
        event->accept();
    } else {
        event->ignore();
    }
}

bool TQvCustomShellList::viewDragEnter(QDragEnterEvent* event)
{
    if (!hasOption(sloOleDrop))
        return false;
    trackDrag(event, true);
    // Enter is accepted so that the moves come; each move says whether a drop is taken.
    event->accept();
    return true;
}

bool TQvCustomShellList::viewDragMove(QDragMoveEvent* event)
{
    if (!hasOption(sloOleDrop))
        return false;
    trackDrag(event, false);
    return true;
}

bool TQvCustomShellList::viewDragLeave(QDragLeaveEvent*)
{
    endDragTracking();
    return true;
}

bool TQvCustomShellList::viewDrop(QDropEvent* event)
{
    if (!hasOption(sloOleDrop))
        return false;
    if (!m_dragTarget || !m_dragAccepted) {
        // A drop without an accepted target first tracks once, as when no move came before it.
        trackDrag(event, false);
        if (!m_dragTarget || !m_dragAccepted) {
            endDragTracking();
            event->ignore();
            return true;
        }
    }
    std::uint32_t effect = shell::dropEffectsOf(event->possibleActions());
    // An own drag dropped on the background never moves the items.
    if (m_ownDrag && m_dragOverFolder)
        effect &= ~DROPEFFECT_MOVE;
    const std::uint32_t keys = shell::dragKeyState(event->modifiers(), m_ownDrag ? m_dragButtons | event->buttons() : event->buttons());
    // The target is taken out before endDragTracking, so it receives drop and not dragLeave.
    std::shared_ptr<ShellDropTarget> target = std::move(m_dragTarget);
    m_dragTarget.reset();
    endDragTracking();
    if (succeeded(target->drop(*event->mimeData(), keys, effect)) && effect != DROPEFFECT_NONE) {
        event->setDropAction(shell::dropActionOf(effect));
        event->accept();
    } else {
        event->ignore();
    }
    // An own drag leaves its refresh to viewStartDrag, which runs after exec returns.
    if (m_ownDrag)
        m_refreshDeferred = true;
    else
        RefreshList();
    return true;
}

bool TQvCustomShellList::event(QEvent* event)
{
    if (event->type() == ShellMessageEvent::eventType()) {
        const int message = static_cast<ShellMessageEvent*>(event)->message();
        if (message == kWatcherMessage) {
            changeNotified();
        } else if (message == kAutoFillMessage) {
            // The posted first fill runs only if the list is still empty, so a fill the owner
            // already made is kept.
            if (hasOption(sloAutoFill) && count() == 0)
                runReportingErrors([this] { FillList(); });
        } else if (message == kRenameMessage) {
            // The pending name is cleared here; the first item showing that name is focused and
            // edited.
            const QString name = std::exchange(m_pendingRename, QString());
            for (int i = 0; i < count(); ++i) {
                TQvShellListData* data = shellData(item(i));
                if (data && data->DisplayName() == name) {
                    setFocus();
                    setItemFocused(item(i));
                    item(i)->makeVisible();
                    editItem(item(i));
                    break;
                }
            }
        }
        return true;
    }
    return TQvCustomListView::event(event);
}
