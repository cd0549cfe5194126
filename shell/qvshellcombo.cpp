// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshellcombo.h"

#include "shell/scopedcounter.h"

#include "platform/errorreport.h"
#include "platform/shellnamespace.h"
#include "shell/qvshellcombodata.h"
#include "shell/qvshelltree.h"
#include "shell/shellimageprovider.h"

#include <QScreen>

#include <algorithm>
#include <stdexcept>

using namespace platform;

namespace {

// The folder comparison calls into the namespace, which could come back here; sorts of the
// combo are not reentrant because a nested one would reorder lists an outer one is walking.
int g_sortDepth = 0;

// Overlay index for addComboItem: share is tested before link, so an item with both shows the
// share overlay; -1 means none.
int overlayOf(std::uint32_t attributes)
{
    if (attributes & SFGAO_SHARE)
        return 0;
    if (attributes & SFGAO_LINK)
        return 1;
    return -1;
}

// Asks the attributes of one relative item, with mask as the in and out value; a failed call gives
// 0, so every flag reads as clear.
std::uint32_t attributesOf(ShellFolder& folder, const ItemIdList* relative, std::uint32_t mask)
{
    const ItemIdList* items[] = {relative};
    std::uint32_t attributes = mask;
    if (failed(folder.attributesOf(ItemSpan(items), attributes)))
        return 0;
    return attributes;
}

} // namespace

// Every CurrentFolder change goes to CurrentFolderChanged; a confirmed selection goes to
// ChooseItem.
TQvShellCombo::TQvShellCombo(QWidget* parent)
    : TQvCustomImageComboBox(parent)
{
    setImages(&ShellImageProvider::instance());
    m_currentFolder.SetOnChange([this] { CurrentFolderChanged(); });
    connect(this, &TQvCustomImageComboBox::selEndOk, this, &TQvShellCombo::ChooseItem);
}

// The change hook is dropped first, so nothing after this line calls CurrentFolderChanged on a
// combo being destroyed.
TQvShellCombo::~TQvShellCombo()
{
    m_currentFolder.SetOnChange({});
    clear();
}

TQvShellComboData* TQvShellCombo::ItemData(int index) const
{
    return dynamic_cast<TQvShellComboData*>(itemObject(index));
}

// stable_sort keeps items the folder calls equal in their enumeration order; the depth counter
// stays raised for the whole sort, so a sort entered from inside the folder's comparison throws.
void TQvShellCombo::SortPidls(ShellFolder& folder, std::vector<shell::IdListPtr>& items)
{
    if (g_sortDepth > 0)
        throw std::logic_error("Recursive call to SortPidls");
    shell::ScopedCounter sorting(g_sortDepth);
    std::stable_sort(items.begin(), items.end(), [&folder](const shell::IdListPtr& a, const shell::IdListPtr& b) {
        return compareResultValue(folder.compareIds(0, a.get(), b.get())) < 0;
    });
}

// m_filledOnShow stops showEvent from filling again; the raised m_ignoreChanges makes any
// CurrentFolder change during the fill return early in CurrentFolderChanged.
void TQvShellCombo::FillCombo()
{
    m_filledOnShow = true;
    shell::ScopedCounter ignoring(m_ignoreChanges);
    beginUpdate();
    setCurrentIndex(-1);
    clear();

    // m_target gets one single-item list per level of CurrentFolder; a folder three levels below
    // the desktop gives three, the first relative to the desktop.
    m_target.clear();
    for (const ItemIdList* level = m_currentFolder.IdList(); level && !idListIsEmpty(level); level = idListNext(level))
        m_target.push_back(idListPrefix(level, 1));
    // With the desktop current nothing is to be placed: m_selected stays -1 and Finish selects
    // item 0, the desktop item.
    m_targetUsed = m_target.empty();
    m_selected = -1;
    m_drives = shell::SpecialFolderLocation(CSIDL_DRIVES);

    // Whatever was added before a failure stays, with a selection.
    struct Finish {
        TQvShellCombo* combo;
        // Runs on return and on a throw alike: selects the placed target, else the first item,
        // else nothing, and always ends the update begun above.
        ~Finish()
        {
            combo->setCurrentIndex(combo->m_selected >= 0 ? combo->m_selected : (combo->count() > 0 ? 0 : -1));
            combo->m_target.clear();
            combo->endUpdate();
        }
    } finish{this};

    HResult result = kSOk;
    // A null id list binds the desktop; a failure reported with a success code is raised as
    // kEFail.
    ShellFolderPtr desktop = shell::BindToFolder(nullptr, &result);
    if (!desktop)
        throw ShellError(failed(result) ? result : kEFail);
    AddLevel(desktop, nullptr, -1);
}

int TQvShellCombo::AddItem(const QString& caption, int image, std::uint32_t attributes, int indent,
                           shell::ShellFolderPtr folder, const shell::ItemIdList* parentIdList,
                           const shell::ItemIdList* relative)
{
    auto data = std::make_unique<TQvShellComboData>(std::move(folder), parentIdList, relative);
    return addComboItem(caption, image, overlayOf(attributes), indent, std::move(data));
}

// Level -1 adds the desktop item itself (indent 0, caption and icon now, no overlay) and lists its
// folders at level 1 with no parent; other levels keep a copy of the parent to build absolute
// lists.
void TQvShellCombo::AddLevel(const shell::ShellFolderPtr& folder, const shell::ItemIdList* parentIdList, int level)
{
    shell::IdListPtr parent;
    if (level == -1) {
        shell::IdListPtr empty = makeEmptyIdList();
        addComboItem(shell::GetItemDisplayName(folder.get(), empty.get(), shell::DisplayNameKind::InFolder),
                     shell::SystemIconIndex(empty.get(), shell::IconSize::Small, false), -1, 0,
                     std::make_unique<TQvShellComboData>(folder, nullptr, nullptr));
        level = 1;
    } else if (parentIdList) {
        parent = shell::CopyIdList(parentIdList);
    }

    std::unique_ptr<ShellEnum> enumerator;
    HResult result = folder->enumObjects(SHCONTF_FOLDERS, enumerator);
    if (failed(result) || !enumerator)
        throw ShellError(failed(result) ? result : kEFail);
    std::vector<shell::IdListPtr> items;
    for (;;) {
        IdListPtr item;
        // A failure aborts the fill; any other result than kSOk, or a null item, ends the
        // enumeration.
        result = enumerator->next(item);
        if (failed(result))
            throw ShellError(result);
        if (result != kSOk || !item)
            break;
        items.push_back(std::move(item));
    }
    SortPidls(*folder, items);

    const int targetLevels = int(m_target.size());
    for (const shell::IdListPtr& item : items) {
        // Attributes that fail to read come back 0: the item is not hidden, but it is skipped
        // below unless scoNonFilesystemAncestors is set.
        const std::uint32_t attributes = attributesOf(*folder, item.get(), shell::kComboAttributes);
        // Hidden folders stay out whatever the enumeration gave.
        if (attributes & SFGAO_HIDDEN)
            continue;
        if (!(m_options & scoNonFilesystemAncestors) && !(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
            continue;
        if (!AllowItem(*folder, item.get(), attributes))
            continue;

        // An item is compared with target level `level` only while the target is unplaced and that
        // deep; the size check keeps the m_target index in range.
        const bool matches = !m_targetUsed && targetLevels >= level
                             && compareResultValue(folder->compareIds(0, m_target[std::size_t(level - 1)].get(), item.get())) == 0;
        const bool last = matches && level == targetLevels;
        shell::IdListPtr absolute = shell::ConcatIdLists(parent.get(), item.get());
        // Computer is recognized only among the desktop's folders, by comparing absolute lists.
        const bool isComputer = level == 1 && m_drives && shell::CompareIdLists(absolute.get(), m_drives.get()) == 0;

        // Only the target item gets its caption and icon now; the others get a null caption and
        // image -1 and are completed by fetchItem when shown.
        int index;
        if (last)
            index = AddItem(shell::GetItemDisplayName(folder.get(), item.get(), shell::DisplayNameKind::InFolder),
                            shell::SystemIconIndex(absolute.get(), shell::IconSize::Small, true), attributes, level,
                            folder, parent.get(), item.get());
        else
            index = AddItem(QString(), -1, attributes, level, folder, parent.get(), item.get());

        // Tracing a target three levels deep inside Computer: Computer matches at level 1 but is
        // not placed here; its volumes are added at level 2, where the matching volume calls
        // AddPathBelow, which adds and selects the level-3 item.
        if (last) {
            m_selected = index;
            m_targetUsed = true;
        } else if (matches && !isComputer) {
            m_targetUsed = true;
            AddPathBelow(absolute.get(), level);
        }
        // Computer's volumes follow it directly at level 2, whether or not the target lies inside
        // it.
        if (isComputer) {
            HResult bound = kSOk;
            ShellFolderPtr computer = shell::BindToFolder(absolute.get(), &bound);
            if (!computer)
                throw ShellError(failed(bound) ? bound : kEFail);
            AddLevel(computer, absolute.get(), 2);
        }
    }
}

// Adds the target's remaining levels below the matched item, each inside the folder of the one
// before; with level 2 and four target levels it adds indents 3 and 4, binding once into the
// indent-3 folder.
void TQvShellCombo::AddPathBelow(const shell::ItemIdList* itemAbsolute, int level)
{
    HResult result = kSOk;
    ShellFolderPtr folder = shell::BindToFolder(itemAbsolute, &result);
    if (!folder)
        throw ShellError(failed(result) ? result : kEFail);
    shell::IdListPtr parent = shell::CopyIdList(itemAbsolute);
    const int targetLevels = int(m_target.size());
    for (int i = level; i < targetLevels; ++i) {
        const ItemIdList* relative = m_target[std::size_t(i)].get();
        const std::uint32_t attributes = attributesOf(*folder, relative, shell::kComboPathAttributes);
        const bool last = i == targetLevels - 1;
        shell::IdListPtr absolute = shell::ConcatIdLists(parent.get(), relative);
        if (last) {
            // The last level is selected and named for the address bar; the loop ends there.
            m_selected = AddItem(shell::GetItemDisplayName(folder.get(), relative, SHGDN_INFOLDER | SHGDN_FORADDRESSBAR),
                                 shell::SystemIconIndex(absolute.get(), shell::IconSize::Small, true), attributes,
                                 i + 1, folder, parent.get(), relative);
            break;
        }
        AddItem(QString(), -1, attributes, i + 1, folder, parent.get(), relative);
        ShellFolderPtr next;
        // Binds one level down relative to the current folder; the absolute list then becomes the
        // next parent.
        result = folder->bindToObject(relative, next);
        if (failed(result) || !next)
            throw ShellError(failed(result) ? result : kEFail);
        folder = std::move(next);
        parent = std::move(absolute);
    }
}

// Hook for subclasses; the attributes passed are those read with kComboAttributes.
bool TQvShellCombo::AllowItem(ShellFolder&, const shell::ItemIdList*, std::uint32_t)
{
    return true;
}

// Completes items added lazily: a caption is fetched only when it is null, so an empty but set
// caption stays, and an image only when it is negative.
void TQvShellCombo::fetchItem(int index)
{
    TQvShellComboData* data = ItemData(index);
    if (!data)
        return;
    if (itemCaption(index).isNull())
        setItemCaption(index, shell::GetItemDisplayName(data->ParentFolder(), data->RelativeIdList(),
                                                        shell::DisplayNameKind::InFolder));
    if (itemImage(index) < 0)
        setItemImage(index, shell::SystemIconIndex(data->AbsoluteIdList(), shell::IconSize::Small, false));
}

// Emitting with the counter raised means a linked control answering through ShowFolder does not
// start a nested fill; the single fill after it shows the folder.
void TQvShellCombo::CurrentFolderChanged()
{
    if (m_ignoreChanges > 0)
        return;
    shell::ScopedCounter ignoring(m_ignoreChanges);
    emit followFolder();
    FillCombo();
}

void TQvShellCombo::ChooseItem(int index)
{
    // Runs inside the toolkit's handling of the click or key: a folder that cannot be read is
    // reported here, never unwound through the toolkit.
    ErrorReport::guard([this, index] {
        if (TQvShellComboData* data = ItemData(index))
            m_currentFolder.SetIdList(data->AbsoluteIdList());
    })();
}

// Walks back from the selection to the nearest earlier item indented at most `wanted`, or to item
// 0. Example: indent 3 and levels 1 give wanted 2, the folder above in the chain; with item 0
// selected nothing changes.
void TQvShellCombo::GoUp(int levels)
{
    const int selected = currentIndex();
    if (selected < 0 || levels <= 0)
        return;
    const int wanted = itemIndentLevel(selected) - levels;
    int i = selected;
    while (i > 0 && itemIndentLevel(i) > wanted)
        --i;
    if (i == selected)
        return;
    if (TQvShellComboData* data = ItemData(i))
        m_currentFolder.SetIdList(data->AbsoluteIdList());
}

void TQvShellCombo::ShowFolder(const shell::ItemIdList* absolute)
{
    // The linked control is there already: only the combo follows.
    {
        shell::ScopedCounter ignoring(m_ignoreChanges);
        m_currentFolder.SetIdList(absolute);
    }
    // Inside a change of the combo's own, the fill that follows it shows the folder.
    if (m_ignoreChanges == 0)
        FillCombo();
}

// The fill runs with changes ignored, then the link is told once: a tree is sent to CurrentFolder
// and refreshed, a list is told through followFolder.
void TQvShellCombo::Loaded()
{
    if (!(m_options & scoAutofill))
        return;
    {
        shell::ScopedCounter ignoring(m_ignoreChanges);
        FillCombo();
    }
    if (m_tree) {
        m_tree->SelectFolder(m_currentFolder.IdList());
        m_tree->RefreshTree();
    } else {
        emit followFolder();
    }
}

TQvShellTree* TQvShellCombo::ShellTree() const
{
    return m_tree;
}

// Refused while a list is linked; the old tree is unlinked before the new one is linked back.
// m_tree is a QPointer, so it reads null once its tree is destroyed.
void TQvShellCombo::SetShellTree(TQvShellTree* tree)
{
    if (tree && m_listLinked)
        return;
    if (m_tree == tree)
        return;
    if (m_tree)
        m_tree->SetShellCombo(nullptr);
    m_tree = tree;
    if (tree)
        tree->SetShellCombo(this);
}

// Linking is refused while a tree is linked; unlinking is always taken.
void TQvShellCombo::SetShellListLinked(bool linked)
{
    if (linked && m_tree)
        return;
    m_listLinked = linked;
}

// Fills on the first show only when no fill has run yet, since every FillCombo sets
// m_filledOnShow.
void TQvShellCombo::showEvent(QShowEvent* event)
{
    if (!m_filledOnShow && (m_options & scoAutofill))
        FillCombo();
    TQvCustomImageComboBox::showEvent(event);
}

// Example: screen bottom 1080, combo bottom 500 and item height 20 give (1080 - 500 - 1) / 20 = 28
// items; a non-positive height gives 1.
int TQvShellCombo::AutoDropDownCountFor(int screenBottom, int comboBottom, int itemHeight)
{
    if (itemHeight <= 0)
        return 1;
    return std::max(1, (screenBottom - comboBottom - 1) / itemHeight);
}

// Only with the automatic count on: the screen bottom is its top plus its height, and the item
// height is derived from the font's height.
void TQvShellCombo::showPopup()
{
    if (m_autoDropDownCount) {
        if (QScreen* s = screen()) {
            const QRect area = s->geometry();
            const int comboBottom = mapToGlobal(QPoint(0, height())).y();
            setDropDownCount(AutoDropDownCountFor(area.y() + area.height(), comboBottom,
                                                  itemHeight(fontMetrics().height())));
        }
    }
    TQvCustomImageComboBox::showPopup();
}
