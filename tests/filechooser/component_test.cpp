// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/choosererror.h"
#include "filechooser/qvopendialog.h"
#include "filechooser/resourcetexts.h"
#include "platform/iniprofile.h"

#include "tests/filechooser/fakeopensaveform.h"
#include "tests/filechooser/modalscript.h"
#include "tests/filechooser/testopendialog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a temporary sys.ini and English texts. m_modal stands in for showing the form:
// tests set its script, which receives the fake form while it is shown, and read shown, the number
// of forms shown.
class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid temporary folder, m_ini would name no usable place.
        ASSERT_TRUE(m_dir.isValid());
        m_ini = m_dir.filePath("sys.ini");
        platform::setSysIniPathForTesting(m_ini.toStdString());
        // English texts whatever the machine's locale: the once-per-process install is spent
        // here, then undone.
        filechooser::ensureTranslation();
        // Installing and then removing at once uses up the one install per process, so later tests
        // get the untranslated English sources.
        filechooser::removeTranslation();
    }
    void TearDown() override { platform::setSysIniPathForTesting({}); }

    QTemporaryDir m_dir;
    QString m_ini;
    ModalScript m_modal;
};

TEST_F(ComponentTest, DefaultsOfTheOpenDialog)
{
    TQvOpenDialog d;
    // The default option mask is compared as a single number. The next test sees the same number
    // in the form's ApplyOptions line.
    EXPECT_EQ(d.options().mask(), 3833872u);
    EXPECT_EQ(d.title(), "");
    EXPECT_EQ(d.filter(), "");
    EXPECT_EQ(d.filterIndex(), 1);
    EXPECT_EQ(d.formPosition(), poScreenCenter);
    EXPECT_EQ(d.formLeft(), -1);
    EXPECT_EQ(d.formTop(), -1);
    EXPECT_EQ(d.formWidth(), -1);
    EXPECT_EQ(d.formHeight(), -1);
    EXPECT_EQ(d.formWindowState(), wsNormal);
    EXPECT_EQ(d.formSplitterPos(), -1);
    EXPECT_EQ(d.helpContext(), 0);
    EXPECT_TRUE(d.historyList().isEmpty());
    EXPECT_EQ(d.initialDir(), "");
    EXPECT_EQ(d.defaultExt(), "");
    EXPECT_TRUE(d.files().isEmpty());
    EXPECT_EQ(d.fileName(), "");
    EXPECT_FALSE(d.isExecuting());
    const TQvShellDialogStyling& s = d.styling();
    EXPECT_EQ(s.FrameColor, TQvColorRef(qv::clBtnShadow));
    EXPECT_EQ(s.FrameStyle, TQvShellDialogStyling::fsFlat);
    EXPECT_FALSE(s.FrameVisible);
    EXPECT_EQ(s.FramingPreference, TQvShellDialogStyling::fpXPThemes);
    EXPECT_EQ(s.ButtonColor, TQvColorRef(qv::clBtnFace));
    EXPECT_FALSE(s.ShowButtonGlyphs);
    EXPECT_FALSE(s.HotTrack);
    EXPECT_EQ(s.HighlightColor, TQvColorRef(qv::clHighlight));
    // 1350640 as a colour reference: red in the low byte.
    EXPECT_EQ(s.HotTrackColor, TQvColorRef(QColor(1350640 & 0xFF, (1350640 >> 8) & 0xFF, 1350640 >> 16)));
    EXPECT_EQ(s.HotTrackColorType, TQvCustomButton::htctActual);
    EXPECT_EQ(s.ToolBtnGradientColorStyle, TQvToolButton::gcsSystem);
    EXPECT_EQ(s.ToolBtnSelectionColorStart, TQvColorRef(qv::clBtnFace));
    EXPECT_EQ(s.ToolBtnSelectionColorStop, TQvColorRef(qv::clBtnShadow));
    EXPECT_EQ(s.ToolBtnSelectionFrameColor, TQvColorRef(qv::cl3DDkShadow));
    EXPECT_EQ(s.ToolBtnVisualStyle, TQvToolButton::vsWinXP);

    // Appending to the local list after the call shows the dialog kept its own copy.
    QStringList history{"a", "b"};
    d.setHistoryList(history);
    history << "c";
    EXPECT_EQ(d.historyList(), (QStringList{"a", "b"})) << "assigning copies the lines";
}

TEST_F(ComponentTest, PreparesTheFormInOrderAndShowsItOnce)
{
    TestOpenDialog d;
    d.setDefaultExt("xls");
    d.setFilter("Excel文件|*.xls;*.xlsx");
    // An empty handler is enough to change the log line from "onFormShow none" to "onFormShow
    // set".
    d.setOnFormShow([](QObject*) {});
    QStringList logAtInit;
    QString titleAtInit;
    // The handler fires after every preparation step and before the form is shown. Copying the
    // form's log here captures the complete preparation order.
    d.setOnInitialized([&](QObject* sender) {
        EXPECT_EQ(sender, &d);
        logAtInit = d.lastForm->log;
        titleAtInit = d.lastForm->windowTitle();
        EXPECT_EQ(m_modal.shown, 0) << "fired before the form is shown";
    });
    // With no script, nothing marks the form accepted, so Execute returns false.
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(m_modal.shown, 1);
    // The list fixes the order: hooks first, then folder, name, extension, position, options,
    // filter and its index, splitter, styling, texts, help and the Open button.
    EXPECT_EQ(logAtInit, (QStringList{
                             "listAddItemHook none",
                             "treeAddItemHook none",
                             "onFormClose none",
                             "onFormShow set",
                             "onTypeChanged none",
                             "onFolderChanged none",
                             "onSelectionChanged none",
                             "initialDir ",
                             "fileName ",
                             "defaultExt xls",
                             "position 4",
                             "ApplyOptions 3833872",
                             "SetFilterText Excel文件|*.xls;*.xlsx",
                             "SelectFilterIndex 1",
                             "splitter -1",
                             "styling",
                             "lookIn Look &in:",
                             "filesOfType Files of &type:",
                             "helpContext 0",
                             "helpHook none",
                             "openButton &Open",
                         }));
    // "Open" is the untranslated default title, used while no title is set.
    EXPECT_EQ(titleAtInit, "Open");

    d.setTitle("选择工资表");
    // Replacing the handler lets the same dialog be reused to check that a set title reaches the
    // form.
    d.setOnInitialized([&](QObject*) { titleAtInit = d.lastForm->windowTitle(); });
    d.Execute();
    EXPECT_EQ(titleAtInit, "选择工资表");
    // Two runs create two forms, so no form outlives its Execute.
    EXPECT_EQ(d.created, 2) << "a fresh form for every use";
}

TEST_F(ComponentTest, FileTypesFromTheFilter)
{
    // The filter is split on '|' into name and mask pairs. A name without a mask gets an empty
    // mask, a trailing '|' adds nothing, and spaces are kept as written. For example, "A|*.a|B"
    // with index 2 selects B, whose mask is empty.
    const struct {
        QString filter;
        int filterIndex;
        QStringList entries;
        int selectedAtShow;    // 1-based, 0: none
        QString listFilter;    // the list's filter when the form is shown
    } cases[] = {
        {"", 1, {}, 0, ""},
        {"Excel文件|*.xls;*.xlsx", 1, {"Excel文件 => *.xls;*.xlsx"}, 1, "*.xls;*.xlsx"},
        {"A|*.a|B", 2, {"A => *.a", "B => "}, 2, ""},
        {"A|*.a|B|", 2, {"A => *.a", "B => "}, 2, ""},
        {"|*.a|B|*.b", 1, {" => *.a", "B => *.b"}, 1, "*.a"},
        {" A | *.a ", 1, {" A  =>  *.a "}, 1, " *.a "},
        // Out of range: the first type is shown, its mask is not applied.
        {"A|*.a|B|*.b", 0, {"A => *.a", "B => *.b"}, 1, "A|*.a|B|*.b"},
        {"A|*.a|B|*.b", 3, {"A => *.a", "B => *.b"}, 1, "A|*.a|B|*.b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        TestOpenDialog d;
        d.setStateSection({});
        d.setFilter(c.filter);
        d.setFilterIndex(c.filterIndex);
        // Starting at -1 makes a script that never ran show up as a failure.
        int typeEvents = -1;
        m_modal.script = [&](FakeOpenSaveForm& f) {
            EXPECT_EQ(f.typeEntries(), c.entries);
            EXPECT_EQ(f.CurrentFilterIndex(), c.selectedAtShow);
            EXPECT_EQ(f.listFilter, c.listFilter);
            typeEvents = f.typeChanges;
        };
        d.Execute();
        EXPECT_EQ(typeEvents, 0) << "preparing fires no type event";
        // The index is read back from the form, so the out-of-range values 0 and 3 come back as 1.
        EXPECT_EQ(d.filterIndex(), c.selectedAtShow) << "read back";
    }
}

TEST_F(ComponentTest, OkAndCancel)
{
    TestOpenDialog d;
    const QStringList chosen{"/data/pay/一月.xls", "/data/pay/二月.xlsx"};
    m_modal.script = [&](FakeOpenSaveForm& f) {
        // Setting the accepted list and the Accepted result is what makes Execute return true and
        // fill files().
        f.accepted = chosen;
        f.setResult(QDialog::Accepted);
    };
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.files(), chosen);
    EXPECT_EQ(d.fileName(), chosen.first());

    // The next use starts from the chosen file; Cancel with nothing accepted forgets it.
    QString editAtShow;
    // This script accepts nothing, so the run counts as Cancel.
    m_modal.script = [&](FakeOpenSaveForm& f) { editAtShow = f.editText; };
    EXPECT_FALSE(d.Execute());
    // The edit starts with the previous fileName. Cancelling then empties both files() and
    // fileName().
    EXPECT_EQ(editAtShow, chosen.first());
    EXPECT_TRUE(d.files().isEmpty());
    EXPECT_EQ(d.fileName(), "");
}

TEST_F(ComponentTest, ReadsAndSettersReachTheLiveForm)
{
    TestOpenDialog d;
    d.setFilter("A|*.a|B|*.b");
    m_modal.script = [&](FakeOpenSaveForm& f) {
        // Typed text alone does not count as a file name. While the form runs, fileName() reads
        // the form's first accepted entry.
        f.editText = "typed";
        EXPECT_EQ(d.fileName(), "") << "while the form runs: the first accepted name";
        f.accepted = {"/x/first.a"};
        EXPECT_EQ(d.fileName(), "/x/first.a");
        f.chooseType(2);
        EXPECT_EQ(d.filterIndex(), 2);

        d.setOptions(kDefaultOpenOptions.with(osoFileMustExist));
        EXPECT_TRUE(f.opts.has(osoFileMustExist));
        d.setFilter("C|*.c");
        // Setting a filter on the live form appends its one type to the two already there, giving
        // three. Index 3 then selects C and applies *.c.
        EXPECT_EQ(f.typeEntries().size(), 3) << "the box is not emptied first";
        d.setFilterIndex(3);
        EXPECT_EQ(f.listFilter, "*.c");
        // Two type changes are counted: one from chooseType(2) and one from setFilterIndex(3).
        EXPECT_EQ(f.typeChanges, 2);
        d.setFormSplitterPos(321);
        EXPECT_EQ(f.splitter, 321);
        d.setOnAddListItem([](QObject*, platform::ShellFolder*, const platform::ItemIdList*, const platform::ItemIdList*, std::uint32_t, bool&) {});
        d.setOnAddTreeItem([](QObject*, platform::ShellFolder*, const platform::ItemIdList*, const platform::ItemIdList*, std::uint32_t, bool&) {});
        EXPECT_TRUE(f.listAddItem);
        EXPECT_TRUE(f.treeAddItem);
        // Stored only.
        d.setDefaultExt("c");
        EXPECT_EQ(f.defaultExt, "");
        f.setResult(QDialog::Accepted);
    };
    EXPECT_TRUE(d.Execute());
    // After Execute, these values are read back from the form as it was closed.
    EXPECT_EQ(d.filterIndex(), 3);
    EXPECT_EQ(d.formSplitterPos(), 321);
    EXPECT_TRUE(d.options().has(osoFileMustExist));
    EXPECT_EQ(d.fileName(), "/x/first.a");
}

TEST_F(ComponentTest, GeometryAndStateRememberedBetweenUses)
{
    TestOpenDialog d;
    d.setFilter("A|*.a|B|*.b");
    m_modal.script = [&](FakeOpenSaveForm& f) {
        // The first use changes size, position, splitter, options and type. The run takes all of
        // these back when it ends.
        f.resize(700, 520);
        f.move(40, 30);
        f.splitter = 250;
        f.opts = f.opts.with(osoShowTree).with(osoReadOnly);
        f.chooseType(2);
    };
    d.Execute();
    EXPECT_EQ(d.formWidth(), 700);
    EXPECT_EQ(d.formHeight(), 520);
    EXPECT_EQ(d.formLeft(), 40);
    EXPECT_EQ(d.formTop(), 30);
    EXPECT_EQ(d.formSplitterPos(), 250);
    EXPECT_EQ(d.filterIndex(), 2);
    EXPECT_TRUE(d.options().has(osoShowTree));
    EXPECT_TRUE(d.options().has(osoReadOnly));

    QSize sizeAtShow;
    QPoint posAtShow;
    m_modal.script = [&](FakeOpenSaveForm& f) {
        sizeAtShow = f.size();
        posAtShow = f.pos();
        EXPECT_EQ(f.splitter, 250);
        EXPECT_EQ(f.CurrentFilterIndex(), 2);
        EXPECT_EQ(f.listFilter, "*.b");
        EXPECT_TRUE(f.opts.has(osoShowTree));
        f.setWindowState(Qt::WindowMinimized);
    };
    d.Execute();
    EXPECT_EQ(sizeAtShow, QSize(700, 520));
    // Under the default position, the stored left and top are not applied, so the form does not
    // open at (40, 30).
    EXPECT_NE(posAtShow, QPoint(40, 30)) << "left and top act only with poDesigned";
    // A minimised form is stored as wsNormal, so the next use opens in sight.
    EXPECT_EQ(d.formWindowState(), wsNormal) << "a minimised chooser would open out of sight";

    d.setFormPosition(poDesigned);
    d.setFormLeft(40);
    d.setFormTop(30);
    m_modal.script = [&](FakeOpenSaveForm& f) { posAtShow = f.pos(); };
    d.Execute();
    // With poDesigned, the stored left and top are applied as given.
    EXPECT_EQ(posAtShow, QPoint(40, 30));
    EXPECT_EQ(d.formPosition(), poDesigned);

    d.setFormWindowState(wsMaximized);
    TWindowState stateAtShow = wsNormal;
    m_modal.script = [&](FakeOpenSaveForm& f) { stateAtShow = filechooser::windowStateOf(f); };
    d.Execute();
    EXPECT_EQ(stateAtShow, wsMaximized);
    EXPECT_EQ(d.formWindowState(), wsMaximized);
    // While maximised, the stored width and height stay at the restored 700 by 520.
    EXPECT_EQ(QSize(d.formWidth(), d.formHeight()), QSize(700, 520)) << "the restored size, not the maximised one";
}

TEST_F(ComponentTest, RunFlagAndErrors)
{
    TestOpenDialog d;
    d.setObjectName("qvpndlgOpenExcel");
    std::string nested;
    // The script calls Execute again while the outer call is showing the form. The nested call
    // throws instead of opening a second form.
    m_modal.script = [&](FakeOpenSaveForm&) {
        try {
            d.Execute();
        } catch (const ChooserError& e) {
            nested = e.what();
        }
    };
    d.Execute();
    EXPECT_EQ(nested, "TQvOpenDialog already executing");
    // The run flag is cleared once the outer call returns.
    EXPECT_FALSE(d.isExecuting());

    // An error from a hook leaves Execute after the clean-up; the next use runs normally.
    d.setOnInitialized([](QObject*) { throw ChooserError("hook failed"); });
    // The exception from the hook passes out of Execute. The run flag and the override cursor are
    // cleared on the way out.
    EXPECT_THROW(d.Execute(), ChooserError);
    EXPECT_FALSE(d.isExecuting());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    d.setOnInitialized({});
    m_modal.script = [](FakeOpenSaveForm& f) { f.setResult(QDialog::Accepted); };
    // The next use runs normally and accepts.
    EXPECT_TRUE(d.Execute());

    // Without a form to create, Execute says so and leaves nothing behind.
    TQvOpenDialog plain;
    plain.setObjectName("qvpndlgOpenExcel");
    try {
        plain.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ChooserError& e) {
        EXPECT_EQ(std::string(e.what()), "qvpndlgOpenExcel: this program has no open/save form to show");
    }
    EXPECT_FALSE(plain.isExecuting());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ComponentTest, HooksAreHandedToTheForm)
{
    TestOpenDialog d;
    QStringList fired;
    d.setOnFormShow([&](QObject*) { fired << "show"; });
    d.setOnFormClose([&](QObject*) { fired << "close"; });
    d.setOnTypeChanged([&](QObject*) { fired << "type"; });
    d.setOnFolderChanged([&](QObject*) { fired << "folder"; });
    d.setOnSelectionChanged([&](QObject*) { fired << "selection"; });
    // The help hook reports handled by returning true and turns off the default help through
    // callHelp.
    d.setOnHelp([&](int command, std::intptr_t data, bool& callHelp) {
        fired << QString("help %1 %2").arg(command).arg(data);
        callHelp = false;
        return true;
    });
    d.setHelpContext(28529);
    d.setFilter("A|*.a|B|*.b");
    m_modal.script = [&](FakeOpenSaveForm& f) {
        EXPECT_EQ(f.helpContext, 28529);
        // The fake form calls each hook directly. chooseType(2) fires the type hook, because the
        // filter has a second type.
        f.onFormShow(&f);
        f.onFolderChanged(&f);
        f.onSelectionChanged(&f);
        f.chooseType(2);
        bool callHelp = true;
        EXPECT_TRUE(f.helpHook(1, 7, callHelp));
        EXPECT_FALSE(callHelp);
        f.onFormClose(&f);
    };
    d.Execute();
    // The hooks fire in the order the script triggered them, with the help arguments passed
    // through unchanged.
    EXPECT_EQ(fired, (QStringList{"show", "folder", "selection", "type", "help 1 7", "close"}));
}

TEST_F(ComponentTest, StateKeptInSysIniAcrossRestarts)
{
    QTemporaryDir last;
    ASSERT_TRUE(last.isValid());
    // An existing section in sys.ini checks that saving the dialog's state does not drop the other
    // sections.
    QFile other(m_ini);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[option]\r\nStartTitleRow=2\r\n");
    other.close();

    {
        TestOpenDialog first;
        first.setObjectName("qvpndlgOpenExcel");
        first.setFilter("A|*.a|B|*.b");
        m_modal.script = [&](FakeOpenSaveForm& f) {
            f.resize(640, 480);
            f.splitter = 230;
            f.opts = f.opts.with(osoShowTree);
            f.chooseType(2);
            f.folder = last.path();
        };
        first.Execute(); // cancelled: nothing accepted, the state is kept all the same
    }
    // The state lands in a section named after the object, one key per remembered value.
    const platform::IniProfile ini(m_ini.toStdString());
    EXPECT_EQ(ini.readString("option", "StartTitleRow", ""), "2") << "other sections are kept";
    EXPECT_EQ(ini.readString("qvpndlgOpenExcel", "FormWidth", ""), "640");
    EXPECT_EQ(ini.readString("qvpndlgOpenExcel", "FormHeight", ""), "480");
    EXPECT_EQ(ini.readString("qvpndlgOpenExcel", "FormSplitterPos", ""), "230");
    EXPECT_EQ(ini.readString("qvpndlgOpenExcel", "FilterIndex", ""), "2");
    EXPECT_EQ(ini.readString("qvpndlgOpenExcel", "ShowTree", ""), "1");
    EXPECT_EQ(QString::fromStdString(ini.readString("qvpndlgOpenExcel", "LastFolder", "")), last.path());

    // After a restart: a new component opens as the clerk left it.
    TestOpenDialog second;
    second.setObjectName("qvpndlgOpenExcel");
    second.setFilter("A|*.a|B|*.b");
    // A new component with the same name opens with the stored size, splitter, type, tree option
    // and last folder.
    m_modal.script = [&](FakeOpenSaveForm& f) {
        EXPECT_EQ(f.size(), QSize(640, 480));
        EXPECT_EQ(f.splitter, 230);
        EXPECT_EQ(f.CurrentFilterIndex(), 2);
        EXPECT_TRUE(f.opts.has(osoShowTree));
        EXPECT_EQ(f.initialDir, last.path());
    };
    second.Execute();
    // The count runs across components, since m_modal lives in the fixture.
    EXPECT_EQ(m_modal.shown, 2);

    // A program-set initial folder wins; a folder that is gone is not offered.
    TestOpenDialog third;
    third.setObjectName("qvpndlgOpenExcel");
    // An initial folder set by the program is passed on in place of the stored LastFolder.
    third.setInitialDir("/tmp");
    QString initial;
    m_modal.script = [&](FakeOpenSaveForm& f) { initial = f.initialDir; };
    third.Execute();
    EXPECT_EQ(initial, "/tmp");
    const QString gone = last.path();
    // Removing the folder leaves LastFolder naming a place that is gone. fourth reuses the script
    // set for third, so initial is overwritten with what fourth's form got.
    last.remove();
    TestOpenDialog fourth;
    fourth.setObjectName("qvpndlgOpenExcel");
    fourth.Execute();
    EXPECT_EQ(initial, "");
    // A non-empty path makes the empty initial above a meaningful result.
    EXPECT_NE(gone, "");

    // Hand-edited values that are no numbers are skipped; a section of its own per component.
    QFile edit(m_ini);
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write("[qvpndlgOpenExcel]\r\nFormWidth=wide\r\nFormHeight=500\r\nFormWindowState=1\r\n");
    edit.close();
    TestOpenDialog fifth;
    fifth.setObjectName("qvpndlgOpenExcel");
    QSize size;
    TWindowState state = wsMaximized;
    m_modal.script = [&](FakeOpenSaveForm& f) {
        size = f.size();
        state = filechooser::windowStateOf(f);
    };
    fifth.Execute();
    // The width that is not a number is skipped, giving 552 instead of a value from the file. The
    // height of 500 is taken.
    EXPECT_EQ(size, QSize(552, 500));
    // The variable starts at wsMaximized, so reading wsNormal shows the form really reported its
    // state.
    EXPECT_EQ(state, wsNormal);
    TestOpenDialog unnamed;
    // Without an object name, the section is the class name.
    EXPECT_EQ(unnamed.stateSection(), "TQvOpenDialog");
}

TEST_F(ComponentTest, ChineseTextsWithAChineseLocale)
{
    ASSERT_TRUE(filechooser::installTranslation(QLocale(QLocale::Chinese, QLocale::China)));
    // The destructor removes the translation even when a failed ASSERT leaves the test early.
    struct Remove {
        ~Remove() { filechooser::removeTranslation(); }
    } remove;
    TestOpenDialog d;
    QString title;
    m_modal.script = [&](FakeOpenSaveForm& f) { title = f.windowTitle(); };
    d.Execute();
    EXPECT_EQ(title, "打开");
    EXPECT_EQ(filechooser::resText(filechooser::ResText::OpenButton), "打开(&O)");
    EXPECT_EQ(filechooser::resText(filechooser::ResText::LookIn), "查找范围(&I):");
    EXPECT_EQ(filechooser::resText(filechooser::ResText::MsgNotFound).arg("/x/a.xls"),
              "/x/a.xls\n找不到文件。\n请确认文件名是否正确。");
    // Every text has its translation, with the same mnemonic and the same placeholder.
    for (int i = int(filechooser::ResText::Open); i <= int(filechooser::ResText::MsgTooLong); ++i) {
        const auto id = filechooser::ResText(i);
        const QString source = filechooser::resSource(id);
        const QString text = filechooser::resText(id);
        if (id != filechooser::ResText::FontName) {
            EXPECT_NE(text, source) << source.toStdString();
        }
        EXPECT_EQ(text.contains("%1"), source.contains("%1")) << source.toStdString();
        // A source mnemonic such as "&Open" must appear in the translation as "(&O)", the
        // uppercase letter in brackets, as "打开(&O)" shows.
        const qsizetype amp = source.indexOf('&');
        if (amp >= 0) {
            EXPECT_TRUE(text.contains(QString("(&%1)").arg(source.at(amp + 1).toUpper()))) << text.toStdString();
        }
    }

    // Installing English returns false, and texts then come out as the English sources.
    EXPECT_FALSE(filechooser::installTranslation(QLocale(QLocale::English)));
    EXPECT_EQ(filechooser::resText(filechooser::ResText::Open), "Open");
}

} // namespace
