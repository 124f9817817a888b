#include "PDEConstraintPPD.h"

#include "PDEConstraintControls.h"
#include "PDEConstraintPaperName.h"
#include "PDEConstraintPasses.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using namespace constraintpass;

std::string_view Option1(const ppd_const_t& c) { return FieldText(c.option1, sizeof c.option1); }
std::string_view Choice1(const ppd_const_t& c) { return FieldText(c.choice1, sizeof c.choice1); }
std::string_view Option2(const ppd_const_t& c) { return FieldText(c.option2, sizeof c.option2); }
std::string_view Choice2(const ppd_const_t& c) { return FieldText(c.choice2, sizeof c.choice2); }


// The PPD's options as one pass finds them: each keyword looked up in the
// PPD once (the PPD does not change during a pass).
class PassOptions {
public:
    explicit PassOptions(ppd_file_t* ppd) : ppd_(ppd) {}
    ppd_file_t* ppd() const { return ppd_; }
    // As UIConstraintsPPDFindOption; none for a keyword longer than a PPD's.
    ppd_option_t* find(std::string_view keyword) {
        if (keyword.empty() || keyword.size() > PPD_MAX_NAME - 1) return nullptr;
        for (const auto& [known, option] : found_)
            if (known == keyword) return option;
        ppd_option_t* option = UIConstraintsPPDFindOption(ppd_, std::string(keyword).c_str());
        found_.emplace_back(std::string(keyword), option);
        return option;
    }

private:
    ppd_file_t* ppd_;
    std::vector<std::pair<std::string, ppd_option_t*>> found_;
};

// The index of the first choice of the row's option whose keyword is
// `choice` exactly, or -1.
SInt32 ChoiceIndex(PassOptions& options, const CFStringRef& rowKey, std::string_view choice) {
    if (choice.size() > PPD_MAX_NAME) return -1;
    return UIConstraintsPPDChoiceIndexOf(options.find(CFStringUTF8(rowKey)), choice);
}

// A pop-up or radio group loses the item of choice2; when the model
// dictionary holds choice2 for the row's key the selection moves to the first
// item left and the ticket is written; a control left with one item is
// disabled.
void DisableChoice(ControlRef control, bool radio, const ControlTableEntry& row, PassOptions& options,
                   std::string_view choice2, PMPrintSession session) {
    if (!row.option) return;
    const SInt32 choice = ChoiceIndex(options, row.key, choice2);
    if (choice < 0) return;
    if (GetControl32BitMaximum(control) >= 1 && ItemEnabled(control, radio, choice + 1))
        DisableItem(control, radio, choice + 1);
    const auto current = ModelString(session, CFStringUTF8(row.key));
    if (!current) return;
    if (*current == choice2) {
        const SInt32 first = FirstEnabledItem(control, radio);
        if (first > 0) {
            SetControl32BitValue(control, first);
        } else {
            SetControl32BitValue(control, 1);
            DisableControl(control);
        }
        if (radio) PDECustomSetJobTicketWithRadioButtonArgument(row.key, control, row.option, session);
        else PDECustomSetJobTicketWithPopupButtonArgument(row.key, control, row.option, session);
    }
    if (EnabledItemCount(control, radio) == 1) DisableControl(control);
}

// A check box showing choice2 (when the model dictionary holds it) takes the
// other value and writes the ticket; the box is disabled in any case.
void DisableCheckBox(ControlRef control, const ControlTableEntry& row, PassOptions& options, std::string_view choice2,
                     PMPrintSession session) {
    SInt32 index = ChoiceIndex(options, row.key, choice2);
    if (index > 1) index = -1;  // a check box shows the first two choices only
    const auto current = ModelString(session, CFStringUTF8(row.key));
    if (index >= 0 && current && *current == choice2 && GetControl32BitValue(control) == index) {
        SetControl32BitValue(control, 1 - index);
        PDECustomSetJobTicketWithCheckboxArgument(row.key, control, row.option, session);
    }
    DisableControl(control);
}

// ------------------------------------------------------------ option1's value

// Option1's current choice: the pass's cache, the model dictionary, the
// document's paper for "PageSize" (both remembered in the cache), else the
// choice the PPD marks (else its default).
std::optional<std::string> CurrentChoice(PassOptions& options, std::string_view option1, PMPrintSession session,
                                         ConstraintValueCache& cache) {
    if (const std::string* cached = cache.Find(option1)) return *cached;
    std::optional<std::string> value = ModelString(session, option1);
    if (!value && option1 == "PageSize") {
        Boolean mustRelease = false;
        if (CFStringRef paper = GetPaperNameByStandardTicketArgument(&mustRelease, session))
            value = CFStringUTF8(paper);
    }
    if (value) {
        cache.Add(option1, *value);
        return value;
    }
    return UIConstraintsPPDCurrentChoiceOf(options.ppd(), options.find(option1));
}

// One constraint's effect on the row's control (see
// UIConstraintsPPDDisableSingleControlOrItemArgument).
void DisableSingleControlOrItem(WindowRef window, const ControlTableEntry& row, PassOptions& options,
                                const ppd_const_t& constraint, PMPrintSession session) {
    ControlRef control = FindControl(window, row.controlID);
    if (!control || row.kind == kControlKindIcon) return;
    const std::string_view choice2 = Choice2(constraint);
    if (choice2.empty()) {
        DisableControl(control);
        return;
    }
    switch (row.kind) {
    case kControlKindPopupButton: DisableChoice(control, false, row, options, choice2, session); break;
    case kControlKindRadioGroup: DisableChoice(control, true, row, options, choice2, session); break;
    case kControlKindCheckBox: DisableCheckBox(control, row, options, choice2, session); break;
    default: DisableControl(control); break;
    }
}

}  // namespace

// ------------------------------------------------------------------ the copy

OSStatus UIConstraintsPPDInitializeArgument(PDEPPDConstraintCopy* copy, PMPrintSession session) {
    if (!copy) return kPDENoErr;
    UIConstraintsPPDFinalize(copy);
    ppd_file_t* ppd = PPDOf(session);
    if (!ppd || ppd->num_consts <= 0 || !ppd->consts) return kPDENoErr;
    auto* constraints = static_cast<ppd_const_t*>(std::calloc(size_t(ppd->num_consts), sizeof(ppd_const_t)));
    if (!constraints) return kPDENoErr;
    std::memcpy(constraints, ppd->consts, size_t(ppd->num_consts) * sizeof(ppd_const_t));
    copy->constraints = constraints;
    copy->count = ppd->num_consts;
    return kPDENoErr;
}

OSStatus UIConstraintsPPDFinalize(PDEPPDConstraintCopy* copy) {
    if (!copy) return kPDENoErr;
    std::free(copy->constraints);
    copy->constraints = nullptr;
    copy->count = 0;
    return kPDENoErr;
}

// ----------------------------------------------------------- the pane lists

ppd_const_t* CreateUIConstrainstPPDListForEveryUserPaneArgument(const SetupPPDKeyEntry* keys, SInt32* count,
                                                               PMPrintSession session) {
    if (count) *count = 0;
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return nullptr;
    const PDEPPDConstraintCopy& copy = context->ppdConstraints;

    // 1. The key rows up to the first empty key.
    std::vector<std::string_view> paneKeys;
    for (const SetupPPDKeyEntry* row = keys; row && row->key[0] != '\0'; ++row) paneKeys.push_back(KeyOf(*row));

    // 2. The constraints that touch a key, in copy order.
    const SInt32 considered = copy.constraints ? std::min(copy.count, kPPDConstraintListMax) : 0;
    std::vector<SInt32> marked;
    for (SInt32 i = 0; i < considered; ++i) {
        const ppd_const_t& c = copy.constraints[i];
        for (std::string_view key : paneKeys) {
            if (key == Option1(c) || key == Option2(c)) {
                marked.push_back(i);
                break;
            }
        }
    }

    // 3. The list, and a node for it at the end of the chain.
    auto* list = static_cast<ppd_const_t*>(std::calloc(std::max<size_t>(marked.size(), 1), sizeof(ppd_const_t)));
    if (!list) return nullptr;
    for (size_t i = 0; i < marked.size(); ++i) list[i] = copy.constraints[marked[i]];
    if (count) *count = SInt32(marked.size());

    if (auto* node = new (std::nothrow) PDEPPDConstraintNode{nullptr, nullptr, nullptr, list}) {
        node->self = node;
        PDEPPDConstraintChain& chain = context->ppdConstraintChain;
        if (!chain.first) {
            chain.first = node;
            chain.count = 1;
        } else {
            PDEPPDConstraintNode* last = chain.first;
            for (SInt32 i = 1; i < chain.count && last->next; ++i) last = last->next;
            last->next = node;
            node->previous = last;
            ++chain.count;
        }
    }
    return list;
}

void UIConstraintsPPDReleaseChain(PDEPPDConstraintChain* chain) {
    if (!chain) return;
    PDEPPDConstraintNode* node = chain->first;
    for (SInt32 i = 0; node && i < chain->count; ++i) {
        PDEPPDConstraintNode* next = node->next;
        delete node;
        node = next;
    }
    chain->first = nullptr;
    chain->count = 0;
}

OSStatus ReleaseUIConstrainstPPDListForEveryUserPaneArgument(PMPrintSession session) {
    if (PDECoreContext* context = PDECoreGetContextArgument(session))
        UIConstraintsPPDReleaseChain(&context->ppdConstraintChain);
    return kPDENoErr;
}

// ------------------------------------------------------------------ the pass

OSStatus UIConstraintsPPDDisableSingleControlOrItemArgument(WindowRef window, const ControlTableEntry& row,
                                                            ppd_file_t* ppd, const ppd_const_t& constraint,
                                                            PMPrintSession session) {
    PassOptions options(ppd);
    DisableSingleControlOrItem(window, row, options, constraint, session);
    return kPDENoErr;
}

OSStatus UpdateUIConstraintsPPDImplementArgument(const ControlTableEntry* table, SInt32 rowCount,
                                                 const ppd_const_t* list, SInt32 listCount,
                                                 const SetupPPDKeyEntry* keys, SInt32 keyCount, WindowRef window,
                                                 PMPrintSession session, ConstraintValueCache& cache) {
    ppd_file_t* ppd = PPDOf(session);
    if (!ppd || !list || !table) return kPDENoErr;
    PassOptions options(ppd);
    for (SInt32 i = 0; i < listCount; ++i) {
        const ppd_const_t& constraint = list[i];
        // 1. Option1 must be an option of the PPD.
        if (!options.find(Option1(constraint))) continue;
        // 2-3. Its current choice against choice1, as written.
        const auto current = CurrentChoice(options, Option1(constraint), session, cache);
        if (!current || *current != Choice1(constraint)) continue;
        for (SInt32 r = 0; r < rowCount; ++r) {
            const ControlTableEntry& row = table[r];
            if (!row.key || CFStringUTF8(row.key) != Option2(constraint)) continue;
            DisableSingleControlOrItem(window, row, options, constraint, session);
            UIConstraintsPPDDisableRelatedControl(window, row, keys, keyCount);
            break;
        }
    }
    return kPDENoErr;
}

OSStatus UpdateUIConstraintsPPDArgument(const ControlTableEntry* table, SInt32 rowCount, const ppd_const_t* list,
                                        SInt32 listCount, const SetupPPDKeyEntry* keys, SInt32 keyCount,
                                        WindowRef window, PMPrintSession session) {
    PDECoreModelDictionaryScope model(session);
    ConstraintValueCache cache;
    return UpdateUIConstraintsPPDImplementArgument(table, rowCount, list, listCount, keys, keyCount, window, session,
                                                   cache);
}

#pragma GCC diagnostic pop
