// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/entrytext.h"

#include <QFile>

#include <climits>

namespace filechooser {

// A high surrogate must be followed by a low one, and the pair is skipped as one character. So "a"
// followed by a lone high surrogate is refused, and so is a low surrogate that stands first.
bool IsFaithfulText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0 || c == QChar::ReplacementCharacter)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

bool IsValidEntry(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'<' || c == u'>' || c == u'|')
            return false;
        // The test starts at i >= 1, so "//x" is accepted (the doubled slash is at the start)
        // while "a//b" is refused.
        if (c == u'/' && i >= 1 && i + 1 < text.size() && text.at(i + 1) == u'/')
            return false;
    }
    return IsFaithfulText(text);
}

// Example: `"a b" c "d"` gives "a b", "c" and "d". The unquoted "c " runs up to the next quote and
// loses its trailing blank. An unclosed quote keeps the rest of the text as a name, and empty
// quotes "" add nothing.
QStringList SplitNameList(const QString& text)
{
    enum class State { Between, Unquoted, Quoted };
    QStringList names;
    QString current;
    auto endName = [&] {
        qsizetype n = current.size();
        while (n > 0 && current.at(n - 1).unicode() <= 32)
            --n;
        current.truncate(n);
        if (!current.isEmpty())
            names << current;
        current.clear();
    };

    State state = State::Between;
    for (const QChar c : text) {
        switch (state) {
        case State::Between:
            if (c == u' ' || c == u'\t')
                break;
            if (c == u'"') {
                state = State::Quoted;
            } else {
                current += c;
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (c == u'"') {
                endName();
                state = State::Quoted;
            } else {
                current += c;
            }
            break;
        case State::Quoted:
            if (c == u'"') {
                endName();
                state = State::Between;
            } else {
                current += c;
            }
            break;
        }
    }
    endName();
    return names;
}

NameKind KindOfName(const QString& name)
{
    if (name.isEmpty())
        return NameKind::Empty;
    if (name.startsWith(u'/'))
        return NameKind::Absolute;
    // "~user" does not start with "~/", so it is Relative and resolves as a name inside the base
    // folder.
    if (name == u"~" || name.startsWith(u"~/"))
        return NameKind::Home;
    return NameKind::Relative;
}

namespace {

bool onlyDots(const QString& component)
{
    for (const QChar c : component)
        if (c != u'.')
            return false;
    // The empty component is not all dots; walk() handles it before this test is reached.
    return !component.isEmpty();
}

// Drops the last component; "/" and an empty text stay as they are.
void removeLast(QString& path)
{
    if (path.isEmpty() || path == u"/")
        return;
    // A slash at index 0 means one component is left, so "/a" becomes "/". A text with no slash
    // stays unchanged.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash == 0)
        path = QStringLiteral("/");
    else if (slash > 0)
        path.truncate(slash);
}

// Example: base "/home/u/docs" and name "../pics/x". Here ".." removes "docs", then "pics" and "x"
// are appended, giving "/home/u/pics/x"; "..." would have removed two components. When skipEmpty
// is false, "a//b" stops after "a".
QString walk(QString result, const QString& rest, bool skipEmpty)
{
    if (rest.isEmpty())
        return result;
    for (const QString& component : rest.split(u'/')) {
        if (component.isEmpty()) {
            if (skipEmpty)
                continue;
            break;
        }
        if (onlyDots(component)) {
            for (qsizetype k = 1; k < component.size(); ++k)
                removeLast(result);
        } else {
            // A result of "/" already ends in a slash, so no second one is added.
            if (!result.isEmpty() && !result.endsWith(u'/'))
                result += u'/';
            result += component;
        }
    }
    return result;
}

QString withoutTrailingSlash(QString path)
{
    // A single "/" is kept, so the root never becomes an empty text.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

QString ResolveName(const QString& base, const QString& name, const QString& home)
{
    switch (KindOfName(name)) {
    case NameKind::Empty:
        return {};
    case NameKind::Absolute:
        return walk(QStringLiteral("/"), name.mid(1), true);
    case NameKind::Home: {
        // A home folder that is not absolute falls back to "/". For "~" alone, mid(2) is empty and
        // walk() returns the home folder itself.
        QString start = withoutTrailingSlash(home);
        if (!start.startsWith(u'/'))
            start = QStringLiteral("/");
        return walk(start, name.mid(2), true);
    }
    case NameKind::Relative:
        // A relative name against no folder would land wherever the process happens to be.
        if (base.isEmpty())
            return {};
        return walk(withoutTrailingSlash(base), name, false);
    }
    return {};
}

QString ExtractFileName(const QString& path)
{
    // lastIndexOf gives -1 when there is no "/", and +1 then makes the whole text the name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString ExtractFilePath(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString ExtractFileExt(const QString& path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that starts with a dot is all extension: ".bashrc" gives ".bashrc". A name ending in
    // "." gives ".".
    return dot < 0 ? QString() : name.mid(dot);
}

bool HoldsWildcard(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool PathTooLong(const QString& path)
{
    // ">=" because the closing zero byte counts toward PATH_MAX. Both limits are measured in
    // encoded bytes, not characters.
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return true;
    for (const QString& component : path.split(u'/'))
        if (QFile::encodeName(component).size() > NAME_MAX)
            return true;
    return false;
}

} // namespace filechooser
