/*
 * Finds plug-in bundles on disk, loads their shared libraries and obtains one print-dialog
 * extension interface from each. LoadBundle follows Info.plist from the extension type's UUID to
 * factory UUIDs, from those to function names, then calls the functions until one yields a
 * complete interface. Failures of a single bundle end up as text in its error field, so one bad
 * bundle does not stop the rest; BundleSet::load fails only when the folder cannot be read.
 * BundleSet owns the results: interfaces must be released before their libraries are closed,
 * because the Release code lives in those libraries.
 */
#include "Bundles.h"

#include "CF/Bundle.h"
#include "CF/CFBase.h"
#include "CF/PropertyList.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;

namespace pdehost {

namespace {

constexpr std::string_view kBundleSuffix = ".plugin";

// The system's libraries the bundles pulled in stay loaded for the life of
// the process, as the print dialog's system frameworks do; only the
// bundles' own code (everything under pluginFolder) is unloaded.  Some
// keep state past their own shutdown (net-snmp's MIB tables), which would
// otherwise go with the library and be lost.  A library is pinned once per
// process: each later bundle pins only the libraries it brought in.
void pinSystemLibraries(const std::string& pluginFolder) {
    static std::mutex lock;
    static std::unordered_set<std::string> pinned;
    // The loader is asked for its list before the lock is taken; the lock guards only the pinned
    // set and the dlopen calls.
    const std::vector<std::string> names = LoadedLibraryPaths();
    // The trailing slash keeps the match to whole folder names: with the folder /a/plugins,
    // /a/plugins/X is skipped but /a/plugins2/X is still pinned.
    const std::string prefix = fs::path(pluginFolder).lexically_normal().string() + "/";
    std::lock_guard<std::mutex> guard(lock);
    for (const std::string& name : names) {
        if (pinned.count(name)) continue;
        if (fs::path(name).lexically_normal().string().rfind(prefix, 0) == 0) continue;
        // RTLD_NOLOAD only finds a library that is already mapped, and RTLD_NODELETE marks it to
        // stay when its last user is closed. A name the loader cannot reopen is not recorded, so
        // it is tried again at the next bundle.
        if (::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) pinned.insert(name);
    }
}

// Compares the bytes, not the text, so letter case does not matter. Text that does not parse, or a
// null id, matches nothing.
bool sameUUID(const std::string& text, const CFUUIDRef& id) {
    CFUUIDRef u = CFUUIDCreateFromString(text);
    return u && id && CFUUIDBytesEqual(CFUUIDGetUUIDBytes(u), CFUUIDGetUUIDBytes(id));
}

std::string lower(std::string s) {
    // The cast matters for bytes above 127, as in UTF-8 file names: tolower is undefined for
    // negative values other than EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The entry of a dictionary keyed by UUID strings whose key names the same
// UUID as id (Info.plist may write them in either case).
CFTypeRef valueForUUID(const CFDictionaryRef& d, const CFUUIDRef& id) {
    if (!d) return nullptr;
    for (const auto& [key, value] : d->items)
        if (sameUUID(key, id)) return value;
    return nullptr;
}

// The names of the extension table's empty entries.
std::string emptyEntries(const PDEInterfaceVTbl* t) {
    std::string out;
    auto check = [&](const void* p, const char* name) {
        if (p) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    check(reinterpret_cast<const void*>(t->Retain), "Retain");
    check(reinterpret_cast<const void*>(t->Release), "Release");
    check(reinterpret_cast<const void*>(t->GetAPIVersion), "GetAPIVersion");
    check(reinterpret_cast<const void*>(t->Prologue), "Prologue");
    check(reinterpret_cast<const void*>(t->Initialize), "Initialize");
    check(reinterpret_cast<const void*>(t->Sync), "Sync");
    check(reinterpret_cast<const void*>(t->GetSummaryText), "GetSummaryText");
    check(reinterpret_cast<const void*>(t->Open), "Open");
    check(reinterpret_cast<const void*>(t->Close), "Close");
    check(reinterpret_cast<const void*>(t->Terminate), "Terminate");
    return out;
}

std::string hresult(PDEHResult r) {
    // Ten characters and the terminator fit. The cast prints a negative result as its bit pattern,
    // so -2147467262 becomes 0x80004002.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(r));
    return buf;
}

// Calls one factory and asks its instance for the extension interface.  The
// instance's own reference is given back before returning.
PDEInterface* instantiate(PDEPlugInFactoryFunction factory, const CFUUIDRef& typeID, std::string* why) {
    // The factory takes a raw object, so the type UUID is held by a reference of its own for the
    // length of the call.
    CFObject* rawType = CFBridgeRetainObject(typeID);
    void* instance = factory(nullptr, rawType);
    CFBridgeReleaseObject(rawType);
    if (!instance) {
        *why = "the factory answered no instance";
        return nullptr;
    }
    // An instance is a pointer to a structure whose first field is its function table, the COM
    // layout, hence the double indirection.
    const PDEIUnknownVTbl* unknown = *static_cast<PDEIUnknownVTbl**>(instance);
    if (!unknown || !unknown->QueryInterface || !unknown->Release) {
        *why = "the factory's instance has no usable IUnknown table";
        return nullptr;  // nothing safe to call on it
    }
    CFUUIDRef iid = CFUUIDCreateFromString(kPDEExtensionInterfaceIDString);
    PDEUUIDBytes iidBytes;
    const CFUUIDBytes b = CFUUIDGetUUIDBytes(iid);
    std::memcpy(iidBytes.byte, b.byte, sizeof iidBytes.byte);
    void* out = nullptr;
    PDEHResult hr = unknown->QueryInterface(instance, iidBytes, &out);
    // Released whether or not the query succeeded. On success the interface carries its own
    // reference, which the caller now owns.
    unknown->Release(instance);  // the factory's reference
    if (hr != kPDE_S_OK || !out) {
        *why = "QueryInterface for the extension interface answered " + hresult(hr) + (out ? "" : " and no interface");
        return nullptr;
    }
    auto* iface = static_cast<PDEInterface*>(out);
    if (!iface->vtable) {
        *why = "the extension interface has no table";
        return nullptr;
    }
    // Every entry is checked once here, so later callers can call through the table without
    // testing each pointer.
    std::string missing = emptyEntries(iface->vtable);
    if (!missing.empty()) {
        *why = "the extension interface's table has empty entries: " + missing;
        // Release may itself be one of the empty entries, so it is tested before the interface is
        // given back.
        if (iface->vtable->Release) iface->vtable->Release(&iface);
        return nullptr;
    }
    return iface;
}

}  // namespace

std::vector<std::string> LoadedLibraryPaths() {
    std::vector<std::string> names;
    // The lambda captures nothing, as a C callback requires, so the vector travels through the
    // data pointer. Returning 0 continues the walk; the main program is listed with an empty name
    // and is skipped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// Success is shown by a non-null iface; on failure error holds the reason, and neither iface nor
// library is set.
LoadedBundle LoadBundle(const std::string& folder) {
    LoadedBundle b;
    b.folder = folder;
    std::string name = fs::path(folder).filename().string();
    // "Tray.plugin" (11 characters) loses 7 and becomes "Tray". A folder named just ".plugin"
    // keeps its name, so the pane is not left empty.
    if (name.size() > kBundleSuffix.size() && name.ends_with(kBundleSuffix)) name.resize(name.size() - kBundleSuffix.size());
    b.pane = name;

    CFBundleRef bundle = CFBundleCreate(folder);
    if (!bundle) {
        // CFBundleCreate answers only null, so the property list is read again to find which
        // reason to report. The last branch is reached by elimination.
        PListReadResult info = CFPropertyListReadFile(folder + "/Contents/Info.plist");
        if (info.status == PListReadStatus::Missing)
            b.error = "no Contents/Info.plist";
        else if (info.status != PListReadStatus::Ok)
            b.error = "Contents/Info.plist is damaged: " + (info.error.empty() ? "cannot be read" : info.error);
        else if (!CFAsDictionary(info.value))
            b.error = "Contents/Info.plist is not a dictionary";
        else
            b.error = "Contents/Info.plist has no CFBundleIdentifier";
        return b;
    }
    b.identifier = bundle->identifier;
    CFDictionaryRef info = CFBundleGetInfoDictionary(bundle);

    CFUUIDRef typeID = CFUUIDCreateFromString(kPDEPlugInTypeIDString);
    CFTypeRef typesValue = CFDictionaryGetValue(info, "CFPlugInTypes");
    CFDictionaryRef types = CFAsDictionary(typesValue);
    if (!types) {
        b.error = typesValue ? "Info.plist's CFPlugInTypes is not a dictionary" : "Info.plist has no CFPlugInTypes";
        return b;
    }
    CFArrayRef factoryIDs = CFAsArray(valueForUUID(types, typeID));
    if (!factoryIDs || factoryIDs->items.empty()) {
        b.error = std::string("Info.plist's CFPlugInTypes lists no factory for the print-dialog extension type ") +
                  kPDEPlugInTypeIDString;
        return b;
    }
    CFTypeRef factoriesValue = CFDictionaryGetValue(info, "CFPlugInFactories");
    CFDictionaryRef factories = CFAsDictionary(factoriesValue);
    if (!factories) {
        b.error = factoriesValue ? "Info.plist's CFPlugInFactories is not a dictionary" : "Info.plist has no CFPlugInFactories";
        return b;
    }

    b.executable = bundle->executablePath();
    std::error_code ec;
    if (b.executable.empty() || !fs::is_regular_file(b.executable, ec)) {
        b.error = "no executable " + (b.executable.empty() ? std::string("(CFBundleExecutable missing)") : b.executable);
        return b;
    }
    ::dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of in the middle of a later call.
    // RTLD_LOCAL keeps one bundle's symbols from resolving another's, so bundles may export the
    // same factory name.
    void* library = ::dlopen(b.executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* e = ::dlerror();
        b.error = "cannot load " + b.executable + ": " + (e ? e : "unknown error");
        return b;
    }
    // Runs before any factory is called, so the system libraries stay even if this bundle is
    // closed again below. The parent folder is passed so that sibling bundles are not pinned
    // either.
    pinSystemLibraries(fs::path(folder).parent_path().string());

    // Each factory listed for the type in turn; the first that yields an
    // interface is the bundle's.
    std::string reasons;
    // Collects why each factory was passed over; the text is used only when none of them works.
    auto note = [&](const std::string& r) {
        if (!reasons.empty()) reasons += "; ";
        reasons += r;
    };
    for (const CFTypeRef& item : factoryIDs->items) {
        CFStringRef idText = CFAsString(item);
        CFUUIDRef factoryID = idText ? CFUUIDCreateFromString(idText->text) : nullptr;
        if (!factoryID) {
            note("factory entry " + (idText ? "\"" + idText->text + "\"" : std::string("(not a string)")) + " is not a UUID");
            continue;
        }
        const std::string idString = CFUUIDToString(factoryID);
        CFStringRef function = CFAsString(valueForUUID(factories, factoryID));
        if (!function || function->text.empty()) {
            note("CFPlugInFactories names no function for factory " + idString);
            continue;
        }
        ::dlerror();
        void* symbol = ::dlsym(library, function->text.c_str());
        if (!symbol) {
            note("the library exports no " + function->text);
            continue;
        }
        std::string why;
        PDEInterface* iface = instantiate(reinterpret_cast<PDEPlugInFactoryFunction>(symbol), typeID, &why);
        if (!iface) {
            note(function->text + ": " + why);
            continue;
        }
        b.factoryID = idString;
        b.factoryName = function->text;
        b.iface = iface;
        break;
    }
    if (!b.iface) {
        ::dlclose(library);
        b.error = reasons;
        return b;
    }
    // Stored only on success; the failure path above has already closed its handle, so unload will
    // not close it twice.
    b.library = library;
    b.iface->vtable->GetAPIVersion(b.iface, &b.version);
    return b;
}

BundleSet::~BundleSet() { unload(); }

// An empty pane list means every bundle in the folder. Returns true even when single bundles
// failed; callers look at each entry's error.
bool BundleSet::load(const std::string& pluginFolder, const std::vector<std::string>& panes, std::string* error) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(pluginFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        // Kept apart from ec, so that one entry that cannot be examined is left out without ending
        // the scan.
        std::error_code dirError;
        if (n.size() > kBundleSuffix.size() && n.ends_with(kBundleSuffix) && fs::is_directory(it->path(), dirError))
            names.push_back(n);
    }
    if (ec) {
        *error = "cannot read the plug-in folder " + pluginFolder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the load order repeatable.
    std::sort(names.begin(), names.end());

    std::vector<std::string> chosen;
    if (panes.empty()) {
        chosen = names;
    } else {
        for (const std::string& pane : panes) {
            // Letter case is ignored, so "tray" finds "Tray.plugin", and the spelling on disk is
            // used for the path.
            auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return lower(n) == lower(pane + std::string(kBundleSuffix));
            });
            // A missing pane becomes an entry with an error. It is added at once, ahead of the
            // loaded ones: asking for Tray, Nope, Output gives Nope, Tray, Output.
            if (found == names.end()) {
                LoadedBundle missing;
                missing.pane = pane;
                missing.folder = pluginFolder + "/" + pane + std::string(kBundleSuffix);
                missing.error = "no bundle " + pane + std::string(kBundleSuffix) + " in " + pluginFolder;
                bundles_.push_back(std::move(missing));
                continue;
            }
            if (find(pane) >= 0) continue;  // named twice
            chosen.push_back(*found);
        }
    }
    for (const std::string& n : chosen) bundles_.push_back(LoadBundle(pluginFolder + "/" + n));
    return true;
}

// Ignores case and also finds entries that failed to load, so an index does not imply a usable
// interface.
int BundleSet::find(const std::string& pane) const {
    for (size_t i = 0; i < bundles_.size(); ++i)
        if (lower(bundles_[i].pane) == lower(pane)) return int(i);
    return -1;
}

// Answers 0 without a call when there is no interface or it was already released. Release gets the
// address of a local copy, so b is cleared here explicitly.
PDEOSStatus BundleSet::release(LoadedBundle& b) {
    if (!b.iface || b.released) return 0;
    PDEInterface* iface = b.iface;
    PDEOSStatus result = iface->vtable->Release(&iface);
    b.iface = nullptr;
    b.released = true;
    return result;
}

void BundleSet::unload() {
    // All interfaces go first, while every library is still mapped; the libraries then close in
    // reverse order of loading. Cleared fields make a second call harmless, as when the destructor
    // follows an explicit unload.
    for (LoadedBundle& b : bundles_) release(b);
    for (auto it = bundles_.rbegin(); it != bundles_.rend(); ++it) {
        if (it->library) ::dlclose(it->library);
        it->library = nullptr;
    }
}

}  // namespace pdehost
