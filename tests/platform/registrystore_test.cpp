// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/registrystore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kPlaces = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Comdlg32\\Placesbar");
const QString kExplorer = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer");

// Writes the bytes to path, replacing any earlier content. ASSERT_TRUE in a void helper returns
// only from this helper on failure, so the calling test goes on running.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Runs f and returns the message of the RegistryError it throws, or an empty string when f returns
// normally. Exceptions of other types are not caught and reach the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RegistryError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

// Each value line uses one of the file's typed forms: a quoted string, expand: for an expandable
// string, dword: with eight hexadecimal digits, and hex: with a comma-separated byte list. A
// second key section holds a 16-byte binary value.
TEST(RegistryStore, PlacesValuesOfEveryType)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("registry"));
    writeFile(file, "; test\n"
                    "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Comdlg32\\Placesbar]\n"
                    "\"Place0\"=\"/srv/工资\"\n"
                    "\"Place1\"=expand:\"$HOME/Docs\"\n"
                    "\"Place2\"=dword:00000011\n"
                    "\"Place3\"=hex:05,00,00,00\n"
                    "\"Place4\"=hex:01,02,03,04,05\n"
                    "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer]\n"
                    "\"DirectoryCols\"=hex:c8,00,00,00,3c,00,00,00,64,00,00,00,78,00,00,00\n");
    RegistryStore store(file);
    EXPECT_FALSE(store.damaged());
    // With false as the second argument a missing key is not created, and openKey reports false.
    EXPECT_FALSE(store.openKey(QStringLiteral("Software\\Nothing"), false));
    ASSERT_TRUE(store.openKey(kPlaces.toUpper(), false, RegistryStore::Access::Full)); // names ignore case
    RegDataType type;
    int size = 0;
    // The lower-case value name "place0" finds "Place0". getDataInfo fills in type and size by
    // reference.
    ASSERT_TRUE(store.getDataInfo(QStringLiteral("place0"), type, size));
    EXPECT_EQ(type, RegDataType::String);
    EXPECT_EQ(store.readString(QStringLiteral("Place0")), QStringLiteral("/srv/工资"));
    ASSERT_TRUE(store.getDataInfo(QStringLiteral("Place1"), type, size));
    EXPECT_EQ(type, RegDataType::ExpandString);
    EXPECT_EQ(store.readString(QStringLiteral("Place1")), QStringLiteral("$HOME/Docs"));
    // The dword digits are hexadecimal, so 00000011 reads back as 17.
    EXPECT_EQ(store.readInteger(QStringLiteral("Place2")), 17);
    // The registry's messages for a number that is not one.
    EXPECT_EQ(errorOf([&] { store.readInteger(QStringLiteral("Place3")); }), QStringLiteral("Invalid data type for 'Place3'"));
    // The two messages depend on the stored value. A 4-byte hex value as an integer, or a dword as
    // a string, gives "Invalid data type". A 5-byte hex value or a string read as an integer gives
    // "Failed to get data".
    EXPECT_EQ(errorOf([&] { store.readInteger(QStringLiteral("Place4")); }), QStringLiteral("Failed to get data for 'Place4'"));
    EXPECT_EQ(errorOf([&] { store.readInteger(QStringLiteral("Place0")); }), QStringLiteral("Failed to get data for 'Place0'"));
    EXPECT_EQ(errorOf([&] { store.readString(QStringLiteral("Place2")); }), QStringLiteral("Invalid data type for 'Place2'"));
    // A name that is not in the key gives false, not an exception.
    EXPECT_FALSE(store.valueExists(QStringLiteral("Place5")));

    // The root name "HKEY_CURRENT_USER\\" is optional; the same key opens with it or without it.
    ASSERT_TRUE(store.openKey(QStringLiteral("HKEY_CURRENT_USER\\") + kExplorer, false));
    // The second argument is the buffer size. At 22 the 16 stored bytes fit and come back at their
    // real length; the first byte, c8, is 200.
    const QByteArray cols = store.readBinaryData(QStringLiteral("DirectoryCols"), 22);
    EXPECT_EQ(cols.size(), 16);
    EXPECT_EQ(uchar(cols[0]), 200);
    // An 8-byte buffer is smaller than the 16 stored bytes, and the read throws instead of cutting
    // the value short.
    EXPECT_EQ(errorOf([&] { store.readBinaryData(QStringLiteral("DirectoryCols"), 8); }),
              QStringLiteral("Failed to get data for 'DirectoryCols'"));
}

TEST(RegistryStore, WritesRoundTripAndDamageReadsAsEmpty)
{
    QTemporaryDir dir;
    // The file lies in a subfolder that does not exist yet, so the first write has to create it.
    const QString file = dir.filePath(QStringLiteral("qelvo/registry"));
    {
        RegistryStore store(file);
        EXPECT_FALSE(store.keyExists(kPlaces)); // no file: no keys
        // Passing true creates the key. Full access is asked for because the block writes through
        // it.
        ASSERT_TRUE(store.openKey(kPlaces, true, RegistryStore::Access::Full));
        // The string holds quotes, a backslash and a newline. All of them have to be escaped on
        // saving and restored on loading for the round trip to hold.
        store.writeString(QStringLiteral("Place0"), QStringLiteral("/a \"quoted\"\\path\nline"));
        store.writeExpandString(QStringLiteral("Place1"), QStringLiteral("%HOME%/x"));
        store.writeInteger(QStringLiteral("Place2"), 5);
        // The explicit length 2 keeps the zero byte; without it QByteArray would stop at the NUL.
        store.writeBinaryData(QStringLiteral("Place3"), QByteArray("\x00\xff", 2));
    }
    // The first store has been destroyed when its block closed. This store reads the file anew, so
    // the writes must already be on disk.
    RegistryStore back(file);
    ASSERT_TRUE(back.openKey(kPlaces, false));
    EXPECT_EQ(back.readString(QStringLiteral("Place0")), QStringLiteral("/a \"quoted\"\\path\nline"));
    EXPECT_EQ(back.readString(QStringLiteral("Place1")), QStringLiteral("%HOME%/x"));
    EXPECT_EQ(back.readInteger(QStringLiteral("Place2")), 5);
    EXPECT_EQ(back.readBinaryData(QStringLiteral("Place3"), 22), QByteArray("\x00\xff", 2));
    // Only the four written values are listed, with no extra entries.
    EXPECT_EQ(back.valueNames().size(), 4);

    // Damaged files of several kinds read as no keys at all; a write keeps the damaged file.
    const QByteArray damaged[] = {
        "\"Place0\"=\"no key above\"\n",
        "[HKEY_CURRENT_USER\\Software\\X]\n\"Place0\"=\"unterminated\n",
        "[HKEY_CURRENT_USER\\Software\\X]\n\"Place0\"=dword:12\n",
        "[HKEY_CURRENT_USER\\Software\\X]\n\"Place0\"=hex:zz\n",
        QByteArray("[HKEY_CURRENT_USER\\Software\\X]\n\0\0\0", 36),
    };
    // Every sample overwrites the same file in turn, so after the loop the file holds the last
    // sample, the one with NUL bytes.
    for (const QByteArray& d : damaged) {
        writeFile(file, d);
        RegistryStore store(file);
        // The sample is streamed out to label a failure. For the last sample only the part before
        // its first NUL is printed.
        EXPECT_TRUE(store.damaged()) << d.constData();
        EXPECT_FALSE(store.keyExists(QStringLiteral("Software\\X"))) << d.constData();
    }
    // This store loads the last damaged sample. Writing through it leaves those bytes in file +
    // ".damaged" and puts a new, readable file in its place.
    RegistryStore store(file);
    ASSERT_TRUE(store.openKey(QStringLiteral("Software\\Y"), true));
    store.writeInteger(QStringLiteral("v"), 1);
    QFile kept(file + QStringLiteral(".damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept copy matches damaged[4] byte for byte, NULs included.
    EXPECT_EQ(kept.readAll(), damaged[4]);
    // A fresh store finds the key written after the damage, so the new file is readable.
    EXPECT_TRUE(RegistryStore(file).keyExists(QStringLiteral("Software\\Y")));
}

TEST(RegistryStore, ExpandsEnvironment)
{
    // qputenv changes the environment of the whole test process, and the value is not removed
    // afterwards.
    qputenv("QELVO_REG_TEST", "/srv");
    // Three spellings are expected to expand: %NAME%, ${NAME} and $NAME. An unset variable stays
    // as written, dollar sign included.
    EXPECT_EQ(expandEnvironmentText(QStringLiteral("%QELVO_REG_TEST%/a ${QELVO_REG_TEST}/b $QELVO_REG_TEST/c $NOPE_QELVO/d")),
              QStringLiteral("/srv/a /srv/b /srv/c $NOPE_QELVO/d"));
}
