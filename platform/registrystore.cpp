// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/registrystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

// Written in front of every key name on save and stripped again by normalKey on load.
const QString kRoot = QStringLiteral("HKEY_CURRENT_USER\\");

QString normalKey(QString key)
{
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (key.startsWith(kRoot, Qt::CaseInsensitive))
        key = key.mid(kRoot.size());
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key;
}

// Each UTF-16 code unit becomes two little-endian bytes, followed by a two-byte zero; "A" becomes
// 41 00 00 00.
QByteArray utf16Data(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    out += '\0';
    out += '\0';
    return out;
}

// Reverse of utf16Data: reads byte pairs up to the first zero unit or the end; an odd last byte is
// ignored.
QString fromUtf16Data(const QByteArray& d)
{
    QString s;
    for (int i = 0; i + 1 < d.size(); i += 2) {
        const char16_t c = char16_t(uchar(d[i]) | (uchar(d[i + 1]) << 8));
        if (c == 0)
            break;
        s += QChar(c);
    }
    return s;
}

// Wraps in double quotes, puts a backslash before quotes and backslashes and writes a newline as
// \n, so each value stays on one line; unquote reverses it.
QString quote(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            continue;
        }
        out += c;
    }
    return out + QLatin1Char('"');
}

// Reads a quoted text at `pos`; false when it is not well formed.
bool unquote(const QString& line, int& pos, QString& out)
{
    // pos must sit on the opening quote; on success it ends just past the closing quote, so the
    // caller can check what follows.
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        // Backslash-n gives a newline and a backslash before any other character keeps that
        // character; a trailing backslash or a missing closing quote fails.
        if (c == QLatin1Char('\\')) {
            if (++pos >= line.size())
                return false;
            out += line[pos] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : line[pos];
        } else {
            out += c;
        }
    }
    return false;
}

// Raised by readInteger and readBinaryData for a missing or too long value.
QString failedToGet(const QString& name) { return QStringLiteral("Failed to get data for '%1'").arg(name); }
// Raised by readString and readInteger when the stored type does not fit.
QString invalidType(const QString& name) { return QStringLiteral("Invalid data type for '%1'").arg(name); }

} // namespace

QString RegistryStore::defaultFile()
{
    // The folder may not exist yet; save creates it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/qelvo/registry");
}

// The file is read only here; later changes made to it by others are not seen.
RegistryStore::RegistryStore(QString file) : m_file(std::move(file)) { load(); }

// A missing or unreadable file gives no keys without being marked damaged; a NUL byte anywhere
// marks it damaged and also gives no keys.
void RegistryStore::load()
{
    m_keys.clear();
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = f.readAll();
    if (all.contains('\0')) {
        m_damaged = true;
        return;
    }
    // Lines are parsed into a local map that replaces m_keys only when the whole file is well
    // formed, so a damaged file reads as empty rather than half loaded.
    const QStringList lines = QString::fromUtf8(all).split(QLatin1Char('\n'));
    Key* key = nullptr;
    QMap<QString, Key> keys;
    for (QString line : lines) {
        // CRLF line ends are accepted; blank lines and lines starting with ';' are skipped.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A section line opens a key; a repeated section, in any case, adds to the same key, whose
        // name takes the casing of the last header.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = normalKey(line.mid(1, line.size() - 2));
            key = &keys[name.toLower()];
            key->name = name;
            continue;
        }
        int pos = 0;
        RegValue v;
        // A value line before any section, or one not of the form "name"=..., marks the file
        // damaged and stops reading.
        if (!key || !unquote(line, pos, v.name) || pos >= line.size() || line[pos] != QLatin1Char('=')) {
            m_damaged = true;
            break;
        }
        const QString rest = line.mid(pos + 1);
        bool ok = true;
        if (rest.startsWith(QLatin1Char('"'))) {
            int p = 0;
            QString s;
            // The quoted text must end the line; anything after the closing quote counts as
            // damage.
            ok = unquote(rest, p, s) && p == rest.size();
            v.type = RegDataType::String;
            v.data = utf16Data(s);
        } else if (rest.startsWith(QLatin1String("expand:"))) {
            // Starts just past the 7 characters of "expand:".
            int p = 7;
            QString s;
            ok = unquote(rest, p, s) && p == rest.size();
            v.type = RegDataType::ExpandString;
            v.data = utf16Data(s);
        } else if (rest.startsWith(QLatin1String("dword:"))) {
            // Exactly eight hex digits are required: "dword:0000002a" is 14 characters and gives
            // 42, stored as 2a 00 00 00.
            const uint n = rest.mid(6).toUInt(&ok, 16);
            ok = ok && rest.size() == 14;
            v.type = RegDataType::Integer;
            for (int i = 0; i < 4; ++i)
                v.data += char((n >> (8 * i)) & 0xFF);
        } else if (rest.startsWith(QLatin1String("hex:"))) {
            v.type = RegDataType::Binary;
            const QString hex = rest.mid(4);
            // "hex:" alone is an empty value; otherwise each comma-separated item must be two hex
            // digits, so "hex:01,ff" gives two bytes.
            if (!hex.isEmpty())
                for (const QString& b : hex.split(QLatin1Char(','))) {
                    bool bok = false;
                    const uint n = b.toUInt(&bok, 16);
                    ok = ok && bok && b.size() == 2 && n <= 0xFF;
                    v.data += char(n);
                }
        } else {
            ok = false;
        }
        if (!ok) {
            m_damaged = true;
            break;
        }
        // Duplicate value names are both kept; find returns the first.
        key->values.push_back(std::move(v));
    }
    // m_keys was cleared at the start, so any damage leaves the store with no keys.
    if (!m_damaged)
        m_keys = std::move(keys);
}

// Rewrites the whole file from memory; put and deleteValue call it after every change.
void RegistryStore::save()
{
    // Creates the parent folder so a first write into a missing config folder works.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    if (m_damaged && QFile::exists(m_file)) {
        const QString backup = m_file + QStringLiteral(".damaged");
        QFile::remove(backup);
        if (!QFile::rename(m_file, backup))
            throw RegistryError(QStringLiteral("Unable to keep the damaged store %1").arg(m_file));
        m_damaged = false;
    }
    QString text = QStringLiteral("; Qelvo registry store\n");
    for (const Key& k : std::as_const(m_keys)) {
        // Keys come out in order of their lower-case names with the full root prefix, which
        // normalKey strips on the next load.
        text += QStringLiteral("\n[") + kRoot + k.name + QStringLiteral("]\n");
        for (const RegValue& v : k.values) {
            text += quote(v.name) + QLatin1Char('=');
            switch (v.type) {
            case RegDataType::String:
                text += quote(fromUtf16Data(v.data));
                break;
            case RegDataType::ExpandString:
                text += QStringLiteral("expand:") + quote(fromUtf16Data(v.data));
                break;
            // Little-endian bytes back to a number, always eight hex digits so load's length check
            // passes; shorter data is padded with zeros, so 2a alone gives dword:0000002a.
            case RegDataType::Integer: {
                uint n = 0;
                for (int i = 0; i < 4 && i < v.data.size(); ++i)
                    n |= uint(uchar(v.data[i])) << (8 * i);
                text += QStringLiteral("dword:%1").arg(n, 8, 16, QLatin1Char('0'));
                break;
            }
            // Binary and Unknown are both written as hex, so an Unknown value loads back as
            // Binary.
            default: {
                QStringList bytes;
                for (char c : v.data)
                    bytes << QStringLiteral("%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
                text += QStringLiteral("hex:") + bytes.join(QLatin1Char(','));
                break;
            }
            }
            text += QLatin1Char('\n');
        }
    }
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed write
    // leaves the old file in place.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw RegistryError(QStringLiteral("Unable to write to %1").arg(m_file));
}

bool RegistryStore::keyExists(const QString& key) const { return m_keys.contains(normalKey(key).toLower()); }

bool RegistryStore::openKey(const QString& key, bool create, Access access)
{
    // A created key exists only in memory until a later value write saves the store.
    const QString name = normalKey(key);
    if (access == Access::Full) {
        const QFileInfo info(m_file);
        // Full access needs a writable file; when the file does not exist yet it is allowed
        // without checking the folder.
        const bool writable = info.exists() ? info.isWritable() : true;
        if (!writable)
            return false;
    }
    if (!m_keys.contains(name.toLower())) {
        if (!create)
            return false;
        m_keys[name.toLower()].name = name;
    }
    // Keeps the normalized name with its casing; every value call works on this key.
    m_current = name;
    return true;
}

void RegistryStore::closeKey() { m_current.clear(); }

// Case-insensitive lookup in the current key; null with no key open or no such value. The pointer
// points into the key's vector and holds only until that vector changes.
const RegValue* RegistryStore::find(const QString& name) const
{
    const auto it = m_keys.constFind(m_current.toLower());
    if (m_current.isEmpty() || it == m_keys.constEnd())
        return nullptr;
    for (const RegValue& v : it->values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

bool RegistryStore::valueExists(const QString& name) const { return find(name) != nullptr; }

bool RegistryStore::getDataInfo(const QString& name, RegDataType& type, int& size) const
{
    const RegValue* v = find(name);
    if (!v)
        return false;
    type = v->type;
    // Size is in bytes: a string counts two bytes per unit plus the two-byte terminator, so "ab"
    // gives 6.
    size = v->data.size();
    return true;
}

QStringList RegistryStore::valueNames() const
{
    QStringList out;
    const auto it = m_keys.constFind(m_current.toLower());
    if (it != m_keys.constEnd())
        for (const RegValue& v : it->values)
            out << v.name;
    return out;
}

QString RegistryStore::readString(const QString& name) const
{
    const RegValue* v = find(name);
    // A missing value reads as an empty string, not an error; Integer and Binary values raise the
    // type error.
    if (!v)
        return {};
    if (v->type != RegDataType::String && v->type != RegDataType::ExpandString)
        throw RegistryError(invalidType(name));
    return fromUtf16Data(v->data);
}

int RegistryStore::readInteger(const QString& name) const
{
    const RegValue* v = find(name);
    // The size check comes before the type check, so a long string gets "Failed to get data"
    // rather than the type message; shorter data reads as little-endian with zero high bytes.
    if (!v || v->data.size() > 4)
        throw RegistryError(failedToGet(name));
    if (v->type != RegDataType::Integer)
        throw RegistryError(invalidType(name));
    uint n = 0;
    for (int i = 0; i < v->data.size(); ++i)
        n |= uint(uchar(v->data[i])) << (8 * i);
    // Values of 0x80000000 and above come back negative through the cast.
    return int(n);
}

QByteArray RegistryStore::readBinaryData(const QString& name, int maxSize) const
{
    const RegValue* v = find(name);
    // Any type can be read as raw bytes here; a missing value or one longer than maxSize raises.
    if (!v || v->data.size() > maxSize)
        throw RegistryError(failedToGet(name));
    return v->data;
}

void RegistryStore::put(RegValue value)
{
    // Needs an open key; a same-named value is replaced in place, keeping its position, otherwise
    // the value is appended, then the store is saved at once. If save throws, the change stays in
    // memory.
    if (m_current.isEmpty())
        throw RegistryError(QStringLiteral("No key is open"));
    // Recreates the key entry if it is missing from the map.
    Key& k = m_keys[m_current.toLower()];
    k.name = m_current;
    for (RegValue& v : k.values)
        if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
            v = std::move(value);
            save();
            return;
        }
    k.values.push_back(std::move(value));
    save();
}

void RegistryStore::writeString(const QString& name, const QString& value)
{
    put({name, RegDataType::String, utf16Data(value)});
}

void RegistryStore::writeExpandString(const QString& name, const QString& value)
{
    put({name, RegDataType::ExpandString, utf16Data(value)});
}

void RegistryStore::writeInteger(const QString& name, int value)
{
    QByteArray d;
    // Two's-complement bytes, little-endian: -1 gives ff ff ff ff and reads back as -1.
    for (int i = 0; i < 4; ++i)
        d += char((uint(value) >> (8 * i)) & 0xFF);
    put({name, RegDataType::Integer, d});
}

void RegistryStore::writeBinaryData(const QString& name, const QByteArray& value)
{
    put({name, RegDataType::Binary, value});
}

bool RegistryStore::deleteValue(const QString& name)
{
    auto it = m_keys.find(m_current.toLower());
    // Fails with no key open or no matching value; otherwise removes the first match and saves.
    if (m_current.isEmpty() || it == m_keys.end())
        return false;
    auto& values = it->values;
    for (auto v = values.begin(); v != values.end(); ++v)
        if (v->name.compare(name, Qt::CaseInsensitive) == 0) {
            values.erase(v);
            save();
            return true;
        }
    return false;
}

// Each %NAME%, ${NAME} or $NAME becomes the variable's value, so with HOME=/home/u "$HOME/x" gives
// "/home/u/x"; a set but empty variable becomes nothing, an unset one keeps its original text. The
// result is not expanded again.
QString expandEnvironmentText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%([A-Za-z_][A-Za-z0-9_]*)%|\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}|\\$([A-Za-z_][A-Za-z0-9_]*)"));
    QString out;
    int last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Only one of the three groups matched, so the first non-empty capture is the name.
        QString name = m.captured(1);
        if (name.isEmpty())
            name = m.captured(2);
        if (name.isEmpty())
            name = m.captured(3);
        // Copies the text between the previous match and this one unchanged.
        out += text.mid(last, m.capturedStart() - last);
        if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
        else
            out += m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace platform
