#include "PDECipherKeys.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "CF/PropertyList.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "System/System.h"

namespace {

constexpr const char* kKeyFileTail = "/Plist/PDECipherKeys.plist";

// ---------------------------------------------------------------- reading

struct Parser {
    std::string error;

    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    bool integer(const CFTypeRef& v, const std::string& what, SInt32* out) {
        CFNumberRef n = CFAsNumber(v);
        if (!n || n->isReal()) return fail(what + " is not an integer");
        int64_t x = n->asInt64();
        if (x < INT32_MIN || x > INT32_MAX) return fail(what + " is out of range");
        *out = SInt32(x);
        return true;
    }

    bool permutation(const CFTypeRef& v, const std::string& what, SInt32* out, SInt32 count) {
        CFArrayRef a = CFAsArray(v);
        if (!a) return fail(what + " is missing or not an array");
        if (CFArrayGetCount(a) != count) return fail(what + " must hold " + std::to_string(count) + " integers");
        bool seen[32] = {};
        for (SInt32 i = 0; i < count; ++i) {
            SInt32 x = 0;
            if (!integer(CFArrayGetValueAtIndex(a, i), what + " entry " + std::to_string(i), &x)) return false;
            if (x < 0 || x >= count || seen[x])
                return fail(what + " is not a permutation of 0 to " + std::to_string(count - 1));
            seen[x] = true;
            out[i] = x;
        }
        return true;
    }

    // A key table: `count` rows of {KeyID, ModelID, Key (data of keyBytes)}.
    // Rules: exactly one row with key id -1, the last; the rows of each key id
    // stand together; no model id twice in a run; no key id 0 when
    // `zeroReserved` (AES: key id 0 means the caller's own material).
    template <class Row>
    bool table(const CFTypeRef& v, const std::string& what, Row* rows, SInt32 count, size_t keyBytes,
               bool zeroReserved) {
        CFArrayRef a = CFAsArray(v);
        if (!a) return fail(what + " is missing or not an array");
        if (CFArrayGetCount(a) != count) return fail(what + " must hold " + std::to_string(count) + " rows");
        for (SInt32 i = 0; i < count; ++i) {
            const std::string row = what + " row " + std::to_string(i);
            CFDictionaryRef d = CFAsDictionary(CFArrayGetValueAtIndex(a, i));
            if (!d) return fail(row + " is not a dictionary");
            if (!integer(CFDictionaryGetValue(d, "KeyID"), row + " KeyID", &rows[i].keyID)) return false;
            if (!integer(CFDictionaryGetValue(d, "ModelID"), row + " ModelID", &rows[i].modelID)) return false;
            CFDataRef key = CFAsData(CFDictionaryGetValue(d, "Key"));
            if (!key) return fail(row + " Key is missing or not data");
            if (key->bytes.size() != keyBytes) return fail(row + " Key must be " + std::to_string(keyBytes) + " bytes");
            std::memcpy(rows[i].key, key->bytes.data(), keyBytes);
            const bool last = i == count - 1;
            if ((rows[i].keyID == kCipherFallbackKeyID) != last)
                return fail(what + " must have key id -1 in its last row, and only there");
            if (zeroReserved && rows[i].keyID == 0) return fail(row + " uses the reserved key id 0");
            for (SInt32 j = 0; j < i && !last; ++j) {
                if (rows[j].keyID != rows[i].keyID) continue;
                if (j != i - 1 && rows[i - 1].keyID != rows[i].keyID)
                    return fail(what + " rows of key id " + std::to_string(rows[i].keyID) + " do not stand together");
                if (rows[j].modelID == rows[i].modelID)
                    return fail(row + " repeats model id " + std::to_string(rows[i].modelID) + " of its key id");
            }
        }
        return true;
    }

    bool parse(const CFTypeRef& plist, PDECipherKeySet* keys) {
        CFDictionaryRef root = CFAsDictionary(plist);
        if (!root) return fail("the file does not hold a dictionary");
        SInt32 version = 0;
        if (!integer(CFDictionaryGetValue(root, "FormatVersion"), "FormatVersion", &version)) return false;
        if (version != kCipherKeysFormatVersion)
            return fail("FormatVersion " + std::to_string(version) + " is not supported (expected " +
                        std::to_string(kCipherKeysFormatVersion) + ")");

        CFStringRef material = CFAsString(CFDictionaryGetValue(root, "AesDefaultKeyMaterial"));
        if (!material) return fail("AesDefaultKeyMaterial is missing or not a string");
        const std::string& text = material->text;
        if (text.size() != size_t(kAesKeyMaterialBytes)) return fail("AesDefaultKeyMaterial must be 20 digits");
        for (char c : text)
            if (c < '0' || c > '9') return fail("AesDefaultKeyMaterial must be 20 digits");
        std::memcpy(keys->AesDefaultKeyMaterial, text.data(), text.size());
        keys->AesDefaultKeyMaterial[kAesKeyMaterialBytes] = '\0';

        return permutation(CFDictionaryGetValue(root, "AesByteOrder"), "AesByteOrder", keys->AesByteOrder,
                           kAesKeyMaterialBytes) &&
               table(CFDictionaryGetValue(root, "AesKeyTb"), "AesKeyTb", keys->AesKeyTb, kAesKeyTbRows,
                     kAesKeyMaterialBytes, true) &&
               permutation(CFDictionaryGetValue(root, "DesNibbleOrder"), "DesNibbleOrder", keys->DesNibbleOrder, 16) &&
               table(CFDictionaryGetValue(root, "DesKeyTb"), "DesKeyTb", keys->DesKeyTb, kDesKeyTbRows, kDesKeyBytes,
                     false);
    }
};

template <class Row>
SInt32 SelectRow(const Row* rows, SInt32 count, SInt32 keyID, SInt32 modelID) {
    SInt32 fallback = 0;
    while (fallback < count - 1 && rows[fallback].keyID != kCipherFallbackKeyID) ++fallback;
    for (SInt32 i = 0; i < fallback; ++i) {
        if (rows[i].keyID != keyID) continue;
        if (modelID == 0) return i;
        for (SInt32 j = i; j < fallback && rows[j].keyID == keyID; ++j)
            if (rows[j].modelID == modelID) return j;
        return fallback;
    }
    return fallback;
}

// ---------------------------------------------------------------- the kept file

struct FileIdentity {
    bool present = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    struct timespec ctime {};

    bool operator==(const FileIdentity& o) const {
        return present == o.present && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return id;
    id.present = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    id.ctime = st.st_ctim;
    return id;
}

struct KeptFile {
    std::mutex lock;
    bool valid = false;
    std::string path;
    FileIdentity identity;
    PDECipherKeysRef keys;
};

KeptFile& Kept() {
    // Destroyed with the bundle, so an unloaded bundle leaves no key data
    // behind.
    static KeptFile kept;
    return kept;
}

}  // namespace

PDECipherKeySet::~PDECipherKeySet() { PDECipherWipe(this, sizeof *this); }

void PDECipherWipe(void* bytes, size_t length) {
    if (!bytes || !length) return;
    volatile UInt8* p = static_cast<volatile UInt8*>(bytes);
    while (length--) *p++ = 0;
}

CFStringRef PDECoreCopyCipherKeysPlistPathString() {
    return CFSTR(PFResolvePath(std::string(kPDEDriverFolder) + kKeyFileTail));
}

PDECipherKeysRef PDECipherKeysCreateFromPropertyList(const CFTypeRef& plist, std::string* error) {
    auto keys = std::make_shared<PDECipherKeySet>();
    Parser parser;
    if (!parser.parse(plist, keys.get())) {
        if (error) *error = parser.error;
        return nullptr;
    }
    if (error) error->clear();
    return keys;
}

PDECipherKeysRef PDECipherKeysCreateFromFile(const std::string& posixPath, std::string* error) {
    PListReadResult read = CFPropertyListReadFile(posixPath);
    // The reader's reason begins with the path, which the caller names already.
    if (read.error.starts_with(posixPath + ": ")) read.error.erase(0, posixPath.size() + 2);
    switch (read.status) {
    case PListReadStatus::Ok:
        return PDECipherKeysCreateFromPropertyList(read.value, error);
    case PListReadStatus::Missing:
        if (error) *error = "the file is missing";
        return nullptr;
    case PListReadStatus::Unreadable:
        if (error) *error = "the file cannot be read (" + read.error + ")";
        return nullptr;
    case PListReadStatus::Damaged:
        break;
    }
    if (error) *error = "the file is not a property list (" + read.error + ")";
    return nullptr;
}

PDECipherKeysRef PDECipherKeysCopyCurrent() {
    CFStringRef pathString = PDECoreCopyCipherKeysPlistPathString();
    const std::string path = CFStringUTF8(pathString);
    const FileIdentity identity = IdentityOf(path);
    KeptFile& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.valid && kept.path == path && kept.identity == identity) return kept.keys;

    std::string error;
    PDECipherKeysRef keys = identity.present ? PDECipherKeysCreateFromFile(path, &error) : nullptr;
    if (!identity.present) error = "the file is missing";
    if (!keys)
        LoggingOnce("cipher keys: " + path + ": " + error,
                    "The cipher key file %s cannot be used: %s. Values of encryption target keys cannot be encoded or "
                    "decoded until the file is restored.\n",
                    path, error);
    kept.valid = true;
    kept.path = path;
    kept.identity = identity;
    kept.keys = keys;
    return keys;
}

void PDECipherKeysFlushCache() {
    KeptFile& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    kept.valid = false;
    kept.path.clear();
    kept.keys.reset();
}

SInt32 PDECipherSelectAesRow(const PDECipherKeySet& keys, SInt32 keyID, SInt32 modelID) {
    return SelectRow(keys.AesKeyTb, kAesKeyTbRows, keyID, modelID);
}

SInt32 PDECipherSelectDesRow(const PDECipherKeySet& keys, SInt32 keyID, SInt32 modelID) {
    return SelectRow(keys.DesKeyTb, kDesKeyTbRows, keyID, modelID);
}
