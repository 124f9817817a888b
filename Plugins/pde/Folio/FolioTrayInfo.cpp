#include "FolioTrayInfo.h"

#include "CFHelpers.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"

#include <algorithm>

namespace {

constexpr UInt32 kHeadingLine = 1;
constexpr UInt32 kInputSlotLabelLine = 2;
constexpr UInt32 kSeparatorLine = 12;
constexpr UInt32 kGroupStep = 100;

// The media options in the order of their lines; the label of the i-th is
// line 4 + 2i, its value the line after.
constexpr std::array<TrayInfoOption, 4> kMediaOptions = {kTrayInfoMediaType, kTrayInfoMediaColor,
                                                         kTrayInfoPrepunched, kTrayInfoMediaWeight};

bool IsAuto(const CFStringRef& inputSlot) { return CFStringEqualsIgnoringCase(CFStringUTF8(inputSlot), "Auto"); }

}  // namespace

FolioTrayInfo::FolioTrayInfo() = default;
FolioTrayInfo::~FolioTrayInfo() = default;

TrayInfoOptions FolioTrayInfo::Options() const { return TrayInfoBorrowOptions(options); }

void FolioTrayInfoSetup(FolioTrayInfo* info, ppd_file_t* ppd, const CFDictionaryRef& model) {
    if (!info) return;
    info->valid = false;
    info->body = TrayInfoItem{.enabled = 1, .index = 0};
    info->trays.clear();
    info->itemStates.clear();
    for (size_t o = 0; o < kTrayInfoOptionCount; ++o)
        info->options[o].reset(ppd ? CreatePPDUIOption(ppd, kTrayInfoOptionKeywords[o]) : nullptr);
    const PPDUIOption* slots = info->Option(kTrayInfoInputSlot);
    const bool media = std::any_of(kMediaOptions.begin(), kMediaOptions.end(),
                                   [&](TrayInfoOption o) { return info->options[o] != nullptr; });
    if (!slots || !media) return;
    for (SInt16 i = 1; i < slots->itemCount; ++i)
        info->trays.push_back(TrayInfoItem{.enabled = 1, .index = i, .inputSlot = PPDUIOptionIndexToKey(slots, i)});
    info->itemStates.assign(size_t(slots->itemCount), 1);
    info->valid = GetTrayTicketInfo(info, model) == 1;
}

SInt32 GetTrayTicketInfo(FolioTrayInfo* info, const CFDictionaryRef& model) {
    if (!info || !info->Option(kTrayInfoInputSlot)) return 0;
    const TrayInfoOptions options = info->Options();
    UpdateTrayInfoItem(options, &info->body, model, true);
    UpdateTrayInfoItemsWithTrayList(options, info->trays, model);
    ValidateTrayTicketItem(options, &info->body);
    for (TrayInfoItem& tray : info->trays) ValidateTrayTicketItem(options, &tray);
    return 1;
}

void FolioTrayInfoSetEnabledStates(FolioTrayInfo* info, std::span<const UInt8> states) {
    if (!info) return;
    for (size_t i = 0; i < info->trays.size() && i + 1 < states.size(); ++i)
        info->trays[i].enabled = states[i + 1] ? 1 : 0;
}

FolioTrayInfoChange FolioTrayInfoRefresh(FolioTrayInfo* info, const CFDictionaryRef& model,
                                         const std::span<const UInt8>* states) {
    if (!info) return FolioTrayInfoChange::kNone;
    const bool wasAuto = IsAuto(info->body.inputSlot);
    GetTrayTicketInfo(info, model);
    if (!states) return FolioTrayInfoChange::kNone;
    const size_t n = std::min(states->size(), info->itemStates.size());
    const bool changed = !std::equal(states->begin(), states->begin() + n, info->itemStates.begin());
    if (changed) std::copy_n(states->begin(), n, info->itemStates.begin());
    if (!info->valid) return FolioTrayInfoChange::kNone;
    if (!changed && wasAuto == IsAuto(info->body.inputSlot)) return FolioTrayInfoChange::kRedraw;
    FolioTrayInfoSetEnabledStates(info, info->itemStates);
    return FolioTrayInfoChange::kRebuild;
}

const TrayInfoItem* FolioTrayInfoFindTray(const FolioTrayInfo& info, const CFStringRef& inputSlot) {
    if (!inputSlot) return nullptr;
    for (const TrayInfoItem& tray : info.trays)
        if (tray.inputSlot && CFStringUTF8(tray.inputSlot) == CFStringUTF8(inputSlot)) return &tray;
    return nullptr;
}

std::vector<UInt32> FolioTrayInfoItemIDs(const FolioTrayInfo& info) {
    std::vector<UInt32> ids;
    if (!info.valid) return ids;
    auto media = [&](UInt32 group) {
        for (size_t m = 0; m < kMediaOptions.size(); ++m) {
            if (!info.options[kMediaOptions[m]]) continue;
            ids.push_back(group + 4 + UInt32(2 * m));
            ids.push_back(group + 5 + UInt32(2 * m));
        }
    };
    ids.push_back(kHeadingLine);
    if (info.Option(kTrayInfoInputSlot)) {
        ids.push_back(kInputSlotLabelLine);
        ids.push_back(kInputSlotLabelLine + 1);
    }
    if (IsAuto(info.body.inputSlot)) media(0);
    ids.push_back(kSeparatorLine);
    for (size_t t = 0; t < info.trays.size(); ++t) {
        if (!info.trays[t].enabled) continue;
        const UInt32 group = UInt32(t + 1) * kGroupStep;
        ids.push_back(group + kHeadingLine);
        media(group);
        ids.push_back(group + kSeparatorLine);
    }
    return ids;
}

CFStringRef FolioTrayInfoCopyItemText(const FolioTrayInfo& info, UInt32 id, const CFBundleRef& bundle) {
    const UInt32 group = id / kGroupStep, line = id % kGroupStep;
    if (group > info.trays.size()) return nullptr;
    const TrayInfoItem& item = group == 0 ? info.body : info.trays[group - 1];
    if (line == kHeadingLine) {
        if (group == 0) return CFBundleCopyLocalizedString(bundle, "BodyText", "Core");
        return CFStringCreateCopy(PPDUIOptionKeyToAlias(info.Option(kTrayInfoInputSlot), item.inputSlot));
    }
    return TrayInfoCopyLineText(info.Options(), item, SInt32(line), bundle);
}
