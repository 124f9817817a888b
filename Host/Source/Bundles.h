// Finding and loading the print-dialog extension bundles of a plug-in folder.
#pragma once

#include "PlugIn/PDEInterface.h"

#include <string>
#include <vector>

namespace pdehost {

struct LoadedBundle {
    std::string pane;         // the folder's name without ".plugin"
    std::string folder;       // the bundle folder
    std::string identifier;   // CFBundleIdentifier
    std::string factoryID;    // the factory's UUID (upper-case canonical form)
    std::string factoryName;  // the exported factory function
    std::string executable;   // Contents/Linux/<exe>.so
    PDEAPIVersion version{};  // what GetAPIVersion answered
    void* library = nullptr;  // dlopen handle
    PDEInterface* iface = nullptr;
    bool released = false;    // the interface was released
    std::string error;        // why it did not load (empty when it did)

    bool usable() const { return iface && !released; }
};

class BundleSet {
public:
    BundleSet() = default;
    BundleSet(const BundleSet&) = delete;
    BundleSet& operator=(const BundleSet&) = delete;
    ~BundleSet();

    // Loads every "*.plugin" folder in pluginFolder (sorted by name), or only
    // the panes named, in that order.  A bundle that fails is kept with its
    // error; the others load regardless.  False when the folder cannot be
    // read at all (*error says why).
    bool load(const std::string& pluginFolder, const std::vector<std::string>& panes, std::string* error);

    std::vector<LoadedBundle>& bundles() { return bundles_; }
    const std::vector<LoadedBundle>& bundles() const { return bundles_; }
    // Case-insensitive pane name; -1 when there is none.
    int find(const std::string& pane) const;

    // Releases one bundle's interface (vtable->Release) and answers what
    // Release answered; nothing happens (0) when it is already released.
    PDEOSStatus release(LoadedBundle& b);
    // Releases every interface still held, then closes the libraries.  Call
    // only when nothing made by a bundle is alive any more.
    void unload();

private:
    std::vector<LoadedBundle> bundles_;
};

// The paths of the shared libraries loaded in the process now (the program
// itself not among them).
std::vector<std::string> LoadedLibraryPaths();

// Loads one bundle folder: Info.plist -> factory UUID and name -> dlopen,
// dlsym, factory call -> QueryInterface for the extension interface.
LoadedBundle LoadBundle(const std::string& folder);

}  // namespace pdehost
