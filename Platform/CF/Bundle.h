// Bundles: folders holding Contents/Info.plist, Contents/Linux/<exe>.so and
// Contents/Resources.  A process-wide registry owns every bundle object, so a
// cached reference that a plug-in drops never frees a bundle still in use.
#pragma once

#include "CF/CFBase.h"

#include <string>
#include <vector>

class CFBundleObj;
using CFBundleRef = std::shared_ptr<CFBundleObj>;

class CFBundleObj {
public:
    std::string path;        // the bundle folder
    std::string identifier;  // CFBundleIdentifier
    CFDictionaryRef info;    // Info.plist (never none; empty when missing)

    std::string resourcesPath() const;     // <path>/Contents/Resources
    std::string executablePath() const;    // <path>/Contents/Linux/<CFBundleExecutable>.so
};

// Open (and register) the bundle in a folder; none when it has no Info.plist
// with a CFBundleIdentifier.  Opening the same folder again answers the
// registered object.
CFBundleRef CFBundleCreate(const std::string& folder);
// The registered bundle with that identifier (the first one registered when
// two folders share it), or none.
CFBundleRef CFBundleGetBundleWithIdentifier(const std::string& identifier);
CFDictionaryRef CFBundleGetInfoDictionary(const CFBundleRef& b);
CFTypeRef CFBundleGetValueForInfoDictionaryKey(const CFBundleRef& b, const std::string& key);
// A resource file: Resources/<name>.<type>, then Resources/en.lproj/<name>.<type>
// (and English.lproj).
// Empty when absent.
std::string CFBundleCopyResourcePath(const CFBundleRef& b, const std::string& name, const std::string& type);
// The text of key in string table <table>.strings (default "Localizable"),
// looked for in Resources/en.lproj, Resources/English.lproj, then Resources;
// the key itself when the table or key is missing.  A table is parsed once
// and again only when its file changes.
CFStringRef CFBundleCopyLocalizedString(const CFBundleRef& b, const std::string& key, const std::string& table);
// While one lives, each string table file is looked at once, at its first
// use, and answered as it was then: for one piece of work that looks many
// strings up (an update of a pane).  Per thread; scopes nest.
class CFBundleStringsScope {
public:
    CFBundleStringsScope();
    ~CFBundleStringsScope();
    CFBundleStringsScope(const CFBundleStringsScope&) = delete;
    CFBundleStringsScope& operator=(const CFBundleStringsScope&) = delete;
};
// Every registered bundle (for the host's dumps).
std::vector<CFBundleRef> CFBundleCopyAllRegistered();
// Forget every registration (tests).
void CFBundleResetRegistry();
