// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/resourcetexts.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace filechooser {

namespace {

// This must equal the context written in each QT_TRANSLATE_NOOP below, because resText looks the
// English source up under this name; if they differ, every text stays untranslated.
constexpr const char* kContext = "TQvShellOpenSaveForm";

// Pairs an id with its English source; the order of kTexts does not matter because lookup goes by
// id.
struct Entry {
    ResText id;
    const char* source;
};

// Marked for lupdate, which collects them into translations/filechooser_zh_CN.ts.
constexpr Entry kTexts[] = {
    {ResText::Open, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Open")},
    {ResText::OpenButton, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&Open")},
    {ResText::LookIn, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Look &in:")},
    {ResText::FilesOfType, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Files of &type:")},
    {ResText::FileName, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "File &name:")},
    {ResText::Cancel, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Cancel")},
    {ResText::Help, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&Help")},
    {ResText::OpenReadOnly, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Open as &read-only")},
    {ResText::FontName, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "MS Sans Serif")},
    {ResText::MenuView, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&View")},
    {ResText::MenuLargeIcons, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Lar&ge Icons")},
    {ResText::MenuSmallIcons, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "S&mall Icons")},
    {ResText::MenuList, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&List")},
    {ResText::MenuDetails, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&Details")},
    {ResText::MenuPaste, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&Paste")},
    {ResText::MenuNew, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Ne&w")},
    {ResText::MenuFolder, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "&Folder")},
    {ResText::MenuProperties, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "P&roperties")},
    {ResText::HintView, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Contains commands for customizing this window.")},
    {ResText::HintLargeIcons, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Displays items by using large icons.")},
    {ResText::HintSmallIcons, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Displays items by using small icons.")},
    {ResText::HintList, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Displays items in a list.")},
    {ResText::HintDetails, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Displays information about each item in the window.")},
    {ResText::HintPaste, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Inserts the items you have copied or cut into the selected location.")},
    {ResText::HintNew, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Contains commands for creating new items.")},
    {ResText::HintFolder, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Creates a new, empty folder.")},
    {ResText::HintProperties, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Displays the properties of the selected items.")},
    {ResText::HintShowDesktop, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Show Desktop")},
    {ResText::HintUpOneLevel, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Up One Level")},
    {ResText::HintCreateNewFolder, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Create New Folder")},
    {ResText::HintShowTree, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Show Tree (F12)")},
    {ResText::ShortHintList, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "List")},
    {ResText::ShortHintDetails, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "Details")},
    {ResText::MsgInvalidName, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "%1\nThe above file name is invalid.")},
    {ResText::MsgSeveralFiles, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "More than one file has the name '%1'.\n\nChoose one from the list of files.")},
    {ResText::MsgReadOnly, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "%1\nThis file exists with Read Only attributes.\nPlease use a different file name.")},
    {ResText::MsgReplace, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "%1 already exists.\nDo you want to replace it?")},
    {ResText::MsgNotFound, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "%1\nFile not found.\nPlease verify the correct file name was given.")},
    {ResText::MsgCreate, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "%1\nThis file does not exist.\n\nCreate the file?")},
    {ResText::MsgTooLong, QT_TRANSLATE_NOOP("TQvShellOpenSaveForm", "%1\nThe file name is too long.\nPlease use a shorter name or path.")},
};

// Searches kTexts one entry at a time; an id with no entry gives an empty source to both resText
// and resSource.
const char* sourceOf(ResText id)
{
    for (const Entry& e : kTexts)
        if (e.id == id)
            return e.source;
    return "";
}

// Holds the installed translator in a function-local static, and null means none is installed. Qt
// keeps only a pointer to an installed translator, so this owner must outlive its installation.
std::unique_ptr<QTranslator>& translator()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace

QString resText(ResText id)
{
    // translate returns the source text itself when the installed translations hold nothing for
    // it, so without the Chinese file the English shows.
    return QCoreApplication::translate(kContext, sourceOf(id));
}

QString resSource(ResText id)
{
    return QString::fromUtf8(sourceOf(id));
}

bool installTranslation(const QLocale& locale)
{
    // Any non-Chinese locale drops an installed translation, so switching from Chinese to another
    // language brings back the English texts.
    if (locale.language() != QLocale::Chinese) {
        removeTranslation();
        return false;
    }
    // When a translator is already installed, the answer is true without loading the file again or
    // installing a second copy.
    if (translator())
        return true;
    auto t = std::make_unique<QTranslator>();
    // When the load fails, the temporary translator is destroyed and nothing is installed, so the
    // answer is false and translator() stays null.
    if (!t->load(QStringLiteral(":/translations/filechooser_zh_CN.qm")))
        return false;
    // The translator is installed before it is stored; the unique_ptr then owns it while the
    // application holds its pointer.
    QCoreApplication::installTranslator(t.get());
    translator() = std::move(t);
    return true;
}

void removeTranslation()
{
    if (translator()) {
        // The translator is removed from the application before reset destroys it, so the
        // application is never left pointing at a deleted translator.
        QCoreApplication::removeTranslator(translator().get());
        translator().reset();
    }
}

void ensureTranslation()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before the locale is checked, so a non-Chinese locale or a failed load is
    // never retried by later calls.
    done = true;
    // Only ever adds: a translation installed on purpose before the first chooser stays.
    if (!translator() && QLocale().language() == QLocale::Chinese)
        installTranslation(QLocale());
}

} // namespace filechooser
