// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"
#include "widgets/qvcustomlistview.h"
#include "widgets/qvedit.h"
#include "widgets/qvimagelistprovider.h"
#include "widgets/qvitemlook.h"

#include "tests/support/icons.h"
#include "tests/support/widgettest.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using qvtest::at;
using qvtest::hex;

namespace {

// A data object that tells when it is destroyed.
struct Tagged : TQvItemData {
    Tagged(int value, int* destroyed)
        : value(value)
        , destroyed(destroyed)
    {
    }
    ~Tagged() override
    {
        if (destroyed)
            ++*destroyed;
    }
    int value;
    int* destroyed;
};

int tag(const TQvListItem* item)
{
    return static_cast<const Tagged*>(item->data())->value;
}

// A shown list of `n` items "item 0" ... in a window with a fixed font.
struct ListFixture {
    explicit ListFixture(int n, TQvCustomListView::TViewStyle style = TQvCustomListView::vsReport)
    {
        window.resize(400, 300);
        list = new TQvCustomListView(&window);
        list->setGeometry(0, 0, 400, 300);
        list->setColumns({{QStringLiteral("Name"), 150, Qt::AlignLeft}, {QStringLiteral("Size"), 60, Qt::AlignRight}});
        list->setImages(&images);
        images.addImage(qvtest::solidIcon(QColor(255, 0, 0)));
        images.addOverlay(qvtest::cornerOverlay(QColor(0, 0, 255)));
        list->beginUpdate();
        for (int i = 0; i < n; ++i) {
            TQvListItem* item = list->addItem(QStringLiteral("item %1").arg(i), 0);
            item->setSubItem(0, QString::number(i));
            item->setData(std::make_unique<Tagged>(i, &destroyed));
        }
        list->endUpdate();
        list->setViewStyle(style);
    }
    bool show()
    {
        if (!window.showActive())
            return false;
        list->setFocus();
        return QTest::qWaitForWindowExposed(&window);
    }
    QList<int> selectedTags() const
    {
        QList<int> tags;
        for (TQvListItem* item : list->selectedItems())
            tags.append(tag(item));
        return tags;
    }
    TQvEdit* editor() const { return list->findChild<TQvEdit*>(); }

    int destroyed = 0;
    TQvImageListProvider images;
    qvtest::Window window;
    TQvCustomListView* list = nullptr;
};

// Each spy counts one kind of model signal, so every phase below can check exactly how its bracket
// was announced to the view.
TEST(QvListView, BracketAnnouncesAFillInOneReset)
{
    TQvCustomListView list;
    TQvListModel* model = list.items();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    list.beginUpdate();
    for (int i = 0; i < 1000; ++i)
        list.addItem(QStringLiteral("file %1").arg(i));
    // Inside a bracket the list already counts the 1000 items while the model still reports 0
    // rows, so the view never sees a half-filled model.
    EXPECT_EQ(model->rowCount(), 0) << "items appended in a bracket are held back";
    EXPECT_EQ(list.count(), 1000);
    // The model was empty when the bracket opened, so closing it announces the fill as one reset,
    // with no row insertions and no dataChanged.
    list.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model->rowCount(), 1000);

    // Appending to a filled list: one insertion for the whole run, no reset.
    list.beginUpdate();
    // The list already holds 1000 rows, so these 50 appends are announced as one rowsInserted
    // instead of a reset.
    for (int i = 0; i < 50; ++i)
        list.addItem(QStringLiteral("more %1").arg(i));
    // Caption and cut changes inside the bracket are held back, so no dataChanged arrives until
    // endUpdate.
    list.item(3)->setCaption(QStringLiteral("renamed"));
    list.item(7)->setCut(true);
    list.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(inserts.count(), 1);
    // The insertion's arguments are parent, first and last row: 1000 plus 50 items gives rows 1000
    // through 1049.
    EXPECT_EQ(inserts.at(0).at(1).toInt(), 1000);
    EXPECT_EQ(inserts.at(0).at(2).toInt(), 1049);
    // The two changed items repaint once, at the end.
    ASSERT_EQ(changes.count(), 1);
    // The single dataChanged spans from row 3 to row 7, so rows 4 to 6 are repainted too; one
    // range covers both changes.
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 7);

    // Clearing and refilling in one bracket (a folder change) is one reset, not two.
    list.beginUpdate();
    // A clear inside a bracket makes the later close a reset, however many rows are appended after
    // it.
    list.clear();
    list.beginUpdate(); // nested brackets close with the outermost
    for (int i = 0; i < 10; ++i)
        list.addItem(QStringLiteral("new %1").arg(i));
    // Closing the inner bracket emits nothing (the reset count stays 1); only the outermost
    // endUpdate delivers the reset.
    list.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    list.endUpdate();
    // The second reset covers both the clear and the ten new rows, leaving a model of 10 rows.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_EQ(list.item(9)->caption(), QStringLiteral("new 9"));
}

TEST(QvListView, SelectionAndFocusAskedForInsideAResetArriveAfterIt)
{
    TQvCustomListView list;
    // Multi-select is needed so that b can stay selected while a holds the focus.
    list.setMultiSelect(true);
    list.addItem(QStringLiteral("old"));
    list.beginUpdate();
    list.clear();
    TQvListItem* a = list.addItem(QStringLiteral("a"));
    TQvListItem* b = list.addItem(QStringLiteral("b"));
    // Selection and focus set while a reset is pending are kept on the items: both read back at
    // once, before the view has any rows for them.
    b->setSelected(true);
    a->setFocused(true);
    EXPECT_TRUE(b->selected());
    EXPECT_TRUE(a->focused());
    list.endUpdate();
    // Focusing a does not select it; after the reset, the view's selection holds only b and its
    // focus is on a.
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(b->selected());
    EXPECT_EQ(list.itemFocused(), a);
    EXPECT_EQ(list.selected(), b);

    // Selecting all inside a bracket takes the items held back by it too.
    list.beginUpdate();
    list.addItem(QStringLiteral("c"));
    list.addItem(QStringLiteral("d"));
    // selectAll inside the bracket also takes c and d, which the model does not show yet, so four
    // items end up selected.
    list.selectAll();
    list.endUpdate();
    EXPECT_EQ(list.selCount(), 4);
}

TEST(QvListView, RemovalKeepsItemsSelectionAndRunsTheHookBeforeTheData)
{
    ListFixture f(20);
    TQvCustomListView& list = *f.list;
    // Multi-select lets items 5 and 15 both stay selected through the deletion.
    list.setMultiSelect(true);
    list.item(5)->setSelected(true);
    list.item(15)->setSelected(true);
    list.item(15)->setFocused(true);
    // The pointer to item 15 is kept so the test can check that its index shifts down while the
    // same item stays selected and focused.
    TQvListItem* keep = list.item(15);

    QList<int> seen;
    // The deletion hook asserts that the Tagged data is still attached; an ASSERT inside a lambda
    // returns only from the lambda, and the test still fails.
    QObject::connect(&list, &TQvCustomListView::itemDeleting, [&](TQvListItem* item) {
        // The data object is still there while the hook runs.
        ASSERT_NE(item->data(), nullptr);
        seen.append(tag(item));
    });
    QSignalSpy removals(list.items(), &QAbstractItemModel::rowsRemoved);
    // Items 2, 3, 4 form one run of neighbours and item 9 another, so two rowsRemoved signals are
    // expected; seen being {9, 2, 3, 4} shows the later run goes first.
    list.deleteItems({list.item(2), list.item(3), list.item(4), list.item(9)});
    EXPECT_EQ(removals.count(), 2) << "one removal per run of neighbours";
    // Each removed item destroys its Tagged data, so the shared counter reaches exactly 4.
    EXPECT_EQ(f.destroyed, 4);
    EXPECT_EQ((QList<int>{9, 2, 3, 4}), seen);
    EXPECT_EQ(list.count(), 16);
    // All four removed items lay before item 15, so its index drops from 15 to 11 and the count
    // from 20 to 16.
    EXPECT_EQ(keep->index(), 11);
    EXPECT_EQ(f.selectedTags(), (QList<int>{5, 15}));
    EXPECT_EQ(tag(list.itemFocused()), 15);
}

TEST(QvListView, SwitchingViewsKeepsSelectionFocusAndTheItemsInSight)
{
    ListFixture f(1000);
    TQvCustomListView& list = *f.list;
    ASSERT_TRUE(f.show());
    list.setMultiSelect(true);
    // The user picks items with the mouse and keyboard in the report.
    TQvListItem* five = list.item(5);
    // A plain click selects item 5 alone; the Ctrl-click on item 7 then adds it without dropping
    // 5.
    QTest::mouseClick(list.itemView()->viewport(), Qt::LeftButton, {}, list.itemView()->visualRect(list.items()->indexOf(five)).center());
    TQvListItem* seven = list.item(7);
    QTest::mouseClick(list.itemView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.itemView()->visualRect(list.items()->indexOf(seven)).center());
    // Ctrl+Down moves only the focus mark, to item 8, and leaves the selection {5, 7} as it was.
    QTest::keyClick(list.itemView(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f.selectedTags(), (QList<int>{5, 7}));
    EXPECT_EQ(tag(list.itemFocused()), 8);

    TQvListItem* anchor = list.item(500);
    list.scrollToItem(anchor);
    // After scrollToItem, the view's own scrollTo with PositionAtTop puts item 500 in the first
    // row, so topItem can be checked exactly before the views change.
    static_cast<QAbstractItemView*>(list.itemView())->scrollTo(list.items()->indexOf(anchor), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(list.topItem(), anchor);

    // The sequence goes through every style and then back through the list view to the report, so
    // both the change and the return are checked for each style.
    for (auto style : {TQvCustomListView::vsList, TQvCustomListView::vsSmallIcon, TQvCustomListView::vsIcon,
                       TQvCustomListView::vsList, TQvCustomListView::vsReport}) {
        list.setViewStyle(style);
        SCOPED_TRACE(style);
        EXPECT_EQ(f.selectedTags(), (QList<int>{5, 7}));
        EXPECT_EQ(tag(list.itemFocused()), 8);
        EXPECT_TRUE(list.itemView()->hasFocus());
        const QRect shown = list.itemRect(anchor);
        // The anchor's rectangle must still overlap the viewport after each switch; its
        // coordinates go into the failure message.
        EXPECT_TRUE(shown.intersects(list.itemView()->viewport()->geometry())) << shown.x() << "," << shown.y();
    }
    // Back and forth lands where it started.
    EXPECT_EQ(list.topItem(), anchor);

    // The keyboard goes on from the same focus mark in another view.
    list.setViewStyle(TQvCustomListView::vsList);
    // A plain Down from focus 8 moves to item 9 and selects only it, which shows the focus mark
    // carried over into the list view.
    QTest::keyClick(list.itemView(), Qt::Key_Down);
    EXPECT_EQ(f.selectedTags(), (QList<int>{9}));
}

TEST(QvListView, TenThousandItemsAreNoWidgets)
{
    ListFixture f(10000, TQvCustomListView::vsList);
    ASSERT_TRUE(f.show());
    // With 10000 rows, fewer than 30 child widgets shows that items are drawn from the model, not
    // built as widgets.
    const int widgets = int(f.list->findChildren<QWidget*>().size());
    EXPECT_LT(widgets, 30);
}

TEST(QvListView, EstimatedCaptionWidthsBecomeExactWhenDrawn)
{
    ListFixture f(0, TQvCustomListView::vsList);
    TQvCustomListView& list = *f.list;
    // Kerning pairs, so an estimate from single characters is off; equal lengths, so every
    // column is as wide as each of its items.
    list.beginUpdate();
    for (int i = 0; i < 3000; ++i)
        list.addItem(QStringLiteral("AVATAR LTAVyWo %1").arg(i, 4, 10, QLatin1Char('0')), 0);
    list.endUpdate();
    ASSERT_TRUE(f.show());
    // lead is the part of a list cell before the text: the icon margin on both sides, the small
    // icon, the gap and the label padding on both sides.
    const int lead = 2 * qv::IconMargin + TQvImageProvider::SmallSize + qv::LabelGap + 2 * qv::LabelPadding;
    auto width = [&](int row) { return list.itemView()->visualRect(list.items()->indexOf(list.item(row))).width(); };
    // exact adds the font's measured width of the caption to lead; a visual width equal to this
    // means the item has been measured.
    auto exact = [&](int row) { return lead + qv::textWidth(list.font(), list.item(row)->caption()); };
    EXPECT_EQ(width(3), exact(3)) << "the first screenful is measured exactly";
    TQvListItem* far = list.item(2500);
    // Row 2500 lies far beyond the first screen, so its width is still an estimate and differs
    // from exact because of the kerned pairs.
    EXPECT_NE(width(2500), exact(2500)) << "far items start with an estimate (the test font kerns AV, LT, Wo)";
    list.scrollToItem(far);
    // Measuring happens after scrolling, not during it, so the test waits up to 5000 ms for row
    // 2500 to reach its exact width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return width(2500) == exact(2500); }, 5000)) << "waited for width(2500)";
    EXPECT_TRUE(list.itemRect(far).intersects(list.itemView()->viewport()->geometry()));
}

TEST(QvListView, CustomSortKeepsSelectionFocusAndIsStable)
{
    ListFixture f(6);
    TQvCustomListView& list = *f.list;
    list.setMultiSelect(true);
    list.item(1)->setSelected(true);
    list.item(4)->setFocused(true);
    // Odd tags first, then even; equal ones keep their order.
    list.customSort([](const TQvListItem* a, const TQvListItem* b) { return (tag(b) % 2) - (tag(a) % 2); });
    QList<int> order;
    for (int i = 0; i < list.count(); ++i)
        order.append(tag(list.item(i)));
    EXPECT_EQ(order, (QList<int>{1, 3, 5, 0, 2, 4}));
    EXPECT_EQ(f.selectedTags(), (QList<int>{1}));
    // Sorting moves items but leaves selection on tag 1 and focus on tag 4, and each item's
    // index() then matches its new position.
    EXPECT_EQ(tag(list.itemFocused()), 4);
    EXPECT_EQ(list.item(5)->index(), 5);

    // Alphabetical order by caption, without regard to case.
    list.item(0)->setCaption(QStringLiteral("beta"));
    list.item(1)->setCaption(QStringLiteral("Alpha"));
    list.item(2)->setCaption(QStringLiteral("gamma"));
    list.item(3)->setCaption(QStringLiteral("Delta"));
    list.item(4)->setCaption(QStringLiteral("alpha2"));
    list.item(5)->setCaption(QStringLiteral("Epsilon"));
    // The comparison ignores case: "Alpha" sorts before "alpha2" as its prefix, and "beta" before
    // "Delta".
    list.alphaSort();
    QStringList captions;
    for (int i = 0; i < list.count(); ++i)
        captions.append(list.item(i)->caption());
    EXPECT_EQ(captions, (QStringList{"Alpha", "alpha2", "beta", "Delta", "Epsilon", "gamma"}));
}

TEST(QvListView, InPlaceEditTakesOrRefusesTheNewName)
{
    ListFixture f(5);
    TQvCustomListView& list = *f.list;
    ASSERT_TRUE(f.show());
    QStringList offered;
    // The editing hook refuses only the item tagged 4, both for editItem and for F2.
    list.setOnEditing([](TQvListItem* item) { return tag(item) != 4; });
    // The edited hook gets the text by reference, so trimming it changes the caption that is
    // stored; it accepts text that is not empty and has no slash.
    list.setOnEdited([&](TQvListItem*, QString& text) {
        offered.append(text);
        text = text.trimmed();
        return !text.isEmpty() && !text.contains(QLatin1Char('/'));
    });
    QSignalSpy edited(&list, &TQvCustomListView::itemEdited);
    QSignalSpy cancelled(&list, &TQvCustomListView::editCancelled);

    // Accepted, with the hook's trimming.
    TQvListItem* item = list.item(1);
    ASSERT_TRUE(item->editCaption());
    ASSERT_TRUE(list.isEditing());
    ASSERT_NE(f.editor(), nullptr);
    EXPECT_EQ(f.editor()->text(), QStringLiteral("item 1"));
    // The editor opens with the whole caption selected, so the typed text replaces it and does not
    // add to it.
    EXPECT_EQ(f.editor()->selectedText(), QStringLiteral("item 1"));
    QTest::keyClicks(f.editor(), QStringLiteral("  Payroll 2024 "));
    QTest::keyClick(f.editor(), Qt::Key_Return);
    // The editor sees its key first; the commit follows from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isEditing(); }, 5000));
    EXPECT_EQ(item->caption(), QStringLiteral("Payroll 2024"));
    EXPECT_EQ(edited.count(), 1);

    // Refused: the old name stays.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral("   ")}) {
        ASSERT_TRUE(list.editItem(item));
        QTest::keyClicks(f.editor(), bad);
        // The keypad Enter key commits the edit just as Return does.
        QTest::keyClick(f.editor(), Qt::Key_Enter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isEditing(); }, 5000));
        EXPECT_EQ(item->caption(), QStringLiteral("Payroll 2024")) << bad.toStdString();
    }
    EXPECT_EQ(edited.count(), 1);
    // offered records the text as typed, before the hook trims it, and edited stays at 1 because
    // the refused names were never accepted.
    EXPECT_EQ(offered, (QStringList{"  Payroll 2024 ", "a/b", "   "}));

    // Esc cancels without offering the text.
    ASSERT_TRUE(list.editItem(item));
    QTest::keyClicks(f.editor(), QStringLiteral("never"));
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    // Escape ends the edit at once, with no wait, and never passes the text to the edited hook.
    EXPECT_FALSE(list.isEditing());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(item->caption(), QStringLiteral("Payroll 2024"));

    // The editing hook refuses; F2 goes through the same hook.
    EXPECT_FALSE(list.editItem(list.item(4)));
    list.item(4)->setFocused(true);
    // F2 on the focused item 4 goes through the same editing hook and is refused; on item 2 it
    // starts an edit.
    QTest::keyClick(list.itemView(), Qt::Key_F2);
    EXPECT_FALSE(list.isEditing());
    list.item(2)->setFocused(true);
    QTest::keyClick(list.itemView(), Qt::Key_F2);
    EXPECT_TRUE(list.isEditing());
    EXPECT_EQ(list.editingItem(), list.item(2));
    // endEdit(true) ends the edit as a cancel, which raises editCancelled to 2.
    list.endEdit(true);
    EXPECT_EQ(cancelled.count(), 2);

    // A read-only list never edits.
    list.setReadOnly(true);
    // A read-only list refuses editItem for every item, with no regard to the editing hook.
    EXPECT_FALSE(list.editItem(list.item(0)));
}

// A list that counts the keys its Qt view hands on.
class KeyCountingList : public TQvCustomListView {
public:
    using TQvCustomListView::TQvCustomListView;
    // Counts the Return and Enter keys that reach viewKeyPress.
    int enters = 0;

protected:
    // A bool added to an int adds 1 for each Return or Enter key and 0 for any other key; the
    // override returns false in every case.
    bool viewKeyPress(QKeyEvent* event) override
    {
        enters += event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        return false;
    }
};

TEST(QvListView, EnterAndEscEndTheEditAndGoNoFurther)
{
    // A dialog with a default button is used because Return would click that button and Esc would
    // close the dialog, unless the edit takes those keys.
    QDialog dialog;
    dialog.resize(300, 200);
    auto* list = new KeyCountingList(&dialog);
    list->setGeometry(0, 0, 300, 160);
    list->setViewStyle(TQvCustomListView::vsList);
    list->addItem(QStringLiteral("New Folder"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(200, 165, 90, 30);
    // Making OK the default lets clicks reveal whether a Return got past the editor.
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(list->editItem(list->item(0)));
    // The in-place editor takes the application focus, so keys are sent to whatever widget is
    // focused.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<TQvEdit*>(editor), nullptr);
    // End moves the cursor past the selected caption, so " 2" is appended rather than replacing
    // it.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" 2"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isEditing(); }, 5000));
    EXPECT_EQ(list->item(0)->caption(), QStringLiteral("New Folder 2"));
    // Neither the list's own keys (Enter opens the selection there) nor the dialog saw it.
    EXPECT_EQ(list->enters, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_TRUE(list->editItem(list->item(0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(list->isEditing());
    EXPECT_TRUE(dialog.isVisible()) << "Esc cancels the edit, not the dialog";

    // Without an edit, Enter reaches the list's keys.
    QTest::keyClick(list->itemView(), Qt::Key_Return);
    EXPECT_EQ(list->enters, 1);
}

TEST(QvListView, DeletingTheEditedItemEndsTheEdit)
{
    ListFixture f(3);
    ASSERT_TRUE(f.show());
    TQvCustomListView& list = *f.list;
    QSignalSpy cancelled(&list, &TQvCustomListView::editCancelled);
    ASSERT_TRUE(list.editItem(list.item(1)));
    list.deleteItem(list.item(1));
    // Deleting the item hands the editor over for deferred deletion; sending the posted
    // DeferredDelete events runs that deletion now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list.isEditing());
    // The edit ends without editCancelled, so no hook is run for an item that no longer exists.
    EXPECT_EQ(cancelled.count(), 0) << "no hook for an item that is gone";
    EXPECT_TRUE(list.editItem(list.item(0)));
}

TEST(QvListView, HeaderClickIsReportedAndTheMarkIsTheOwners)
{
    ListFixture f(3);
    ASSERT_TRUE(f.show());
    TQvCustomListView& list = *f.list;
    QSignalSpy clicks(&list, &TQvCustomListView::columnClick);
    // The sort mark starts on column 0, ascending, so the test can check that a click on another
    // column leaves it there.
    list.setSortMark(0, Qt::AscendingOrder);
    QHeaderView* header = list.header();
    // The click lands 20 pixels into section 1, at y = 5 inside the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 20, 5));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    // The click is only reported as columnClick(1); the mark stays on column 0, ascending, until
    // its owner moves it.
    EXPECT_EQ(list.header()->sortMarkColumn(), 0);
    EXPECT_EQ(list.header()->sortMarkOrder(), Qt::AscendingOrder);

    list.setColumnWidth(1, 90);
    EXPECT_EQ(list.columnWidth(1), 90);
    // setColumnWidth changes both the live width and the stored column description.
    EXPECT_EQ(list.columns().at(1).width, 90);
}

TEST(QvListView, SortMarkPlacement)
{
    using H = TQvListHeader;
    // The section spans x from 100 to 219; 6 pixels of padding on each side leave a text area from
    // 106 to 213, 108 pixels wide.
    const QRect section(100, 0, 120, 20);
    struct Case {
        H::THeaderSortDisplayMode mode;
        Qt::Alignment alignment;
        std::optional<Qt::SortOrder> mark;
        QRect text;
        QRect markRect;
    };
    // Text area 106..213; the mark is 9 x 5, 6 pixels from the text.
    const Case cases[] = {
        {H::hsdmRightOfText, Qt::AlignLeft, std::nullopt, QRect(106, 0, 108, 20), QRect()},
        {H::hsdmNone, Qt::AlignLeft, Qt::AscendingOrder, QRect(106, 0, 108, 20), QRect()},
        {H::hsdmLeftAlign, Qt::AlignLeft, Qt::AscendingOrder, QRect(121, 0, 93, 20), QRect(106, 7, 9, 5)},
        {H::hsdmRightAlign, Qt::AlignLeft, Qt::DescendingOrder, QRect(106, 0, 93, 20), QRect(205, 7, 9, 5)},
        {H::hsdmRightOfText, Qt::AlignLeft, Qt::AscendingOrder, QRect(106, 0, 30, 20), QRect(142, 7, 9, 5)},
        {H::hsdmRightOfText, Qt::AlignRight, Qt::AscendingOrder, QRect(169, 0, 30, 20), QRect(205, 7, 9, 5)},
        {H::hsdmRightOfText, Qt::AlignHCenter, Qt::AscendingOrder, QRect(137, 0, 30, 20), QRect(173, 7, 9, 5)},
    };
    for (const Case& c : cases) {
        // Every case uses a caption 30 pixels wide. The mark is 9 by 5 at y = 7, half of 20 - 5
        // rounded down. The text gives up 9 + 6 = 15 pixels for the mark: left align puts the mark
        // at 106 and the text at 121, 93 wide; right align puts the mark at 213 - 8 = 205. With
        // the mark right of the text and left alignment, the mark sits at 106 + 30 + 6 = 142.
        const H::SectionLook look = H::sectionLook(section.adjusted(0, 0, 0, 0), 30, c.alignment, c.mode, c.mark);
        EXPECT_EQ(look.textRect, c.text) << int(c.mode) << " " << int(c.alignment);
        EXPECT_EQ(look.markRect, c.markRect) << int(c.mode) << " " << int(c.alignment);
        // The ascending flag is only checked when the case has a mark; with no mark there is no
        // order to read.
        if (c.mark) {
            EXPECT_EQ(look.ascending, *c.mark == Qt::AscendingOrder);
        }
    }
    // A caption too wide for the section leaves room for the mark.
    const H::SectionLook wide = H::sectionLook(section, 500, Qt::AlignLeft, H::hsdmRightOfText, Qt::AscendingOrder);
    // A 500-pixel caption is cut to 108 - 15 = 93 pixels, so the mark still ends at the text
    // area's right edge, 213.
    EXPECT_EQ(wide.markRect.right(), 213);
    EXPECT_EQ(wide.textRect.width(), 108 - 15);
}

TEST(QvListView, ItemGeometry)
{
    using V = TQvCustomListView;
    // The cell spans x 10 to 209 and y 20 to 37, 18 pixels high; the small icon sits at 10 + 2 =
    // 12 and 1 pixel down, centring 16 in 18.
    const QRect cell(10, 20, 200, 18);
    struct Case {
        V::TViewStyle style;
        QRect cell;
        QSize text;
        int column;
        bool rowSelect;
        QRect icon, label, textRect;
    };
    const Case cases[] = {
        // Small icon at 2, caption box from 2 + 16 + 2, text 2 pixels inside it.
        {V::vsList, cell, QSize(50, 13), 0, false, QRect(12, 21, 16, 16), QRect(30, 20, 54, 18), QRect(32, 20, 50, 18)},
        {V::vsSmallIcon, cell, QSize(50, 13), 0, false, QRect(12, 21, 16, 16), QRect(30, 20, 54, 18), QRect(32, 20, 50, 18)},
        // A caption wider than the cell is cut at its edge.
        {V::vsReport, cell, QSize(500, 13), 0, false, QRect(12, 21, 16, 16), QRect(30, 20, 180, 18), QRect(32, 20, 176, 18)},
        {V::vsReport, cell, QSize(50, 13), 0, true, QRect(12, 21, 16, 16), QRect(30, 20, 180, 18), QRect(32, 20, 50, 18)},
        // Sub-items: 6 pixels either side, no icon, highlighted only with whole-row selection.
        {V::vsReport, cell, QSize(50, 13), 1, false, QRect(), QRect(), QRect(16, 20, 188, 18)},
        {V::vsReport, cell, QSize(50, 13), 1, true, QRect(), cell, QRect(16, 20, 188, 18)},
        // Large icon centred 2 pixels down; caption box 3 pixels below it, centred.
        {V::vsIcon, QRect(0, 0, 76, 70), QSize(40, 26), 0, false, QRect(22, 2, 32, 32), QRect(16, 37, 44, 28), QRect(18, 38, 40, 26)},
        {V::vsIcon, QRect(0, 0, 76, 70), QSize(300, 26), 0, false, QRect(22, 2, 32, 32), QRect(2, 37, 72, 28), QRect(4, 38, 68, 26)},
    };
    for (const Case& c : cases) {
        // Every case aligns left. Small icons: the label starts at 12 + 16 + 2 = 30 and is text +
        // 4 wide (54); the text starts 2 inside it. In the report a label too wide for the cell
        // ends at 209, 180 wide with 176 for the text. Sub-items are inset 6 on each side: 16 and
        // 188. Large icons sit at (76 - 32) / 2 = 22 with the label at 2 + 32 + 3 = 37; a 44-wide
        // label is centred at 16, and a 300-wide one is cut to 72.
        const V::ItemGeometry g = V::itemGeometry(c.style, c.cell, c.text, c.column, Qt::AlignLeft, c.rowSelect);
        SCOPED_TRACE(testing::Message() << c.style << " column " << c.column << " rowSelect " << c.rowSelect);
        EXPECT_EQ(g.icon, c.icon);
        EXPECT_EQ(g.label, c.label);
        EXPECT_EQ(g.text, c.textRect);
    }
}

TEST(QvItemLook, ColoursByState)
{
    // The system colours: window text, highlight, highlighted text, button face, grey text.
    QPalette pal;
    // Every role gets a different colour, so each expected value shows which role it came from;
    // plain text uses WindowText, not Text.
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(1, 1, 1));
    pal.setColor(QPalette::Text, QColor(2, 2, 2));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, QColor(255, 255, 254));
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    pal.setColor(QPalette::Button, QColor(3, 3, 3));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    struct Case {
        qv::ItemState state;
        QColor background;
        QColor text;
        bool focusMark;
    };
    // Selected items take Highlight and HighlightedText only while the view has focus; without
    // focus they take the Window colour, or nothing when the selection is hidden. A drop target
    // always looks selected. The focus mark needs both current and viewFocused. A disabled item
    // has no background and uses the disabled WindowText.
    const Case cases[] = {
        {{}, QColor(), QColor(1, 1, 1), false},
        {{.selected = true, .viewFocused = true}, QColor(0, 0, 128), QColor(255, 255, 254), false},
        {{.selected = true, .current = true, .viewFocused = true}, QColor(0, 0, 128), QColor(255, 255, 254), true},
        {{.current = true, .viewFocused = true}, QColor(), QColor(1, 1, 1), true},
        {{.current = true}, QColor(), QColor(1, 1, 1), false},
        {{.selected = true, .hideSelection = true}, QColor(), QColor(1, 1, 1), false},
        {{.selected = true, .hideSelection = false}, QColor(212, 208, 200), QColor(1, 1, 1), false},
        {{.dropTarget = true}, QColor(0, 0, 128), QColor(255, 255, 254), false},
        {{.selected = true, .viewFocused = true, .enabled = false}, QColor(), QColor(128, 128, 128), false},
    };
    for (const Case& c : cases) {
        const qv::ItemColors colors = qv::itemColors(c.state, pal);
        // An invalid QColor means no background is painted, so only validity is compared when no
        // colour is expected.
        EXPECT_EQ(colors.background.isValid(), c.background.isValid());
        if (c.background.isValid()) {
            EXPECT_EQ(hex(colors.background), hex(c.background));
        }
        EXPECT_EQ(hex(colors.text), hex(c.text));
        EXPECT_EQ(colors.focusMark, c.focusMark);
        EXPECT_EQ(colors.iconOpacity, 1.0);
    }
    // Only cut items change the icon: they are drawn at half opacity, while every case above stays
    // at 1.0.
    EXPECT_EQ(qv::itemColors({.cut = true}, pal).iconOpacity, 0.5);
    // The views' frame is the flat edit's border line.
    TQvEdit edit;
    // The view frame's colour comes from the same palette rule as a TQvEdit's border line.
    EXPECT_EQ(hex(qv::flatFrameColor(edit.palette())), hex(edit.borderColor()));
}

TEST(QvListView, DimmedAndSelectedPixels)
{
    ListFixture f(4, TQvCustomListView::vsReport);
    TQvCustomListView& list = *f.list;
    QPalette pal = list.palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    list.setPalette(pal);
    // Row 1 is cut, row 2 carries overlay 0, and row 3 is selected; with the selection shown, row
    // 3 can be checked both with and without focus.
    list.item(1)->setCut(true);
    list.item(2)->setOverlayIndex(0);
    list.item(3)->setSelected(true);
    list.setHideSelection(false);
    ASSERT_TRUE(f.show());

    auto cellOf = [&](int row) {
        return list.itemRect(list.item(row));
    };
    // The expected rectangles are rebuilt from the item's cell with the same geometry rule; the
    // text height of 13 does not affect the icon and label rectangles checked here.
    const auto geometry = [&](int row) {
        return TQvCustomListView::itemGeometry(TQvCustomListView::vsReport, cellOf(row),
                                               QSize(list.fontMetrics().horizontalAdvance(list.item(row)->caption()), 13), 0,
                                               Qt::AlignLeft, false);
    };
    QImage image = qvtest::render(&list, Qt::white);
    // Plain icon red; the cut one ghosted half way to the base colour.
    const QPoint plain = geometry(0).icon.center();
    EXPECT_EQ(at(image, plain.x(), plain.y()), "#ff0000");
    const QPoint ghost = geometry(1).icon.center();
    const QColor ghosted(image.pixel(ghost));
    // A 128 of 255 blend is about halfway from red to white, and each channel may differ by 1 for
    // rounding.
    const QColor expected = qv::blend(QColor(255, 0, 0), Qt::white, 128);
    EXPECT_NEAR(ghosted.red(), expected.red(), 1);
    EXPECT_NEAR(ghosted.green(), expected.green(), 1);
    EXPECT_NEAR(ghosted.blue(), expected.blue(), 1);
    // The overlay covers the icon's bottom-left quarter.
    const QRect overlaid = geometry(2).icon;
    // 2 pixels in from the bottom-left corner the blue overlay shows; 2 pixels in from the
    // top-right the red icon still does.
    EXPECT_EQ(at(image, overlaid.left() + 2, overlaid.bottom() - 2), "#0000ff");
    EXPECT_EQ(at(image, overlaid.right() - 2, overlaid.top() + 2), "#ff0000");

    // Selected in the focused view: highlight behind the caption, not behind the icon.
    const QRect label = geometry(3).label;
    // The highlight fills the label but not the icon, and 3 pixels past the label's right edge the
    // white base shows.
    EXPECT_EQ(at(image, label.right() - 1, label.top() + 1), "#000080");
    EXPECT_EQ(at(image, geometry(3).icon.center().x(), geometry(3).icon.center().y()), "#ff0000");
    EXPECT_EQ(at(image, label.right() + 3, label.top() + 1), "#ffffff");

    // Without the focus: the button face, or nothing when the view hides its selection.
    list.window()->setFocus();
    // The focus is moved to the window and cleared from the list, so the view is unfocused for the
    // next renders.
    list.clearFocus();
    ASSERT_FALSE(list.itemView()->hasFocus());
    image = qvtest::render(&list, Qt::white);
    EXPECT_EQ(at(image, label.right() - 1, label.top() + 1), "#d4d0c8");
    list.setHideSelection(true);
    image = qvtest::render(&list, Qt::white);
    // With the selection hidden and no focus, the label shows the white base.
    EXPECT_EQ(at(image, label.right() - 1, label.top() + 1), "#ffffff");
    // The frame.
    EXPECT_EQ(at(image, 0, 150), hex(qv::flatFrameColor(list.palette())));
}

TEST(QvListView, ItemsAreCompletedWhenFirstDrawnOnly)
{
    ListFixture f(0, TQvCustomListView::vsList);
    QList<int> fetched;
    f.list->setOnFetchItem([&](TQvListItem* item) {
        fetched.append(item->index());
        // Items are added with image index -1, so an index of 0 proves that the fetch hook has run
        // for that item.
        item->setImageIndex(0);
    });
    f.list->beginUpdate();
    for (int i = 0; i < 5000; ++i)
        f.list->addItem(QStringLiteral("file %1.xlsx").arg(i), -1);
    f.list->endUpdate();
    ASSERT_TRUE(f.show());
    // Fetching happens during painting, so the test waits for the first fetched item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fetched.isEmpty(); }, 5000));
    const qsizetype first = fetched.size();
    // Fewer than 1000 of the 5000 items are fetched, only those near the viewport.
    EXPECT_LT(first, 1000) << "only what the viewport shows";
    f.list->update();
    // A forced synchronous repaint of the viewport fetches nothing new, so each item is completed
    // at most once.
    f.list->itemView()->viewport()->repaint();
    EXPECT_EQ(fetched.size(), first) << "once per item";
    EXPECT_EQ(f.list->item(fetched.first())->imageIndex(), 0);
}

} // namespace
