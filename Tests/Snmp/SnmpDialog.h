// One print dialog on a queue with a chosen device URI, its core context
// initialized, and the driver's PDECustomize.plist adjustable per test.
#pragma once

#include "PDECoreContext.h"
#include "TestSupport.h"

#include <functional>
#include <string>

// The pane whose core context the dialog makes, and the queue's PPD (empty:
// the bundled one).
struct SnmpDialogPane {
    std::string name = "Output";
    std::string ppdPath;
};

class SnmpDialog {
public:
    using Customize = std::function<void(const CFMutableDictionaryRef& root)>;
    // By default queries get one retry of 200 milliseconds.
    explicit SnmpDialog(const std::string& deviceURI, const Customize& customize = {},
                        const SnmpDialogPane& pane = {});
    ~SnmpDialog();
    SnmpDialog(const SnmpDialog&) = delete;
    SnmpDialog& operator=(const SnmpDialog&) = delete;

    PMPrintSession session() const { return session_; }
    PDECoreContext* context() const { return context_; }
    const TempRoot& root() const { return root_; }
    // Rewrite the driver's PDECustomize.plist.
    void customize(const Customize& change) const;

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    PDECoreContext* context_ = nullptr;
};

// PDECustomize.plist edits.
void SetTimeout(const CFMutableDictionaryRef& root, const char* group, const char* key, int value);
void RemoveGroup(const CFMutableDictionaryRef& root, const char* group);
void SetPrinterInfo(const CFMutableDictionaryRef& root, const char* key, const CFTypeRef& value);

inline constexpr const char* kModelName = "Quorvel Q7R-3";  // the bundled PPD's ModelName
