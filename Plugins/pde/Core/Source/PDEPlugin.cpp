/*
 * Presents the core to the print dialog as a CFPlugIn with C entry points. CorePluginFactory
 * stores the pane's identity and table in globals and makes a counted instance; asking that
 * instance for the extension interface gives a separate counted object whose table leads to the
 * MyPDEPlugIn functions. The prologue creates the context which the later entries receive back,
 * and terminate releases it. The cached bundle reference is shared by all of these and is looked
 * up again after being dropped.
 */
#include "PDEPlugin.h"

#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPreferences.h"
#include "PlugIn/PlugInRegistry.h"
#include "System/System.h"

#include <cstring>
#include <new>

namespace {

// Nothing thrown inside the core or a pane crosses the C interface: an
// entry answers -108 when memory ran out and -50 for anything else.  Each
// entry sees PDECustomize.plist as it is when the entry is called: the file
// is looked up once per entry, not at every setting read.
template <typename F>
PDEOSStatus Guarded(F&& operation) noexcept {
    try {
        // Built inside the try, so a throw while building it becomes a status as well. The
        // function is noexcept, and an exception that left it would end the process.
        PDECoreCustomizeScope customize;
        return operation();
    } catch (const std::bad_alloc&) {
        return kPDEMemFullErr;
    } catch (...) {
        return kPDEParamErr;
    }
}

void* MakeInstance(CFObject* requestedType, const char* paneName, const char* bundleID, OSType paneCode,
                   const PluginVTable* vtable);
PDEHResult QueryInterface(void* instance, PDEUUIDBytes iid, void** out);

// Each factory call overwrites these values. The prologue reads the name and table when it creates
// a context, so the factory has to run first.
const PluginVTable* globalVTable = nullptr;
OSType globalPaneCode = 0;
CFStringRef globalBundleID;
CFStringRef globalBundleName;
CFBundleRef globalBundleRef;

PDEOSStatus MyPDEPlugInPrologue(PDEContext* context, PDEOSType* creator, CFObject** userOptionKind,
                                CFObject** title, uint32_t* maxWidth, uint32_t* maxHeight) {
    return Guarded([&] {
        PDECoreContext* core = PDECoreCreateContext(globalBundleName, globalVTable);
        if (!core) return PDEOSStatus(kPDENotThisSession);
        // The handle is stored before the core prologue runs, so the caller has it even when that
        // call answers an error.
        if (context) *context = core;
        return PDECoreOnPrologue(core, creator, userOptionKind, title, maxWidth, maxHeight);
    });
}

PDEOSStatus MyPDEPlugInInitialize(PDEContext context, uint32_t* flags, PDECallback callback,
                                  PDEControlRef parentUserPane, PDEPrintSession session) {
    return Guarded([&] {
        return PDECoreOnInitialize(PDECoreContextFromHandle(context), flags, callback, parentUserPane, session);
    });
}

PDEOSStatus MyPDEPlugInSync(PDEContext context, PDEPrintSession session, uint8_t reinitialize) {
    return Guarded([&] { return PDECoreOnSync(PDECoreContextFromHandle(context), session, reinitialize != 0); });
}

PDEOSStatus MyPDEPlugInGetSummaryText(PDEContext context, CFObject** titles, CFObject** values) {
    // Cleared outside the guarded part, so the caller finds null and not stale pointers if the
    // core throws.
    if (titles) *titles = nullptr;
    if (values) *values = nullptr;
    return Guarded([&] {
        CFMutableArrayRef t, v;
        OSStatus err = PDECoreOnGetSummaryText(PDECoreContextFromHandle(context), &t, &v);
        // The print dialog owns the arrays: each crosses with one bridge retain.
        if (titles) *titles = t ? CFBridgeRetainObject(t) : nullptr;
        if (values) *values = v ? CFBridgeRetainObject(v) : nullptr;
        return err;
    });
}

PDEOSStatus MyPDEPlugInOpen(PDEContext context) {
    return Guarded([&] { return PDECoreOnOpen(PDECoreContextFromHandle(context)); });
}

PDEOSStatus MyPDEPlugInClose(PDEContext context) {
    return Guarded([&] { return PDECoreOnClose(PDECoreContextFromHandle(context)); });
}

// The error of the core's terminate is kept while the context is released, and is answered last.
// With no context the bundle is still dropped and the answer is success.
PDEOSStatus MyPDEPlugInTerminate(PDEContext context, PDEOSStatus /*status*/) {
    return Guarded([&] {
        OSStatus err = kPDENoErr;
        PDECoreContext* core = PDECoreContextFromHandle(context);
        if (core) {
            err = PDECoreOnTerminate(core);
            PDECoreReleaseContext(core);
        }
        PDECoreReleaseBundle();
        return err;
    });
}

// Callers reach these functions by position, so the order must follow the structure; the first
// slot is reserved and stays null.
const PDEIUnknownVTbl sMyIUnknownVTable = {
    nullptr,
    MyIUnknownQueryInterface,
    MyIUnknownRetain,
    MyIUnknownRelease,
};

// The entries are positional here too: the object's own retain, release and version come first,
// then the dialog's calls.
const PDEInterfaceVTbl sMyPDEVTable = {
    MyPMPluginRetain,      MyPMPluginRelease,         MyPMPluginGetAPIVersion, MyPDEPlugInPrologue,
    MyPDEPlugInInitialize, MyPDEPlugInSync,           MyPDEPlugInGetSummaryText, MyPDEPlugInOpen,
    MyPDEPlugInClose,      MyPDEPlugInTerminate,
};
}  // namespace

const PluginVTable* PDECoreGetGlobalVTable() { return globalVTable; }
OSType PDECoreGetPaneCode() { return globalPaneCode; }
CFStringRef PDECoreGetGlobalBundleName() { return globalBundleName; }
CFStringRef PDECoreGetGlobalBundleID() { return globalBundleID; }

void* CorePluginFactory(void* /*allocator*/, CFObject* requestedType, const char* paneName, const char* bundleID,
                        OSType paneCode, const PluginVTable* vtable) {
    // Stays null if MakeInstance throws, so the dialog sees a failed factory and no exception.
    void* result = nullptr;
    Guarded([&] {
        result = MakeInstance(requestedType, paneName, bundleID, paneCode, vtable);
        return PDEOSStatus(kPDENoErr);
    });
    return result;
}

namespace {
void* MakeInstance(CFObject* requestedType, const char* paneName, const char* bundleID, OSType paneCode,
                   const PluginVTable* vtable) {
    // The globals are set before anything else because PDECoreGetBundle below finds the bundle by
    // globalBundleID. A null name or identifier becomes an empty string.
    globalBundleName = CFSTR(paneName ? paneName : "");
    globalBundleID = CFSTR(bundleID ? bundleID : "");
    globalPaneCode = paneCode;
    globalVTable = vtable;

    void* result = nullptr;
    CFUUIDRef type = CFAsUUID(CFBridgeBorrow(requestedType));
    CFBundleRef bundle = PDECoreGetBundle();
    if (type && bundle) {
        CFDictionaryRef types = CFAsDictionary(CFBundleGetValueForInfoDictionaryKey(bundle, "CFPlugInTypes"));
        // CFPlugInTypes in the bundle's Info.plist maps a type's UUID to a list of factory UUIDs,
        // and the first one is taken. Without a valid factory UUID no instance is made and the
        // result is null.
        CFArrayRef factories = CFAsArray(CFDictionaryGetValue(types, CFUUIDToString(type)));
        CFStringRef first = CFAsString(CFArrayGetValueAtIndex(factories, 0));
        CFUUIDRef factoryID = first ? CFUUIDCreateFromString(first->text) : nullptr;
        if (factoryID) {
            // The count starts at 1, which is the caller's reference. If memory runs out the
            // result is null, and nothing has been registered yet.
            auto* instance = new (std::nothrow) MyIUnknownInstance{&sMyIUnknownVTable, 1, nullptr};
            if (instance) {
                // The instance holds its own reference to the factory ID and is counted with the
                // factory. MyIUnknownRelease undoes both when the last reference goes.
                instance->factoryID = CFBridgeRetainObject(factoryID);
                CFPlugInAddInstanceForFactory(factoryID);
                result = instance;
            }
        }
    }
    // A failed first lookup is tried again here.
    PDECoreRetainBundle();
    return result;
}
}  // namespace

PDEHResult MyIUnknownQueryInterface(void* instance, PDEUUIDBytes iid, void** out) {
    // This value is the answer if the guarded call throws before a result is stored; the output
    // pointer is then cleared too.
    PDEHResult result = kPDE_E_UNEXPECTED;
    if (Guarded([&] {
            result = QueryInterface(instance, iid, out);
            return PDEOSStatus(kPDENoErr);
        }) != kPDENoErr && out)
        *out = nullptr;
    return result;
}

namespace {
PDEHResult QueryInterface(void* instance, PDEUUIDBytes iid, void** out) {
    CFUUIDBytes requestedBytes;
    static_assert(sizeof(requestedBytes) == sizeof(iid));
    // The two UUID types are distinct structures of equal size, so the bytes are copied, and the
    // assertion stops the build if the sizes ever differ.
    std::memcpy(&requestedBytes, &iid, sizeof(iid));
    CFUUIDRef requested = CFUUIDCreateFromBytes(requestedBytes);
    if (!requested) return kPDE_E_UNEXPECTED;
    CFUUIDRef extension = CFUUIDCreateFromString(kPDEExtensionInterfaceIDString);
    if (!extension) return kPDE_E_UNEXPECTED;
    if (CFEqual(requested, extension)) {
        // The extension interface is a new object with its own count of 1; the instance's count
        // does not change, and each query makes another object.
        auto* iface = new (std::nothrow) PDEInterface{&sMyPDEVTable, 1};
        if (!iface) return kPDE_E_UNEXPECTED;
        if (out) *out = iface;
        return kPDE_S_OK;
    }
    if (CFEqual(requested, IUnknownUUID())) {
        // The instance itself is handed out, so it gains a reference: a count of 1 becomes 2 and
        // the caller owes one more release.
        MyIUnknownRetain(instance);
        if (out) *out = instance;
        return kPDE_S_OK;
    }
    if (out) *out = nullptr;
    return kPDE_E_NOINTERFACE;
}
}  // namespace

uint32_t MyIUnknownRetain(void* instance) {
    auto* self = static_cast<MyIUnknownInstance*>(instance);
    if (!self) return 0;
    return ++self->refCount;
}

// Answers the references left: 1 when the count was 2, and 0 when the object is deleted or the
// pointer is null.
uint32_t MyIUnknownRelease(void* instance) {
    auto* self = static_cast<MyIUnknownInstance*>(instance);
    if (!self || self->refCount == 0) return 0;
    if (--self->refCount > 0) return self->refCount;
    // Takes over the reference made in MakeInstance. The local keeps the ID alive for the
    // unregistering call and gives it up on return.
    CFTypeRef factoryID = CFBridgeReleaseObject(self->factoryID);
    CFPlugInRemoveInstanceForFactory(CFAsUUID(factoryID));
    delete self;
    return 0;
}

PDEOSStatus MyPMPluginRetain(PDEInterface* self) {
    if (self) ++self->refCount;
    return kPDENoErr;
}

// Takes the address of the caller's pointer, unlike MyPMPluginRetain, and clears it even when
// other references remain. The last release also drops the shared bundle reference.
PDEOSStatus MyPMPluginRelease(PDEInterface** selfPtr) {
    if (!selfPtr) return kPDENoErr;
    PDEInterface* self = *selfPtr;
    *selfPtr = nullptr;  // the caller's pointer is cleared first
    if (self && self->refCount > 0 && --self->refCount == 0) {
        PDECoreReleaseBundle();
        delete self;
    }
    return kPDENoErr;
}

PDEOSStatus MyPMPluginGetAPIVersion(PDEInterface* /*self*/, PDEAPIVersion* version) {
    if (version) *version = PDEAPIVersion{1, 0, 1, 0};
    return kPDENoErr;
}

// Keeps no count: the first successful lookup is cached and later calls return it. A failed lookup
// leaves null, so the next call tries again.
CFBundleRef PDECoreRetainBundle() {
    if (!globalBundleRef && globalBundleID) globalBundleRef = CFBundleGetBundleWithIdentifier(globalBundleID->text);
    return globalBundleRef;
}

CFBundleRef PDECoreGetBundle() { return PDECoreRetainBundle(); }

// Drops the one cached reference however often PDECoreRetainBundle was called; a later request
// finds the bundle by its identifier again.
void PDECoreReleaseBundle() { globalBundleRef.reset(); }

void LoggingVector(std::string_view format, const std::vector<CFFormatArg>& args) {
    // The text is limited to what the system encoding can hold ('?' for the
    // rest), then written as UTF-8, which is what this platform's terminals
    // and logs read.
    CFStringRef text = CFSTR(CFFormatVector(format, args));
    std::optional<std::string> bytes = CFStringToEncoding(text, CFStringGetSystemEncoding(), true);
    // The bytes are read back in the same encoding they were written in; any other would garble
    // the characters that survived.
    CFStringRef shown = bytes ? CFStringCreateWithBytes(bytes->data(), bytes->size(), CFStringGetSystemEncoding())
                              : nullptr;
    PFWriteStandardError(CFStringUTF8(shown));
}

// The key decides whether a message is new, not its text, so messages sharing a key are reported
// once even if their arguments differ.
void LoggingOnceVector(const std::string& key, std::string_view format, const std::vector<CFFormatArg>& args) {
    if (PFFirstReport(key)) LoggingVector(format, args);
}
