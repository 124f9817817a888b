// The bundle's doorway: the factory, the COM-style instance, the print
// dialog's extension interface, the cached bundle reference and Logging.
#pragma once

#include "CF/Bundle.h"
#include "PDECoreTypes.h"

#include <string>

struct MyIUnknownInstance {
    const PDEIUnknownVTbl* vtable;
    uint32_t refCount;
    CFObject* factoryID;  // one bridge retain held
};

// Called by the pane's exported factory with its constant name, identifier,
// four-character code and operation table, which the core keeps for the
// bundle's life.  Answers a new instance of the print dialog extension for
// the requested type (none for a type the bundle's Info.plist does not list,
// or when memory runs out).
void* CorePluginFactory(void* allocator, CFObject* requestedType, const char* paneName, const char* bundleID,
                        OSType paneCode, const PluginVTable* vtable);

PDEHResult MyIUnknownQueryInterface(void* instance, PDEUUIDBytes iid, void** out);
uint32_t MyIUnknownRetain(void* instance);
uint32_t MyIUnknownRelease(void* instance);

PDEOSStatus MyPMPluginRetain(PDEInterface* self);
PDEOSStatus MyPMPluginRelease(PDEInterface** self);
PDEOSStatus MyPMPluginGetAPIVersion(PDEInterface* self, PDEAPIVersion* version);

// The pane's globals, as the factory stored them.
const PluginVTable* PDECoreGetGlobalVTable();
CFStringRef PDECoreGetGlobalBundleName();
CFStringRef PDECoreGetGlobalBundleID();

// The pane's own bundle (borrowed).  Looked up lazily and cached; the cache
// is dropped when an interface object is freed and at every Terminate.
CFBundleRef PDECoreGetBundle();
CFBundleRef PDECoreRetainBundle();
void PDECoreReleaseBundle();

// Diagnostics to standard error: formatted with "%@" for values, limited to
// the system encoding with '?' where a character has no equivalent, written
// as UTF-8; nothing is added (no line end).
void LoggingVector(std::string_view format, const std::vector<CFFormatArg>& args);
template <class... Args>
void Logging(std::string_view format, Args&&... args) {
    LoggingVector(format, std::vector<CFFormatArg>{CFFormatArg(std::forward<Args>(args))...});
}
// The same, but only the first time `key` is given in this process (every
// bundle counts as one): for what is said about a file, keyed by the file
// and the reason.
void LoggingOnceVector(const std::string& key, std::string_view format, const std::vector<CFFormatArg>& args);
template <class... Args>
void LoggingOnce(const std::string& key, std::string_view format, Args&&... args) {
    LoggingOnceVector(key, format, std::vector<CFFormatArg>{CFFormatArg(std::forward<Args>(args))...});
}
