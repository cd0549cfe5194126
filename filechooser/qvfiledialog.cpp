// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/qvfiledialog.h"

#include "filechooser/choosererror.h"
#include "filechooser/opensaveform.h"
#include "filechooser/resourcetexts.h"
#include "platform/messagebox.h"

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// The hourglass while the form is built; the form shows its own cursors once it is up.
class WaitCursor {
public:
    // The override cursor is pushed on construction and popped on destruction, so it is restored
    // even when CreateForm or PrepareForm throws.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TQvFileDialog::TQvFileDialog(QObject* owner)
    : TQvShellDialog(owner)
{
}

TQvFileDialog::~TQvFileDialog() = default;

void TQvFileDialog::setOptions(TQvOpenSaveOptions options)
{
    m_options = options;
    // m_form is set only while ExecuteForm runs; otherwise the stored value waits for the next
    // PrepareForm.
    if (m_form)
        m_form->ApplyOptions(options);
}

void TQvFileDialog::setFilter(const QString& filter)
{
    m_filter = filter;
    if (m_form)
        m_form->SetFilterText(filter);
}

void TQvFileDialog::setFormSplitterPos(int position)
{
    m_formSplitterPos = position;
    if (m_form)
        m_form->setSplitterPosition(position);
}

int TQvFileDialog::filterIndex() const
{
    // The stored index lags behind the form's until ReadBack copies it.
    return m_form ? m_form->CurrentFilterIndex() : m_filterIndex;
}

void TQvFileDialog::setFilterIndex(int index)
{
    m_filterIndex = index;
    if (m_form)
        m_form->SelectFilterIndex(index);
}

QString TQvFileDialog::fileName() const
{
    if (m_form)
        return m_form->CurrentFileName();
    return m_files.isEmpty() ? QString() : m_files.first();
}

void TQvFileDialog::setOnAddListItem(TQvShAddItemEvent hook)
{
    m_onAddListItem = std::move(hook);
    if (m_form)
        m_form->setListAddItemHook(m_onAddListItem);
}

void TQvFileDialog::setOnAddTreeItem(TQvShAddItemEvent hook)
{
    m_onAddTreeItem = std::move(hook);
    if (m_form)
        m_form->setTreeAddItemHook(m_onAddTreeItem);
}

QString TQvFileDialog::stateSection() const
{
    // A section that was set, even an empty one, comes before the name fallback.
    if (m_stateSection)
        return *m_stateSection;
    return objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
}

std::unique_ptr<OpenSaveFormInterface> TQvFileDialog::CreateForm()
{
    throw ChooserError(QStringLiteral("%1: this program has no open/save form to show").arg(objectName()));
}

// Refuses re-entry, loads the remembered state once and builds the form under the wait cursor. It
// then publishes the form, fires onInitialized, runs the form modally, reads it back, unlinks it,
// destroys it and saves the state. ReadBack runs for OK and Cancel alike, so geometry and options
// carry over either way; the result reports only whether the form closed with QDialog::Accepted.
bool TQvFileDialog::ExecuteForm()
{
    // A second Execute, for example from a hook, would overwrite m_form, so it is refused.
    if (m_form)
        throw ChooserError(QStringLiteral("%1 already executing").arg(objectName()));
    // This must come before PrepareForm so the form receives the remembered geometry, splitter
    // position, filter index and folder.
    loadStateOnce();

    std::unique_ptr<OpenSaveFormInterface> form;
    {
        WaitCursor wait;
        form = CreateForm();
        if (!form)
            throw ChooserError(QStringLiteral("%1: no form was created").arg(objectName()));
        PrepareForm(*form);
    }

    // The link goes before the form does, on every way out.
    struct Unlink {
        OpenSaveFormInterface*& link;
        ~Unlink() { link = nullptr; }
    } unlink{m_form};
    m_form = form.get();
    if (const TNotifyEvent& hook = onInitialized())
        hook(this);

    const bool ok = platform::ModalService::exec(form->window()) == QDialog::Accepted;
    // ReadBack must come before reset, because it reads the form's controls and window.
    ReadBack(*form);
    m_form = nullptr;
    form.reset();
    // Not reached if an exception propagates, so a failed use saves nothing.
    saveState();
    return ok;
}

QString TQvFileDialog::startFolder() const
{
    // Example: with no InitialDir and no file name, a last folder that still exists is returned;
    // if it has been deleted, the result is empty. Once a file has been accepted, fileName() is
    // not empty, so InitialDir is returned even when it is empty.
    if (!m_initialDir.isEmpty() || !fileName().isEmpty() || m_lastFolder.isEmpty())
        return m_initialDir;
    return QFileInfo(m_lastFolder).isDir() ? m_lastFolder : QString();
}

void TQvFileDialog::PrepareForm(OpenSaveFormInterface& form)
{
    QDialog& window = form.window();
    form.setListAddItemHook(m_onAddListItem);
    form.setTreeAddItemHook(m_onAddTreeItem);
    form.setOnFormClose(onFormClose());
    form.setOnFormShow(onFormShow());
    form.setOnTypeChanged(m_onTypeChanged);
    form.setOnFolderChanged(m_onFolderChanged);
    form.setOnSelectionChanged(m_onSelectionChanged);
    // fileName() is read before m_form is set, so it comes from m_files.
    form.setInitialDir(startFolder());
    form.setFileNameText(fileName());
    form.setDefaultExt(m_defaultExt);
    form.setPositionMode(formPosition());
    // Only poDesigned moves the window here; the other modes are applied by the form when it is
    // shown.
    if (formPosition() == poDesigned)
        window.move(formLeft(), formTop());
    form.ApplyOptions(m_options);
    QSize size = window.size();
    // A width or height of 0 or less keeps the window's current size on that axis.
    if (formWidth() > 0)
        size.setWidth(formWidth());
    if (formHeight() > 0)
        size.setHeight(formHeight());
    window.resize(size);
    filechooser::setWindowStateOf(window, formWindowState());
    // The text must come first, because the index chooses among the entries that the text creates.
    form.SetFilterText(m_filter);
    form.SelectFilterIndex(m_filterIndex);
    form.setSplitterPosition(m_formSplitterPos);
    form.applyStyling(styling());
    form.setLookInCaption(filechooser::resText(filechooser::ResText::LookIn));
    form.setFilesOfTypeCaption(filechooser::resText(filechooser::ResText::FilesOfType));
    form.setHelpContext(m_helpContext);
    form.setHelpHook(m_onHelp);
}

void TQvFileDialog::ReadBack(OpenSaveFormInterface& form)
{
    const QDialog& window = form.window();
    m_options = form.options();
    m_files = form.acceptedNames();
    // Uses the restored geometry, so a form closed while maximised remembers the size it restores
    // to.
    const QRect normal = filechooser::normalFormRect(window);
    setFormLeft(normal.left());
    setFormTop(normal.top());
    setFormWidth(normal.width());
    setFormHeight(normal.height());
    // A chooser that opened minimised next time would block the program out of sight.
    const TWindowState state = filechooser::windowStateOf(window);
    setFormWindowState(state == wsMinimized ? wsNormal : state);
    setFormPosition(form.positionMode());
    m_filterIndex = form.CurrentFilterIndex();
    m_formSplitterPos = form.splitterPosition();
    // A folder without a file-system path keeps the previous last folder.
    if (const QString folder = form.currentFolderPath(); !folder.isEmpty())
        m_lastFolder = folder;
}

void TQvFileDialog::loadStateOnce()
{
    // An existing store means loading has already happened; later uses keep the values held in
    // memory.
    if (m_stateStore)
        return;
    m_stateStore = std::make_unique<ChooserStateStore>(stateSection());
    // What the store lacks keeps the value the component has now.
    ChooserState state = rememberedState();
    m_stateStore->load(state);
    setFormLeft(state.formLeft);
    setFormTop(state.formTop);
    setFormWidth(state.formWidth);
    setFormHeight(state.formHeight);
    setFormWindowState(state.formWindowState);
    m_formSplitterPos = state.formSplitterPos;
    m_filterIndex = state.filterIndex;
    // osoShowTree is the only option bit restored; the other bits keep the component's current
    // values.
    m_options = m_options.setTo(osoShowTree, state.showTree);
    m_lastFolder = state.lastFolder;
}

void TQvFileDialog::saveState()
{
    // Without a loaded store there is no section to write to.
    if (!m_stateStore)
        return;
    m_stateStore->save(rememberedState());
}

ChooserState TQvFileDialog::rememberedState() const
{
    ChooserState state;
    state.formLeft = formLeft();
    state.formTop = formTop();
    state.formWidth = formWidth();
    state.formHeight = formHeight();
    state.formWindowState = formWindowState();
    state.formSplitterPos = m_formSplitterPos;
    state.filterIndex = m_filterIndex;
    state.showTree = m_options.has(osoShowTree);
    state.lastFolder = m_lastFolder;
    return state;
}
