// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/application.h"

#include "platform/errorreport.h"

#include <QFont>
#include <QIcon>

namespace platform {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("qelvo"));
    // No display name: on X11 Qt appends it to every window title it hands the window system
    // ("表头选项 — …"), and each window's caption is already the whole of what it should show.
    setDesktopFileName(QStringLiteral("qelvo"));
    setApplicationVersion(QStringLiteral("1.1"));
    setWindowIcon(QIcon(QStringLiteral(":/qelvo/qelvo.png")));
    installFontSubstitutions();
    // Message boxes and dialogs without a font of their own use the forms' face, which holds
    // the Chinese characters, rather than whatever face the desktop would fall back to.
    QFont base = font();
    base.setFamily(QStringLiteral("MS Sans Serif"));
    setFont(base);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ErrorReport::show(e);
    } catch (...) {
        ErrorReport::show(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::installFontSubstitutions()
{
    // The forms name Windows fonts. Each maps to an installed face that holds both the Latin and
    // the Chinese characters of the captions, so that no character falls back to a box.
    const QStringList kai = {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW"),
                             QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("华文楷体"), kai);
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("DejaVu Sans")});
}

} // namespace platform
