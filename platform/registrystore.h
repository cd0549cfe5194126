// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <stdexcept>
#include <vector>

namespace platform {

// A value of the store, with the registry's value types.
enum class RegDataType { Unknown = 0, String = 1, ExpandString = 2, Binary = 3, Integer = 4 };

struct RegValue {
    QString name;
    RegDataType type = RegDataType::Unknown;
    QByteArray data; // strings UTF-16 with a terminating zero, integers 4 bytes little-endian
};

class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The current user's keys and values that the file chooser reads (the places-bar policy, the
// file manager's default column widths), kept in one text file. Keys are paths below
// HKEY_CURRENT_USER, such as "Software\Microsoft\Windows\CurrentVersion\Explorer"; key and
// value names are matched without regard to case.
//
// The file is read when the store is made; a file that cannot be read or is damaged reads as
// no keys at all (never a crash). A write replaces the file atomically; a damaged file is kept
// beside it as "<file>.damaged" first, so nothing is lost.
//
// Reading follows the registry's rules and its messages: ReadInteger of a value longer than
// four bytes raises "Failed to get data for '%s'", of another type "Invalid data type for
// '%s'"; ReadString of a non-text value raises "Invalid data type for '%s'".
// Thread: any single thread. Cost: one read of a small file.
class RegistryStore {
public:
    enum class Access { Read, Full };

    explicit RegistryStore(QString file = defaultFile());
    // $XDG_CONFIG_HOME/qelvo/registry.
    static QString defaultFile();

    bool damaged() const { return m_damaged; }
    bool keyExists(const QString& key) const;
    // Opens a key; Full access fails when the store cannot be written. With `create` a missing
    // key is made (written on the next write).
    bool openKey(const QString& key, bool create, Access access = Access::Read);
    void closeKey();
    QString currentKey() const { return m_current; }

    bool valueExists(const QString& name) const;
    // Type and size of a value; false when there is none.
    bool getDataInfo(const QString& name, RegDataType& type, int& size) const;
    QStringList valueNames() const;

    QString readString(const QString& name) const;
    int readInteger(const QString& name) const;
    // Copies at most `maxSize` bytes; a longer value raises "Failed to get data for '%s'".
    QByteArray readBinaryData(const QString& name, int maxSize) const;

    void writeString(const QString& name, const QString& value);
    void writeExpandString(const QString& name, const QString& value);
    void writeInteger(const QString& name, int value);
    void writeBinaryData(const QString& name, const QByteArray& value);
    bool deleteValue(const QString& name);

private:
    struct Key {
        QString name;
        std::vector<RegValue> values;
    };
    const RegValue* find(const QString& name) const;
    void put(RegValue value);
    void load();
    void save();

    QString m_file;
    QMap<QString, Key> m_keys; // by lower-case name
    QString m_current;
    bool m_damaged = false;
};

// Expands $NAME, ${NAME} and %NAME% from the environment; unknown names stay as written.
QString expandEnvironmentText(const QString& text);

} // namespace platform
