/* The print dialog's plug-in ABI, shared by the host and every bundle.
 *
 * Plain C layout: a COM-style IUnknown table (reserved entry, QueryInterface,
 * AddRef, Release) on the factory instance, and the print-dialog extension
 * table of ten operations on the interface object that QueryInterface hands
 * out.  Values cross as opaque pointers to the platform's objects; both sides
 * link the same platform library.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
class CFObject;
extern "C" {
#else
typedef struct CFObject CFObject;
#endif

typedef int32_t PDEOSStatus;
typedef uint32_t PDEOSType;
typedef int32_t PDEHResult;

typedef struct PDEUUIDBytes {
    uint8_t byte[16];
} PDEUUIDBytes;

typedef struct OpaquePMPrintSession* PDEPrintSession;
typedef struct OpaqueControlRef* PDEControlRef;
typedef void* PDEContext;
typedef void* PDECallback; /* the print dialog's callback: not used */

enum {
    kPDE_S_OK = 0,
    kPDE_E_NOINTERFACE = (int32_t)0x80000004,
    kPDE_E_UNEXPECTED = (int32_t)0x8000FFFF
};

/* "A996FD7E-B738-11D3-8519-0050E4603277" */
#define kPDEExtensionInterfaceIDString "A996FD7E-B738-11D3-8519-0050E4603277"
/* The print-dialog extension type the host asks the factory for. */
#define kPDEPlugInTypeIDString "5E9D3B1A-7C42-4F0E-9A61-3C7D2B8E4F10"
#define kPDEIUnknownIDString "00000000-0000-0000-C000-000000000046"

typedef struct PDEIUnknownVTbl {
    void* reserved;
    PDEHResult (*QueryInterface)(void* instance, PDEUUIDBytes iid, void** out);
    uint32_t (*AddRef)(void* instance);
    uint32_t (*Release)(void* instance);
} PDEIUnknownVTbl;

typedef struct PDEAPIVersion {
    uint32_t buildVersionMajor;
    uint32_t buildVersionMinor;
    uint32_t baseVersionMajor;
    uint32_t baseVersionMinor;
} PDEAPIVersion;

struct PDEInterface;

typedef struct PDEInterfaceVTbl {
    PDEOSStatus (*Retain)(struct PDEInterface* self);
    PDEOSStatus (*Release)(struct PDEInterface** self);
    PDEOSStatus (*GetAPIVersion)(struct PDEInterface* self, PDEAPIVersion* version);
    PDEOSStatus (*Prologue)(PDEContext* context, PDEOSType* creator, CFObject** userOptionKind, CFObject** title,
                            uint32_t* maxWidth, uint32_t* maxHeight);
    PDEOSStatus (*Initialize)(PDEContext context, uint32_t* flags, PDECallback callback, PDEControlRef parentUserPane,
                              PDEPrintSession session);
    PDEOSStatus (*Sync)(PDEContext context, PDEPrintSession session, uint8_t reinitialize);
    PDEOSStatus (*GetSummaryText)(PDEContext context, CFObject** titles, CFObject** values);
    PDEOSStatus (*Open)(PDEContext context);
    PDEOSStatus (*Close)(PDEContext context);
    PDEOSStatus (*Terminate)(PDEContext context, PDEOSStatus status);
} PDEInterfaceVTbl;

typedef struct PDEInterface {
    const PDEInterfaceVTbl* vtable;
    uint32_t refCount;
} PDEInterface;

/* Every bundle exports one factory of this shape, named in Info.plist's
 * "CFPlugInFactories".  typeID is a borrowed UUID object. */
typedef void* (*PDEPlugInFactoryFunction)(void* allocator, CFObject* typeID);

/* Ownership of the two summary arrays and of the title: the title is lent
 * (the plug-in keeps it); the summary arrays are handed over with one bridge
 * retain each, which the caller gives back with CFBridgeReleaseObject. */

#ifdef __cplusplus
}
#endif
