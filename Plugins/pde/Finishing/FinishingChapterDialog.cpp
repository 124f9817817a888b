// The chapter dialog ("Chapter1M") on the dialog shape: the chapter pages as
// numbers and ranges ("1,5-7,12").  OK parses the text (a bad list brings
// the parser's message and keeps the dialog open), shows the list back in
// its short form and writes the full list of every page, encoded, into the
// model dictionary and the ticket at once.  A full list the encoder cannot
// keep is refused at OK and never stored empty.
#include "CF/Bundle.h"
#include "FinishingChapter.h"
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "FinishingRules.h"
#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDEValueEncoding.h"

namespace {

constexpr SInt32 kPages = 6002;
const CFStringRef kPageNumberKey = CFSTR("PageNumber");

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// The typed list parsed: an error brings the parser's message and keeps the
// dialog open; a good list is shown in its short form.
Boolean CheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    PDEControlData* pages = PDEDialogRecordFor(record, kPages);
    if (!pages) return true;
    FinishingChapterPages parsed = FinishingParseChapterPages(pages->currentText, pages->textInfo, PDECoreGetBundle());
    if (parsed.error != kPageNumNoErr) {
        MyShowAlertArgument(kAlertCautionAlert, parsed.message ? parsed.message : CFSTR(""), nullptr, 1, 1, nullptr,
                            nullptr, nullptr, false, record->session);
        return false;
    }
    pages->currentText = CFStringCreateMutableCopy(parsed.shortForm);
    if (pages->control) SetEditTextCFString(pages->control, pages->currentText, true);
    return true;
}

// "PageNumber": the encoded full list of a text that parses; left out for an
// empty text, a list that does not parse, and one the encoder refuses
// (*refused then), never stored empty.
OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    if (refused) *refused = false;
    if (!dict) return kPDENoErr;
    CFDictionaryRemoveValue(dict, "PageNumber");
    if (target == kPDETargetUserPList && !PDEDialogFlag(record, record->form->saveBoxID)) return kPDENoErr;
    PDEControlData* pages = PDEDialogRecordFor(record, kPages);
    if (!pages || !pages->enabled || CFStringIsEmpty(pages->currentText)) return kPDENoErr;
    FinishingChapterPages parsed = FinishingParseChapterPages(pages->currentText, pages->textInfo, PDECoreGetBundle());
    if (parsed.error != kPageNumNoErr || !parsed.fullList) return kPDENoErr;
    Boolean failed = false;
    PDEDialogWriteEncoded(dict, target, kPageNumberKey, parsed.fullList, true, record->session, &failed);
    if (!failed) return kPDENoErr;
    if (refused) *refused = true;
    return kPDEDialogValueNotStored;
}

// The stored list decoded (or, when that does not parse, as plain page
// text) into its short form.
OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    PDEControlData* pages = PDEDialogRecordFor(record, kPages);
    CFStringRef stored = CFAsString(CFDictionaryGetValue(dict, "PageNumber"));
    if (pages && pages->enabled && stored) {
        CFStringRef decoded;
        if (target == kPDETargetModelDictionary || target == kPDETargetUserPList)
            decoded = MyCFStringCreateCopyWithDecodeArgument(kPageNumberKey, stored, nullptr, record->session);
        if (CFStringRef shortForm = FinishingChapterShortFormFromStored(decoded, stored, pages->textInfo))
            pages->currentText = CFStringCreateMutableCopy(shortForm);
    }
    PDEDialogLoadPlist(record, true);
    return kPDENoErr;
}

// The pages as the model dictionary holds them, in their short form.
OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32 mode) {
    PDEControlData* pages = PDEDialogRecordFor(record, kPages);
    CFStringRef title = MyCopyCFStringWithIndent(Localized("Chapter1M_PageNumber"), mode == 0 ? 4 : 0, false);
    CFStringRef value;
    CFStringRef stored;
    if (PDECustomGetJobTicketPPDDict(record->session, kPageNumberKey, &stored) == 0 && stored) {
        PDEValueCodingStatus status = kPDEValueCodingOK;
        CFStringRef decoded =
            MyCFStringCreateCopyWithDecodeArgument(kPageNumberKey, stored, nullptr, record->session, &status);
        if (status == kPDEValueCodingOK)
            value = FinishingChapterShortFormFromStored(decoded, CFStringRef(), pages ? pages->textInfo : nullptr);
    }
    if (CFStringIsEmpty(value)) value = Localized("NoSetting");
    if (title && value) {
        CFArrayAppendValue(titles, title);
        CFArrayAppendValue(values, value);
    }
    return kPDENoErr;
}

const PDEDialogForm kChapter1MForm = {
    .groupName = "Chapter",
    .table = PDEControlTable(kFinishingChapter1MRows),
    .rules = cstDefinitionChapter1M.data(),
    .keys = SetupPPDKeyTableFinishingMain1M.data(),
    .keyCount = iCountSetupPPDKeyTableFinishingMain1M,
    .saveBoxID = 6702,
    .saveFlagKey = "ChapterSaveSettings",
    .noShowBoxID = 6703,
    .noShowFlagKey = "ChapterSaveSettingsDontShow",
    .titleKey = "Chapter1M_Title",
    .savedBy = PDEDialogSavedBy::noShow,
    .resetFlags = PDEDialogResetFlags::off,
    .okWrites = PDEDialogOKWrites::saveData,
    .checkOK = CheckOK,
    .saveData = SaveData,
    .loadData = LoadData,
    .getSummary = GetSummary,
};

}  // namespace

const DialogVTable* Chapter1MDlgQueryInterface() { return PDEDialogShapeVTable<kChapter1MForm>(); }
