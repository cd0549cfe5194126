// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcustomtreeview.h"

#include "widgets/qvimageprovider.h"
#include "widgets/qvsyscolor.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

// Centres an ExpanderSize square in the cell; an odd remainder goes to the right and bottom. For a
// 19-pixel cell and a size of 9, the box starts (19 - 9) / 2 = 5 pixels in.
QRect TQvCustomTreeView::expanderRect(const QRect& cell)
{
    return QRect(cell.left() + (cell.width() - ExpanderSize) / 2, cell.top() + (cell.height() - ExpanderSize) / 2, ExpanderSize,
                 ExpanderSize);
}

int TQvCustomTreeView::rowHeight(int lineHeight)
{
    // A row fits the taller of a small icon and a text line, plus two pixels.
    return std::max(TQvImageProvider::SmallSize, lineHeight) + 2;
}

TQvCustomTreeView::TQvCustomTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_model(new TQvTreeModel(this, this))
    , m_delegate(new TQvItemDelegate(this, this))
{
    setModel(m_model);
    // setSelectionModel() does not delete the model it replaces, so the one made by setModel() is
    // deleted here; selection then lives in the tree model's own selection model.
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(m_model->selectionModel());
    delete own;
    // The delegate gets this view as its host, so painting, sizing and editing come back through
    // paintItem(), itemSize() and the edit methods below.
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    // Column 0 neither stretches nor is resized by the user; updateWidth() alone sets its width.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // Uniform heights let the view take one row's height for all rows; itemSize() gives every node
    // the same height, which keeps this true.
    setUniformRowHeights(true);
    setIndentation(DefaultIndent);
    setRootIsDecorated(true);
    setAnimated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // An edit starts on a click on the already selected node or on the edit key; setReadOnly()
    // switches these triggers off and on.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The frame keeps its one pixel; event() draws it in the control set's colour.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    // The destructor clears both hooks so the model cannot call back into this view while it is
    // being torn down.
    m_model->setDeletionHook([this](TQvTreeNode* node) { nodeDeleted(node); });
    m_model->setExpandingHook([this](TQvTreeNode* node) { expanding(node); });
    connect(m_model->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit nodeSelected(selectedNode()); });
    // Expanding or collapsing changes which rows exist in the view, so the widest caption and the
    // column width may change.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        scheduleWidth();
        if (TQvTreeNode* node = m_model->nodeAt(index))
            emit nodeExpanded(node);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        scheduleWidth();
        if (TQvTreeNode* node = m_model->nodeAt(index)) {
            // Opening it again asks the owner again, unless it has children by then.
            if (node->count() == 0)
                node->m_fetchTried = false;
            emit nodeCollapsed(node);
        }
    });
    connect(m_model, &TQvTreeModel::hasChildrenMarkChanged, this, [this] {
        // The views keep whether a row has children from their last layout.
        scheduleDelayedItemsLayout();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Expansions asked for while a reset was open are queued by setNodeExpanded(); only now do
        // those nodes have indexes to expand.
        for (TQvTreeNode* node : m_model->takeDeferredExpansions())
            expand(m_model->indexOf(node));
        scheduleWidth();
    });
    // Any change to captions, rows or their order may change the widest row, so the column width
    // is measured again.
    connect(m_model, &TQvTreeModel::captionsChanged, this, &TQvCustomTreeView::scheduleWidth);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TQvCustomTreeView::scheduleWidth);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TQvCustomTreeView::scheduleWidth);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TQvCustomTreeView::scheduleWidth);
}

TQvCustomTreeView::~TQvCustomTreeView()
{
    m_model->setDeletionHook(nullptr);
    m_model->setExpandingHook(nullptr);
    // The editor is destroyed later, with the child widgets, after this class's part is gone;
    // disconnecting keeps its destroyed signal from calling editorClosed() then.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
}

// ---- nodes

TQvTreeNode* TQvCustomTreeView::addChild(TQvTreeNode* parent, const QString& caption, int imageIndex, int selectedIndex)
{
    // A null parent means the top level; the new node always goes after the last existing child.
    return insertChild(parent, parent ? parent->count() : topLevelCount(), caption, imageIndex, selectedIndex);
}

TQvTreeNode* TQvCustomTreeView::insertChild(TQvTreeNode* parent, int index, const QString& caption, int imageIndex,
                                            int selectedIndex)
{
    // Filled before it is announced, so a new node costs no repaint of its own.
    m_model->beginUpdate();
    TQvTreeNode* node = m_model->insert(parent, index);
    node->setCaption(caption);
    node->setImageIndex(imageIndex);
    node->setSelectedIndex(selectedIndex);
    m_model->endUpdate();
    return node;
}

TQvTreeNode* TQvCustomTreeView::findChildNode(TQvTreeNode* parent, const TQvItemData* data) const
{
    // A null parent searches the top-level nodes, which are the root's children.
    return (parent ? parent : m_model->root())->findChild(data);
}

void TQvCustomTreeView::sortChildren(TQvTreeNode* parent, const Compare& compare, bool recurse)
{
    // A comparison given by the caller is used as it is; with none, captions are compared
    // case-insensitively by a collator for the default locale.
    if (compare) {
        m_model->sortChildren(parent, compare, recurse);
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_model->sortChildren(
        parent, [&collator](const TQvTreeNode* a, const TQvTreeNode* b) { return collator.compare(a->caption(), b->caption()); },
        recurse);
}

// Reached through the model's deletion hook before the node is destroyed. Clearing the edit and
// drop marks first keeps them from pointing at a freed node; commitEdit() relies on m_editNode
// being cleared here.
void TQvCustomTreeView::nodeDeleted(TQvTreeNode* node)
{
    if (node == m_editNode)
        m_editNode = nullptr;
    if (node == m_dropTarget)
        m_dropTarget = nullptr;
    deletingNode(node);
}

void TQvCustomTreeView::deletingNode(TQvTreeNode* node)
{
    emit nodeDeleting(node);
}

void TQvCustomTreeView::expanding(TQvTreeNode* node)
{
    // An empty hook is skipped.
    if (m_onExpanding)
        m_onExpanding(node);
}

void TQvCustomTreeView::fetchNode(TQvTreeNode* node)
{
    if (m_onFetchNode)
        m_onFetchNode(node);
}

bool TQvCustomTreeView::isNodeExpanded(const TQvTreeNode* node) const
{
    // Null nodes and nodes of another model count as collapsed.
    if (!node || node->model() != m_model)
        return false;
    // While a reset is open, the view's indexes do not reflect the model, so the node's pending
    // mark answers instead.
    if (m_model->isResetOpen())
        return node->m_expandPending;
    const QModelIndex index = m_model->indexOf(node);
    return index.isValid() && isExpanded(index);
}

void TQvCustomTreeView::setNodeExpanded(TQvTreeNode* node, bool expanded)
{
    if (!node || node->model() != m_model)
        return;
    if (!expanded) {
        // Clearing the pending mark first makes isNodeExpanded() report false at once, even while
        // a reset is open.
        node->m_expandPending = false;
        const QModelIndex index = m_model->indexOf(node);
        if (index.isValid())
            collapse(index);
        return;
    }
    // The owner's children first, so they are there as soon as this returns.
    m_model->fetchChildren(node);
    // During a reset the node has no usable index; the modelReset handler in the constructor
    // expands it afterwards.
    if (m_model->isResetOpen()) {
        m_model->deferExpansion(node);
        return;
    }
    // A node appended but not yet announced has no index in the view; flushing the appended nodes
    // gives it one.
    if (!m_model->isAnnounced(node))
        m_model->flushAppended();
    expand(m_model->indexOf(node));
}

void TQvCustomTreeView::scrollToNode(const TQvTreeNode* node)
{
    // Same as in setNodeExpanded(): a node not yet announced must be flushed to get an index to
    // scroll to.
    if (node && !m_model->isAnnounced(node))
        m_model->flushAppended();
    const QModelIndex index = m_model->indexOf(node);
    if (index.isValid())
        scrollTo(index);
}

QRect TQvCustomTreeView::nodeRect(const TQvTreeNode* node) const
{
    const QModelIndex index = m_model->indexOf(node);
    if (!index.isValid())
        return {};
    const QRect cell = visualRect(index);
    if (!cell.isValid())
        return {};
    // textWidth() caches the width in the node, hence the const_cast. The rectangle runs from the
    // icon's left to the label's right over the full row height.
    const qv::ItemGeometry g = qv::smallItemGeometry(cell, textWidth(const_cast<TQvTreeNode*>(node)));
    return QRect(QPoint(g.icon.left(), cell.top()), QPoint(g.label.right(), cell.bottom()));
}

TQvTreeNode* TQvCustomTreeView::nodeAt(const QPoint& pos) const
{
    return m_model->nodeAt(indexAt(pos));
}

void TQvCustomTreeView::setImages(TQvImageProvider* images)
{
    if (m_images == images)
        return;
    // The provider is not owned; only a repaint is needed to use it.
    m_images = images;
    viewport()->update();
}

void TQvCustomTreeView::setHideSelection(bool on)
{
    if (m_hideSelection == on)
        return;
    m_hideSelection = on;
    viewport()->update();
}

void TQvCustomTreeView::setShowLines(bool on)
{
    if (m_showLines == on)
        return;
    m_showLines = on;
    viewport()->update();
}

void TQvCustomTreeView::setDropTarget(TQvTreeNode* node)
{
    if (m_dropTarget == node)
        return;
    m_dropTarget = node;
    viewport()->update();
}

// ---- width

void TQvCustomTreeView::scheduleWidth()
{
    // Coalesces requests: however many signals arrive in one pass of the event loop, updateWidth()
    // runs once, after control returns to the loop.
    if (m_widthPending)
        return;
    m_widthPending = true;
    QTimer::singleShot(0, this, &TQvCustomTreeView::updateWidth);
}

void TQvCustomTreeView::updateWidth()
{
    m_widthPending = false;
    // The column is at least as wide as the viewport, so rows fill it, and as wide as the widest
    // row (sizeHintForColumn() asks itemSize() through the delegate), so horizontal scrolling
    // reaches every caption.
    const int width = std::max(viewport()->width(), sizeHintForColumn(0));
    if (header()->sectionSize(0) != width)
        header()->resizeSection(0, width);
}

bool TQvCustomTreeView::viewportEvent(QEvent* event)
{
    // A wider or narrower viewport changes the lower bound used by updateWidth().
    if (event->type() == QEvent::Resize)
        scheduleWidth();
    return QTreeView::viewportEvent(event);
}

// ---- drawing

bool TQvCustomTreeView::event(QEvent* event)
{
    // The frame is drawn after Qt's own painting of this widget, over its frame pixels; the
    // viewport paints separately.
    const bool result = QTreeView::event(event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        qv::drawFlatFrame(painter, rect(), palette());
    }
    return result;
}

void TQvCustomTreeView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Cached caption widths depend on the font, so every node's cache in the whole tree is
        // reset to -1; a std::function is used so the lambda can call itself.
        std::function<void(TQvTreeNode*)> reset = [&reset](TQvTreeNode* node) {
            node->m_textWidth = -1;
            for (int i = 0; i < node->count(); ++i)
                reset(node->child(i));
        };
        reset(m_model->root());
        // Row heights follow the font's line height, so rows must be laid out again.
        scheduleDelayedItemsLayout();
        scheduleWidth();
    }
}

void TQvCustomTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Item colours depend on whether the view has focus, so every visible item is repainted on
    // focus changes.
    viewport()->update();
}

void TQvCustomTreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

bool TQvCustomTreeView::showsExpander(const TQvTreeNode* node) const
{
    // A node that only says it has children, with none fetched yet, still gets an expander so it
    // can be opened.
    return node->hasChildren() || node->count() > 0;
}

void TQvCustomTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Branches and node are drawn here, without the style's row panels and focus frame.
    const QRect item = visualRect(index);
    // The branch area runs from the column's left edge to the node's own left edge; the node cell
    // from there to the column's right edge.
    const int left = header()->sectionViewportPosition(0);
    const QRect branches(left, option.rect.top(), item.left() - left, option.rect.height());
    if (branches.width() > 0)
        drawBranches(painter, branches, index);
    QStyleOptionViewItem cell = option;
    cell.rect = QRect(item.left(), option.rect.top(), left + header()->sectionSize(0) - item.left(), option.rect.height());
    m_delegate->paint(painter, cell, index);
}

namespace {

// Dotted lines keep their dots on a checkerboard, so lines of rows drawn apart still meet.
void dottedVertical(QPainter& painter, int x, int top, int bottom, const QColor& color)
{
    // A pixel is drawn only where x + y is even; at x = 5 the dots fall on y = 1, 3, 5, ...,
    // whatever row the line belongs to.
    for (int y = top; y <= bottom; ++y)
        if (((x + y) & 1) == 0)
            painter.fillRect(QRect(x, y, 1, 1), color);
}

void dottedHorizontal(QPainter& painter, int y, int left, int right, const QColor& color)
{
    for (int x = left; x <= right; ++x)
        if (((x + y) & 1) == 0)
            painter.fillRect(QRect(x, y, 1, 1), color);
}

} // namespace

void TQvCustomTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const TQvTreeNode* node = m_model->nodeAt(index);
    if (!node)
        return;
    const int indent = indentation();
    if (indent <= 0)
        return;
    // One indent cell per level; the last one is the node's own.
    std::vector<const TQvTreeNode*> chain; // the node, its parent, ... up to the top level
    for (const TQvTreeNode* n = node; n; n = n->parent())
        chain.push_back(n);
    // With the root decorated, a node's left edge is its level times the indent, so there is one
    // cell per entry in the chain; extra cells are skipped below.
    const int cells = rect.width() / indent;
    const QColor line = qv::sysColor(palette(), qv::clBtnShadow);
    painter->save();
    for (int i = 0; i < cells; ++i) {
        const QRect cell(rect.left() + i * indent, rect.top(), indent, rect.height());
        const int depth = cells - 1 - i; // 0: the node's own cell
        if (depth >= int(chain.size()))
            continue;
        const TQvTreeNode* owner = chain[size_t(depth)];
        const TQvTreeNode* siblings = owner->parent() ? owner->parent() : m_model->root();
        // A line runs on down through a cell only when the node owning that cell has a later
        // sibling.
        const bool hasNext = owner->index() + 1 < siblings->count();
        const int cx = cell.left() + indent / 2;
        const int cy = cell.top() + cell.height() / 2;
        if (m_showLines) {
            if (depth > 0) {
                if (hasNext)
                    dottedVertical(*painter, cx, cell.top(), cell.bottom(), line);
            } else {
                // The very first top-level node has nothing above it, so its line starts at the
                // middle; a last sibling's line stops at the middle, drawing an L into the
                // horizontal stub.
                const bool first = !owner->parent() && owner->index() == 0;
                dottedVertical(*painter, cx, first ? cy : cell.top(), hasNext ? cell.bottom() : cy, line);
                dottedHorizontal(*painter, cy, cx, cell.right(), line);
            }
        }
        if (depth == 0 && showsExpander(node)) {
            const QRect box = expanderRect(cell);
            painter->fillRect(box, qv::sysColor(palette(), qv::clWindow));
            painter->setPen(line);
            painter->setBrush(Qt::NoBrush);
            // The outline is drawn one pixel in so it stays inside the filled box.
            painter->drawRect(box.adjusted(0, 0, -1, -1));
            const QColor sign = qv::sysColor(palette(), isEnabled() ? qv::clWindowText : qv::clGrayText);
            const QPoint c = box.center();
            // A horizontal bar, two pixels in from each side, is the minus; a collapsed node gets
            // the vertical bar too, making a plus.
            painter->fillRect(QRect(box.left() + 2, c.y(), box.width() - 4, 1), sign);
            if (!isExpanded(index))
                painter->fillRect(QRect(c.x(), box.top() + 2, 1, box.height() - 4), sign);
        }
    }
    painter->restore();
}

int TQvCustomTreeView::textWidth(TQvTreeNode* node) const
{
    // The width is measured once and kept until a font change resets it to -1.
    if (node->m_textWidth < 0)
        node->m_textWidth = qv::textWidth(font(), node->caption());
    return node->m_textWidth;
}

void TQvCustomTreeView::paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TQvTreeNode* node = m_model->nodeAt(index);
    if (!node)
        return;
    // The owner completes a node only on its first paint; the flag is set before the call so a
    // repaint started inside fetchNode() does not fetch again.
    if (!node->m_fetched) {
        node->m_fetched = true;
        const_cast<TQvCustomTreeView*>(this)->fetchNode(node);
    }
    qv::ItemState state;
    state.selected = m_model->selectionModel()->isSelected(index);
    state.current = m_model->selectionModel()->currentIndex() == index;
    state.viewFocused = hasFocus();
    state.hideSelection = m_hideSelection;
    state.dropTarget = node == m_dropTarget;
    state.cut = node->cut();
    state.enabled = isEnabled();
    const qv::ItemColors colors = qv::itemColors(state, palette());
    const qv::ItemGeometry g = qv::smallItemGeometry(option.rect, textWidth(node));

    painter->save();
    // The selected image is used only while the node is selected and has one (index 0 or more).
    const int image = state.selected && node->selectedIndex() >= 0 ? node->selectedIndex() : node->imageIndex();
    if (m_images)
        m_images->draw(*painter, g.icon, image, node->overlayIndex(), colors.iconOpacity);
    // An invalid background colour means no fill behind the label.
    if (colors.background.isValid() && !g.label.isEmpty())
        painter->fillRect(g.label, colors.background);
    painter->setPen(colors.text);
    painter->setFont(font());
    // Captions longer than the text box are cut with an ellipsis.
    painter->drawText(g.text, g.textFlags, fontMetrics().elidedText(node->caption(), Qt::ElideRight, g.text.width()));
    if (colors.focusMark)
        qv::drawFocusMark(*painter, g.label, colors.text);
    painter->restore();
}

QSize TQvCustomTreeView::itemSize(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    TQvTreeNode* node = m_model->nodeAt(index);
    const int text = node ? textWidth(node) : 0;
    // Width: icon margins on both sides, the small icon, the gap, label padding on both sides and
    // the caption. Height depends only on the font, as uniform row heights require.
    return QSize(2 * qv::IconMargin + TQvImageProvider::SmallSize + qv::LabelGap + 2 * qv::LabelPadding + text,
                 rowHeight(fontMetrics().height()));
}

// ---- input and in-place edit

void TQvCustomTreeView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A press on the node itself, not on its expander.
    if (event->button() == Qt::LeftButton && index.isValid() && pos.x() >= visualRect(index).left())
        emit nodePressed(m_model->nodeAt(index));
    QTreeView::mousePressEvent(event);
}

void TQvCustomTreeView::keyPressEvent(QKeyEvent* event)
{
    // '*' opens only the current node, through setNodeExpanded() so the owner's children are
    // fetched, and Qt's own handling of the key is skipped; while editing the key goes to the
    // editor.
    if (event->key() == Qt::Key_Asterisk && state() != QAbstractItemView::EditingState) {
        if (TQvTreeNode* node = m_model->nodeAt(currentIndex()))
            setNodeExpanded(node, true);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TQvCustomTreeView::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // Both the model's editability and the view's edit triggers follow the flag, so neither clicks
    // nor keys start an edit.
    m_model->setEditable(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

bool TQvCustomTreeView::editNode(TQvTreeNode* node)
{
    if (!node || node->model() != m_model || m_readOnly)
        return false;
    // A running edit is ended (and committed) before another one starts, since mayEdit() refuses
    // while one runs.
    if (isEditing())
        endEdit();
    scrollToNode(node);
    const QModelIndex index = m_model->indexOf(node);
    if (!index.isValid())
        return false;
    // edit() goes through the delegate, which asks mayEdit() and reports the editor in
    // editorCreated(); success means an editor is now open on this very node, as canEdit() may
    // have refused.
    edit(index);
    return isEditing() && m_editNode == node;
}

void TQvCustomTreeView::endEdit(bool cancel)
{
    // The delegate closes the editor; the outcome comes back through commitEdit() and
    // editorClosed().
    if (m_editor)
        m_delegate->finishEdit(m_editor, cancel);
}

bool TQvCustomTreeView::canEdit(TQvTreeNode* node)
{
    // With no hook, any node may be edited.
    return m_onEditing ? m_onEditing(node) : true;
}

QString TQvCustomTreeView::nodeEditText(TQvTreeNode* node) const
{
    return node->caption();
}

bool TQvCustomTreeView::acceptEdit(TQvTreeNode* node, QString& text)
{
    return m_onEdited ? m_onEdited(node, text) : true;
}

void TQvCustomTreeView::cancelledEdit(TQvTreeNode* node)
{
    emit editCancelled(node);
}

bool TQvCustomTreeView::mayEdit(const QModelIndex& index)
{
    TQvTreeNode* node = m_model->nodeAt(index);
    return node && !m_readOnly && !isEditing() && canEdit(node);
}

QString TQvCustomTreeView::editorText(const QModelIndex& index) const
{
    TQvTreeNode* node = m_model->nodeAt(index);
    return node ? nodeEditText(node) : QString();
}

void TQvCustomTreeView::editorCreated(TQvItemDelegate*, QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editNode = m_model->nodeAt(index);
    m_editCommitted = false;
    // Catches editors destroyed without closeEditor(), so the edit state is cleared either way.
    connect(editor, &QObject::destroyed, this, [this, editor] { editorClosed(editor); });
}

QRect TQvCustomTreeView::editorRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TQvTreeNode* node = m_model->nodeAt(index);
    if (!node)
        return {};
    const qv::ItemGeometry g = qv::smallItemGeometry(option.rect, textWidth(node));
    const int line = fontMetrics().height();
    // The editor is the label plus three line heights, at least eight, clipped at the viewport,
    // but never narrower than one line. With a line of 16, a label at 40 of width 30 and a
    // viewport of 150: max(78, 128) gives a right edge of 167, clipped to 149.
    int right = g.label.left() + std::max(g.label.width() + 3 * line, 8 * line) - 1;
    right = std::min(right, viewport()->width() - 1);
    return QRect(QPoint(g.label.left(), option.rect.top()), QPoint(std::max(right, g.label.left() + line), option.rect.bottom()));
}

void TQvCustomTreeView::commitEdit(QWidget* editor, const QModelIndex&, const QString& text)
{
    // Only the first commit of the current editor counts; later ones are ignored.
    if (editor != m_editor || m_editCommitted)
        return;
    m_editCommitted = true;
    TQvTreeNode* node = m_editNode;
    if (!node)
        return;
    QString caption = text;
    const bool take = acceptEdit(node, caption);
    // acceptEdit() runs owner code that may delete the node; nodeDeleted() then clears m_editNode,
    // so the node is not touched.
    if (m_editNode != node)
        return;
    if (take) {
        node->setCaption(caption);
        emit nodeEdited(node);
    }
}

void TQvCustomTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // editorClosed() may also run from the destroyed signal; the check on m_editor and the
    // disconnect make the second call do nothing.
    QTreeView::closeEditor(editor, hint);
    editorClosed(editor);
}

void TQvCustomTreeView::editorClosed(QWidget* editor)
{
    if (editor != m_editor)
        return;
    disconnect(editor, &QObject::destroyed, this, nullptr);
    TQvTreeNode* node = m_editNode;
    // An edit that ended without a commit counts as cancelled; the owner hears of it only while
    // the node still exists.
    const bool cancelled = !m_editCommitted;
    // The edit state is cleared before cancelledEdit() runs, so its handlers may start a new edit.
    m_editor = nullptr;
    m_editNode = nullptr;
    m_editCommitted = false;
    if (cancelled && node)
        cancelledEdit(node);
}
