// The built bundles through the print dialog's plug-in ABI: a real dlopen, the
// factory named in Info.plist, the interface query and the reference counts.
#include "CF/Bundle.h"
#include "PlugIn/PDEInterface.h"
#include "PlugIn/PlugInRegistry.h"
#include "TestSupport.h"

#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {
// Turns UUID text into the struct the ABI passes by value. The copy reads sizeof out bytes from b,
// so the two structs must agree in size and byte order.
PDEUUIDBytes Bytes(const char* s) {
    CFUUIDBytes b = CFUUIDGetUUIDBytes(CFUUIDCreateFromString(s));
    PDEUUIDBytes out;
    std::memcpy(&out, &b, sizeof out);
    return out;
}

// Loads the built bundle the way a host would: the property list gives the factory's UUID and
// symbol name, and dlsym turns the name into a function. The driver must be seeded first, since
// the bundle is opened from there.
class PluginABI : public ::testing::Test {
protected:
    void SetUp() override {
        root.seedDriver();
        bundle = CFBundleCreate(root.driver() + "/PDEs/Output.plugin");
        ASSERT_NE(bundle, nullptr);
        CFDictionaryRef factories = CFAsDictionary(CFBundleGetValueForInfoDictionaryKey(bundle, "CFPlugInFactories"));
        ASSERT_EQ(CFDictionaryGetCount(factories), 1);
        // The key is the factory's UUID, under which live instances are counted; the value is the
        // symbol to look up.
        factoryID = CFDictionaryCopyKeys(factories)[0];
        std::string symbol = CFStringUTF8(CFAsString(CFDictionaryGetValue(factories, factoryID)));
        // RTLD_NOW makes an unresolved symbol fail here instead of at its first call, and
        // RTLD_LOCAL keeps the bundle's symbols out of the global scope.
        handle = dlopen(bundle->executablePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        factory = reinterpret_cast<PDEPlugInFactoryFunction>(dlsym(handle, symbol.c_str()));
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion ended SetUp early, so the handle may still be null.
        if (handle) dlclose(handle);
    }
    // Calls the factory with a bridged UUID that is held only for the call. A non-null result
    // carries one reference, which the caller must release.
    void* create(const char* type) {
        CFObject* raw = CFBridgeRetainObject(CFUUIDCreateFromString(type));
        void* instance = factory(nullptr, raw);
        CFBridgeReleaseObject(raw);
        return instance;
    }
    // An instance starts with a pointer to its function table, so its address can be read as a
    // pointer to that pointer.
    static const PDEIUnknownVTbl* vt(void* instance) { return *static_cast<PDEIUnknownVTbl**>(instance); }

    TempRoot root;
    CFBundleRef bundle;
    std::string factoryID;
    void* handle = nullptr;
    PDEPlugInFactoryFunction factory = nullptr;
};
}  // namespace

TEST_F(PluginABI, ExportsOnlyItsFactory) {
    EXPECT_EQ(dlsym(handle, "CorePluginFactory"), nullptr);
    EXPECT_EQ(dlsym(handle, "PDECoreOnSync"), nullptr);
    EXPECT_EQ(dlsym(handle, "PDECoreGetPaneCode"), nullptr);
    EXPECT_EQ(dlsym(handle, "gPDEPaneCode"), nullptr);
    EXPECT_EQ(create("11111111-2222-3333-4444-555555555555"), nullptr);  // a type Info.plist does not list
    // A refused type must not leave an instance counted.
    EXPECT_EQ(CFPlugInInstanceCount(factoryID), 0);
}

TEST_F(PluginABI, InstanceAndInterfaceCounts) {
    void* instance = create(kPDEPlugInTypeIDString);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(CFPlugInInstanceCount(factoryID), 1);

    void* same = nullptr;
    // This query answers with the instance itself and adds a reference, so the count is now 2.
    EXPECT_EQ(vt(instance)->QueryInterface(instance, Bytes(kPDEIUnknownIDString), &same), kPDE_S_OK);
    EXPECT_EQ(same, instance);

    PDEInterface* a = nullptr;
    PDEInterface* b = nullptr;
    EXPECT_EQ(vt(instance)->QueryInterface(instance, Bytes(kPDEExtensionInterfaceIDString), (void**)&a), kPDE_S_OK);
    EXPECT_EQ(vt(instance)->QueryInterface(instance, Bytes(kPDEExtensionInterfaceIDString), (void**)&b), kPDE_S_OK);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two queries for the extension interface give two objects, with a count of 1 apiece.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->refCount, 1u);
    EXPECT_EQ(b->refCount, 1u);

    // Starts non-null, so the check below proves that a refused query clears the pointer.
    void* none = instance;
    EXPECT_EQ(vt(instance)->QueryInterface(instance, Bytes("11111111-2222-3333-4444-555555555555"), &none),
              kPDE_E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    PDEAPIVersion version{};
    EXPECT_EQ(a->vtable->GetAPIVersion(a, &version), 0);
    EXPECT_EQ(version.buildVersionMajor, 1u);
    EXPECT_EQ(version.buildVersionMinor, 0u);
    EXPECT_EQ(version.baseVersionMajor, 1u);
    EXPECT_EQ(version.baseVersionMinor, 0u);

    // Release clears the caller's pointer first and answers 0 even when the object lives on.
    EXPECT_EQ(a->vtable->Retain(a), 0);
    // Release will null the pointer it is given, so a second one is needed to look at the object
    // and to give back the last reference. The count goes 1, 2, 1, then the object ends.
    PDEInterface* keep = a;
    EXPECT_EQ(a->vtable->Release(&a), 0);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(keep->refCount, 1u);
    EXPECT_EQ(keep->vtable->Release(&keep), 0);
    EXPECT_EQ(b->vtable->Release(&b), 0);

    // The factory's reference and the query's: two releases free the instance.
    EXPECT_EQ(vt(instance)->Release(instance), 1u);
    EXPECT_EQ(CFPlugInInstanceCount(factoryID), 1);
    EXPECT_EQ(vt(instance)->Release(instance), 0u);
    EXPECT_EQ(CFPlugInInstanceCount(factoryID), 0);
}

TEST_F(PluginABI, PrologueSlotsAndBundleAfterTerminate) {
    void* instance = create(kPDEPlugInTypeIDString);
    ASSERT_NE(instance, nullptr);
    PDEInterface* pde = nullptr;
    ASSERT_EQ(vt(instance)->QueryInterface(instance, Bytes(kPDEExtensionInterfaceIDString), (void**)&pde), 0);

    // One handle more than there are slots: the loop fills 0 to 9, and the eleventh Prologue has
    // to fail.
    PDEContext contexts[11] = {};
    for (int i = 0; i < 10; ++i) {
        PDEOSType creator = 0;
        CFObject* kind = nullptr;
        CFObject* title = nullptr;
        uint32_t w = 0, h = 0;
        ASSERT_EQ(pde->vtable->Prologue(&contexts[i], &creator, &kind, &title, &w, &h), 0);
        // The first letter takes the top byte, so the four letters give 0x4F564F75.
        EXPECT_EQ(creator, uint32_t('O') << 24 | uint32_t('V') << 16 | uint32_t('O') << 8 | uint32_t('u'));
        EXPECT_EQ(CFStringUTF8(CFAsString(CFBridgeBorrow(kind))), "jp.orvanta.print.pde.Q7R-3.Output");
        EXPECT_EQ(CFStringUTF8(CFAsString(CFBridgeBorrow(title))), "Output");
    }
    PDEOSType creator = 0;
    CFObject* kind = nullptr;
    CFObject* title = nullptr;
    uint32_t w = 0, h = 0;
    EXPECT_EQ(pde->vtable->Prologue(&contexts[10], &creator, &kind, &title, &w, &h), -9530);
    // A refused Prologue leaves the handle null, which the closing loop relies on when it passes
    // this entry to Terminate.
    EXPECT_EQ(contexts[10], nullptr);

    // Ending one context is enough to drop the cached bundle, although nine others are still open.
    EXPECT_EQ(pde->vtable->Terminate(contexts[0], 0), 0);
    EXPECT_EQ(pde->vtable->Terminate(nullptr, 0), 0);
    // The bundle cache was dropped: with the bundle no longer registered the
    // factory (which reads the bundle's Info.plist) finds nothing, and once
    // it is registered again the lookup finds it.
    CFBundleResetRegistry();
    EXPECT_EQ(create(kPDEPlugInTypeIDString), nullptr) << "the bundle was still cached after Terminate";
    ASSERT_TRUE(CFBundleCreate(root.driver() + "/PDEs/Output.plugin"));
    void* again = create(kPDEPlugInTypeIDString);
    ASSERT_NE(again, nullptr) << "the bundle was not looked up again after Terminate";
    vt(again)->Release(again);
    // The slot is used again.
    EXPECT_EQ(pde->vtable->Prologue(&contexts[0], &creator, &kind, &title, &w, &h), 0);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFBridgeBorrow(kind))), "jp.orvanta.print.pde.Q7R-3.Output");
    // Entry 0 holds the context from the reused slot and entry 10 is null, which Terminate
    // accepts.
    for (PDEContext c : contexts) pde->vtable->Terminate(c, 0);

    pde->vtable->Release(&pde);
    vt(instance)->Release(instance);
    EXPECT_EQ(CFPlugInTotalInstanceCount(), 0);
}
