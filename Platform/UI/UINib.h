// Nib files: window layouts in the toolkit's own XML format (docs/nib-format.md).
#pragma once

#include "CF/Bundle.h"
#include "UI/UIToolkit.h"

typedef struct OpaqueIBNibRef* IBNibRef;

// The nib <name>.nib in the bundle's resources (Resources/, then
// Resources/en.lproj/).  kNibErrFileNotFound when there is none,
// kNibErrMalformed when it is not a well-formed nib.
OSStatus CreateNibReferenceWithCFBundle(const CFBundleRef& bundle, const CFStringRef& nibName, IBNibRef* outNib);
OSStatus UICreateNibReferenceFromFile(const std::string& path, IBNibRef* outNib);
void DisposeNibReference(IBNibRef nib);
// A new, hidden window built from the nib's window of that name;
// kNibErrObjectNotFound when the nib has none.
OSStatus CreateWindowFromNib(IBNibRef nib, const CFStringRef& windowName, WindowRef* outWindow);
// The names of the nib's windows, in file order.
std::vector<std::string> UICopyNibWindowNames(IBNibRef nib);
