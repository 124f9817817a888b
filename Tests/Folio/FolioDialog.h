// Print dialogs of the Folio pane on one queue of a temporary root: the
// built driver folder, the Folio bundle as the core's bundle (its texts),
// a core context named "Folio" for each dialog, and the per-user file and
// constraint rules a test lays down.
#pragma once

#include "FolioLists.h"
#include "PDECoreTypes.h"
#include "TestSupport.h"

#include <string>
#include <vector>

class FolioQueue {
public:
    // ppd: a fixture's path, or the bundled PPD; cst: a constraint-file
    // fixture (Plist/...) installed as the driver's, or the shipped one.
    explicit FolioQueue(const std::string& ppd = "", const std::string& cst = "");
    ~FolioQueue();
    FolioQueue(const FolioQueue&) = delete;
    FolioQueue& operator=(const FolioQueue&) = delete;

    // A new print dialog on the queue, its core context initialized and its
    // constraint rules built; it lives as long as the queue.
    PMPrintSession OpenDialog();
    PMPrintSession session() const { return sessions_.front(); }

    const TempRoot& root() const { return root_; }
    std::string userPListPath() const;
    // Copies a per-user fixture (Plist/...) into place.
    void SeedUser(const std::string& fixture) const;
    // The per-user file as it is now (an empty dictionary without one).
    CFMutableDictionaryRef User() const;

private:
    TempRoot root_;
    void* factory_ = nullptr;
    std::vector<PMPrintSession> sessions_;
};

// The names of the table's lists, in order, up to the first entry without.
std::vector<std::string> TableNames(const FolioLists& lists);
// The "PP-Name" of each entry of the dictionary's "PP-Array" ("" for an
// entry without).
std::vector<std::string> StoredNames(const CFDictionaryRef& user);
// A row as the list-edit dialog makes it: used, with pages (none for a body
// row) and its five choices.
FolioRow PageRow(const char* pages, const char* printType, const char* source = "Same", const char* staple = "Same",
                 const char* punch = "Same", const char* finish = "False");
FolioRow BodyRow(SInt16 startPage, const char* printType = "Single");
