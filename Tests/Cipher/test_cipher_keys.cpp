// The key file (docs/cipher-keys.md): loading, validation, the committed
// file, and how the running library picks up changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "CF/PropertyList.h"
#include "CipherTestUtil.h"
#include "PDECipherKeys.h"
#include "PrinterModels.h"
#include "TestSupport.h"

namespace {
CFDictionaryRef CommittedPlist() {
    PListReadResult read = CFPropertyListReadFile(CommittedKeyFilePath());
    EXPECT_EQ(read.status, PListReadStatus::Ok) << read.error;
    return CFAsDictionary(read.value);
}

// Gives the row inside root and not a copy, so the cases below change the property list by setting
// values in it.
CFDictionaryRef Row(const CFDictionaryRef& root, const char* table, CFIndex i) {
    return CFAsDictionary(CFArrayGetValueAtIndex(CFAsArray(CFDictionaryGetValue(root, table)), i));
}

// Applies one change to a copy of the committed list and returns the loader's message, or an empty
// string when the list was accepted.
std::string Load(const std::function<void(const CFDictionaryRef&)>& change) {
    // The copy is deep because the changes reach into nested arrays and rows; each case starts
    // again from undamaged contents.
    CFDictionaryRef root = CFDictionaryCreateDeepCopy(CommittedPlist());
    change(root);
    std::string error;
    PDECipherKeysRef keys = PDECipherKeysCreateFromPropertyList(root, &error);
    // Holds for every case: either there are keys and no message, or a message and no keys.
    EXPECT_EQ(keys == nullptr, !error.empty());
    return keys ? std::string() : error;
}

std::string KeyFileIn(const TempRoot& root) { return root.driver() + "/Plist/PDECipherKeys.plist"; }
}  // namespace

TEST(CipherKeyFile, CommittedFileLoads) {
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    // Selection falls back to the last row of each table, so that row has to carry the fallback
    // key id.
    EXPECT_EQ(keys->AesKeyTb[kAesKeyTbRows - 1].keyID, kCipherFallbackKeyID);
    EXPECT_EQ(keys->DesKeyTb[kDesKeyTbRows - 1].keyID, kCipherFallbackKeyID);
    EXPECT_EQ(std::strlen(keys->AesDefaultKeyMaterial), 20u);
    // Every row holds its own key.
    std::set<std::string> aes, des;
    // A set drops duplicates, so a size equal to the number of rows means that no two rows share a
    // key.
    for (const auto& r : keys->AesKeyTb) aes.insert(ToHex(r.key, sizeof r.key));
    for (const auto& r : keys->DesKeyTb) des.insert(ToHex(r.key, sizeof r.key));
    EXPECT_EQ(aes.size(), size_t(kAesKeyTbRows));
    EXPECT_EQ(des.size(), size_t(kDesKeyTbRows));
}

TEST(CipherKeyFile, SupportedModelsSelectTheirOwnRows) {
    // The supported-model table's key id and model id only select rows; a
    // shipping model must not land on the fallback row of either table.
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    for (SInt32 model = 0; model < 3; ++model) {
        SCOPED_TRACE(CFStringUTF8(MyPPDModelGetJobTicketKey(model)));
        const SInt32 keyID = MyPPDModelGetEncryptionKeyID(model), modelID = MyPPDModelGetEncryptionModelID(model);
        EXPECT_NE(keyID, 0) << "AES key id 0 would use no table row";
        // The fallback is the last row, so a smaller index means the model found a row of its own.
        EXPECT_LT(PDECipherSelectAesRow(*keys, keyID, modelID), kAesKeyTbRows - 1);
        EXPECT_LT(PDECipherSelectDesRow(*keys, keyID, modelID), kDesKeyTbRows - 1);
    }
}

TEST(CipherKeyFile, DamagedContentsAreRefusedWithAReason) {
    // Each case damages one thing and names a piece of the message it must cause, so a refusal for
    // some other reason does not pass.
    const struct {
        const char* reason;  // a piece of the expected message
        std::function<void(const CFDictionaryRef&)> change;
    } cases[] = {
        {"FormatVersion", [](const CFDictionaryRef& d) { CFDictionaryRemoveValue(d, "FormatVersion"); }},
        {"not supported",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(d, "FormatVersion", CFNumberCreateInt(2)); }},
        {"FormatVersion",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(d, "FormatVersion", CFNumberCreateReal(1.0)); }},
        {"20 digits",
         [](const CFDictionaryRef& d) {
             // 19 digits, one too few.
             CFDictionarySetValue(d, "AesDefaultKeyMaterial", CFSTR("1234567890123456789"));
         }},
        {"20 digits",
         [](const CFDictionaryRef& d) {
             // The length of 20 is right, but the last character is a letter, so counting alone
             // would let it through.
             CFDictionarySetValue(d, "AesDefaultKeyMaterial", CFSTR("1234567890123456789A"));
         }},
        {"AesDefaultKeyMaterial",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(d, "AesDefaultKeyMaterial", CFNumberCreateInt(5)); }},
        {"AesByteOrder",
         [](const CFDictionaryRef& d) {
             CFArrayRemoveValueAtIndex(CFAsArray(CFDictionaryGetValue(d, "AesByteOrder")), 0);
         }},
        {"permutation",
         [](const CFDictionaryRef& d) {
             CFArrayRef a = CFAsArray(CFDictionaryGetValue(d, "AesByteOrder"));
             // Copies entry 1 over entry 0. The count and the range still hold, but one value
             // appears twice and another is lost.
             CFArraySetValueAtIndex(a, 0, CFArrayGetValueAtIndex(a, 1));
         }},
        {"permutation",
         [](const CFDictionaryRef& d) {
             // The sixteen nibble places are numbered 0 to 15, so 16 is the first value outside.
             CFArraySetValueAtIndex(CFAsArray(CFDictionaryGetValue(d, "DesNibbleOrder")), 3, CFNumberCreateInt(16));
         }},
        {"not an integer",
         [](const CFDictionaryRef& d) {
             // A string that looks like a number is refused and not converted.
             CFArraySetValueAtIndex(CFAsArray(CFDictionaryGetValue(d, "DesNibbleOrder")), 3, CFSTR("3"));
         }},
        {"12 rows",
         [](const CFDictionaryRef& d) {
             // Leaves 11 rows where the table must have exactly 12.
             CFArrayRemoveValueAtIndex(CFAsArray(CFDictionaryGetValue(d, "AesKeyTb")), 0);
         }},
        {"DesKeyTb is missing or not an array",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(d, "DesKeyTb", CFSTR("none")); }},
        {"20 bytes",
         [](const CFDictionaryRef& d) {
             CFDictionarySetValue(Row(d, "AesKeyTb", 2), "Key", CFDataCreate("short", 5));
         }},
        {"8 bytes",
         [](const CFDictionaryRef& d) {
             CFDictionarySetValue(Row(d, "DesKeyTb", 2), "Key", CFDataCreate("1234567", 7));
         }},
        {"not data",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(Row(d, "DesKeyTb", 0), "Key", CFSTR("12345678")); }},
        {"KeyID", [](const CFDictionaryRef& d) { CFDictionaryRemoveValue(Row(d, "AesKeyTb", 4), "KeyID"); }},
        {"key id -1",
         [](const CFDictionaryRef& d) {
             // Moves the fallback row from the end of the table to the front.
             CFArrayExchangeValuesAtIndices(CFAsArray(CFDictionaryGetValue(d, "AesKeyTb")), 0, 11);
         }},
        {"key id -1",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(Row(d, "DesKeyTb", 3), "KeyID", CFNumberCreateInt(-1)); }},
        {"stand together",
         [](const CFDictionaryRef& d) {
             // Tears apart the rows of one key id. Selection walks a single run of equal key ids,
             // so a row standing outside its run would not be found.
             CFArrayExchangeValuesAtIndices(CFAsArray(CFDictionaryGetValue(d, "AesKeyTb")), 1, 3);
         }},
        {"repeats model id",
         [](const CFDictionaryRef& d) {
             // Gives two rows the same pair of ids, which would leave the second one out of reach.
             CFDictionarySetValue(Row(d, "DesKeyTb", 1), "ModelID",
                                  CFDictionaryGetValue(Row(d, "DesKeyTb", 0), "ModelID"));
         }},
        {"reserved key id 0",
         [](const CFDictionaryRef& d) { CFDictionarySetValue(Row(d, "AesKeyTb", 10), "KeyID", CFNumberCreateInt(0)); }},
        {"out of range",
         [](const CFDictionaryRef& d) {
             // 2 to the 40th does not fit a 32-bit id; it must be refused and not cut down to its
             // low bits, which are 0.
             CFDictionarySetValue(Row(d, "AesKeyTb", 10), "ModelID", CFNumberCreateInt(int64_t(1) << 40));
         }},
    };
    PDECipherKeysRef committed = CommittedKeys();
    ASSERT_TRUE(committed);
    for (const auto& c : cases) {
        const std::string error = Load(c.change);
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\" in \"" << error << "\"";
        // The messages end up in logs, so none of them may quote the digits of the default
        // material.
        EXPECT_EQ(error.find(committed->AesDefaultKeyMaterial), std::string::npos) << "no key material in messages";
    }
    // DES key id 0 is an ordinary key id.
    EXPECT_EQ(Load([](const CFDictionaryRef& d) {
                  // Only the AES table reserves key id 0, where it means the caller's own
                  // material; in the DES table it selects a row like any other id.
                  CFDictionarySetValue(Row(d, "DesKeyTb", 9), "KeyID", CFNumberCreateInt(0));
              }),
              "");
    std::string error;
    // The top level has to be a dictionary; an array is refused before any key is looked up.
    EXPECT_FALSE(PDECipherKeysCreateFromPropertyList(CFArrayCreateMutable(), &error));
    EXPECT_NE(error.find("dictionary"), std::string::npos) << error;
}

TEST(CipherKeyFile, MissingOrUnparsableFiles) {
    TempRoot root;
    std::string error;
    EXPECT_FALSE(PDECipherKeysCreateFromFile(root.root() + "/nothing.plist", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // The list breaks off after its first key, so the file exists but cannot be parsed. The
    // message must differ from the one for a missing file.
    WriteFile(root.root() + "/broken.plist", "<plist><dict><key>FormatVersion</key>");
    EXPECT_FALSE(PDECipherKeysCreateFromFile(root.root() + "/broken.plist", &error));
    EXPECT_NE(error.find("not a property list"), std::string::npos) << error;
}

TEST(CipherKeyFile, PathIsResolvedUnderTheSystemRoot) {
    TempRoot root;
    EXPECT_EQ(CFStringUTF8(PDECoreCopyCipherKeysPlistPathString()), KeyFileIn(root));
}

TEST(CipherKeyFile, TheRunningLibraryFollowsTheFile) {
    TempRoot root;
    root.seedDriver();
    // The cache outlives a single test, so it is emptied before the first read from this root.
    PDECipherKeysFlushCache();
    const std::string path = KeyFileIn(root);
    ASSERT_TRUE(std::filesystem::exists(path)) << "the build stages the key file in the driver folder";

    testing::internal::CaptureStderr();
    PDECipherKeysRef first = PDECipherKeysCopyCurrent();
    ASSERT_TRUE(first);
    // Compares the pointers: the second call must return the same object and not an equal one read
    // anew.
    EXPECT_EQ(PDECipherKeysCopyCurrent(), first) << "kept while the file is unchanged";

    // A replaced file is read again.
    CFDictionaryRef changed = CFDictionaryCreateDeepCopy(CommittedPlist());
    // Exactly 20 bytes, so the changed list still passes validation and only the key differs.
    CFDictionarySetValue(Row(changed, "AesKeyTb", 0), "Key", CFDataCreate("ABCDEFGHIJKLMNOPQRST", 20));
    ASSERT_TRUE(CFPropertyListWriteFile(changed, path));
    // The cache is not flushed after the write; the library has to notice the changed file by
    // itself.
    PDECipherKeysRef second = PDECipherKeysCopyCurrent();
    ASSERT_TRUE(second);
    EXPECT_EQ(std::memcmp(second->AesKeyTb[0].key, "ABCDEFGHIJKLMNOPQRST", 20), 0);
    // Reading a good file, and reading it again after a change, prints nothing.
    EXPECT_EQ(std::string(testing::internal::GetCapturedStderr()), "");

    // Damaged: none, and one diagnostic however often it is asked for.
    testing::internal::CaptureStderr();
    WriteFile(path, "not a plist");
    // Keys read earlier are not used once the file is damaged; the result is null until a good
    // file is back.
    EXPECT_FALSE(PDECipherKeysCopyCurrent());
    EXPECT_FALSE(PDECipherKeysCopyCurrent());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(path), std::string::npos) << log;
    EXPECT_NE(log.find("not a property list"), std::string::npos) << log;
    // The first and the last place of the phrase are the same when it was printed once, although
    // the keys were asked for twice.
    EXPECT_EQ(log.find("cannot be used"), log.rfind("cannot be used")) << "reported once: " << log;

    // Removed, then restored.
    testing::internal::CaptureStderr();
    // A missing file gets its own message, even right after the damaged one was reported.
    std::filesystem::remove(path);
    EXPECT_FALSE(PDECipherKeysCopyCurrent());
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("missing"), std::string::npos) << log;
    std::filesystem::copy_file(CommittedKeyFilePath(), path);
    // A failure is not final: once the file is back, the next call loads it without a flush.
    PDECipherKeysRef restored = PDECipherKeysCopyCurrent();
    ASSERT_TRUE(restored);
    // The key is the committed one again, so neither the changed key from above nor an older
    // object is returned.
    EXPECT_EQ(std::memcmp(restored->AesKeyTb[0].key, CommittedKeys()->AesKeyTb[0].key, 20), 0);
    // The temporary root goes away with this test, so its keys must not stay in the cache for the
    // next one.
    PDECipherKeysFlushCache();
}
