// Set-up shared by the tests that run the core with a pane table of their
// own: a print session on a queue of the temporary root, and the root's
// Output bundle made the core's bundle with a test nib and that table.
#pragma once

#include "PDECoreTypes.h"
#include "TestSupport.h"

#include <string>

// A session on the queue, with the PPD installed for it (TempRoot::addQueue)
// and an LPD device URI on the loopback address.
PMPrintSession CreateTestSession(const std::string& queue, const std::string& installedPPD);

// Copies the nib into the root's Output bundle, registers that bundle as the
// only one and runs the core's factory with the pane table, as the bundle's
// exported factory would.  Answers the factory instance (release it with
// MyIUnknownRelease).
void* RegisterTestPaneBundle(const TempRoot& root, const std::string& nibPath, const PluginVTable* vtable);
