// What the Stamp dialog forms share on top of the dialog shape: texts and
// summary rows, the salvage of the ticket's choices and the cancel salvage
// from the per-user file, the start numbers with their little arrows and
// numbering samples, the do-not-show box, the keys a save drops from the
// ticket, and the colour lists that mirror a colour pop-up.
#pragma once

#include "PDEDialogShape.h"
#include "StampPlugin.h"

#include <span>
#include <string_view>

inline constexpr OSType kStampStaticText = FourCC("stxt");
inline constexpr OSType kStampGroupBox = FourCC("grpb");
inline constexpr OSType kStampPush = FourCC("push");
inline constexpr OSType kStampPopup = FourCC("popb");
inline constexpr OSType kStampCheckBox = FourCC("cbox");
inline constexpr OSType kStampRadioGroup = FourCC("rgrp");
inline constexpr OSType kStampEditText = FourCC("eutx");
inline constexpr OSType kStampArrows = FourCC("larr");
inline constexpr OSType kStampList = FourCC("datb");
inline constexpr OSType kStampIcon = FourCC("icon");
inline constexpr OSType kStampSlider = FourCC("sldr");
inline constexpr OSType kStampTabs = FourCC("tabs");

// ---------------------------------------------------------------- texts and summaries

// The "Localizable" text of the key (the key itself when the table lacks it).
CFStringRef StampLocalized(std::string_view key);
// The localized PPD text of the key's choice in the model dictionary; none
// when the dictionary has no choice or the PPD does not know it.
CFStringRef StampCopyPpdAliasArgument(std::string_view key, PMPrintSession session);
// The PPD text of the key's choice (the model dictionary's, else the PPD
// default), not localized; none when there is none.
CFStringRef StampCopyPpdTextOrDefaultArgument(std::string_view key, PMPrintSession session);
// Appends the pair when both exist.
void StampAppendSummary(const CFMutableArrayRef& titles, const CFMutableArrayRef& values, const CFStringRef& title,
                        const CFStringRef& value);
// A title: the localized key, indented, with or without a colon.
CFStringRef StampSummaryTitle(std::string_view key, SInt32 indent, bool colon = false);
// The model dictionary holds exactly that string for the key.
Boolean StampSettingIs(PMPrintSession session, std::string_view key, std::string_view value);

// ---------------------------------------------------------------- the road of a change

// The control id of a bound record; 0 for none.
SInt32 StampControlIDOf(const PDEControlData* data);
// The record's control written into the model dictionary by its kind (check
// box, pop-up, radio group) under its row's key; nothing for a row without.
void StampWriteChoice(PDEDialogRecord* record, PDEControlData* data);

// ---------------------------------------------------------------- salvage

// The model dictionary's non-empty choices into the enabled keyed check
// boxes, pop-ups and radio groups of the record.
void StampSalvageRecord(PDEDialogRecord* record);
// The per-user file's dictionary (an empty one when there is none).
CFMutableDictionaryRef StampUserSettingsArgument(PMPrintSession session);

// ---------------------------------------------------------------- do not show

// The do-not-show box again from the per-user file (a boolean true only) or
// the group's default.
void StampLoadDontShow(PDEDialogRecord* record, SInt32 boxID, std::string_view group, std::string_view flagKey);
// The box's state stored as a boolean under the flag key.
void StampSaveDontShow(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 boxID,
                       std::string_view flagKey);

// ---------------------------------------------------------------- keys of a save

// Saving into the print dialog's model dictionary: the keys are also removed
// from the ticket's PPD dictionary, since copying the model dictionary there
// only adds; a key the save writes again comes back with that copy.
void StampDropFromTicket(PMPrintSession session, const CFMutableDictionaryRef& dict,
                         std::span<const std::string_view> keys);
// Removes every key of the form's table from the dictionary.
void StampRemoveTableKeys(PDEDialogRecord* record, const CFMutableDictionaryRef& dict);
// Stores every enabled keyed record but the edit texts, each its choice.
void StampStoreChoices(PDEDialogRecord* record, const CFMutableDictionaryRef& dict);
// Loads the dictionary's non-empty choices into every enabled keyed record
// but the edit texts.
void StampLoadChoices(PDEDialogRecord* record, const CFMutableDictionaryRef& dict);

// ---------------------------------------------------------------- start numbers

// The start number's text stored encoded under its key (removed first; an
// empty text is not stored).
void StampSaveStartNumber(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 textID,
                          std::string_view key);
// A stored start number decoded and taken when its value lies within the
// record's limits, else the record's default; nothing when none is stored.
void StampLoadStartNumber(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 textID,
                          std::string_view key);
// The start number checked against its text rule under its label (the key
// when the label has no text): false after the core's alert.
Boolean StampCheckStartNumber(PDEDialogRecord* record, SInt32 textID, std::string_view labelKey);
// The little arrows take the record's limits and the text's value.
void StampArrowsFromText(PDEDialogRecord* record, SInt32 textID, SInt32 arrowsID);
// The text takes the arrows' value ("%d").
void StampTextFromArrows(PDEDialogRecord* record, SInt32 textID, SInt32 arrowsID);
// The sample of a numbering: the text's value with eight digits when the
// radio group's first choice is on, else as "%d"; into the static text.
void StampDrawNumbering(PDEDialogRecord* record, SInt32 textID, SInt32 radioID, SInt32 sampleID);

// ---------------------------------------------------------------- colour lists

// A colour list mirrors a colour pop-up: one row per item, the row's text
// the item's text, its icon the colour chip of the choice, inactive while
// the item is disabled.  A row click moves the pop-up's record and control
// only; the ticket takes it at OK.
struct StampColourListControls {
    SInt32 listID;
    // The pop-up the list mirrors now.
    SInt32 (*popupID)(PDEDialogRecord* record);
};
// Binds the list of the window to the record and fills its rows: 0, or the
// list's error.
OSStatus StampColourListOpen(PDEDialogRecord* record, WindowRef window, const StampColourListControls& controls);
// The selection follows the pop-up; every row is drawn again.
void StampColourListRefresh(PDEDialogRecord* record, WindowRef window, const StampColourListControls& controls);
// Lets go of the list's callbacks.
void StampColourListClose(WindowRef window, const StampColourListControls& controls);

// ---------------------------------------------------------------- forms

// The cancel salvage of a feature dialog: its records from the per-user
// file (the form's own load), its do-not-show box again, then its records
// saved into the model dictionary.  Nothing without the record.
void StampCancelSalvage(PDEDialogRecord* record, SInt32 noShowBoxID, std::string_view group,
                        std::string_view flagKey);
// Puts the window's keyed pop-ups and check boxes to the PPD's items, as
// the installed options allow them (at Open, before the records are shown).
void StampFillFromPPD(PDEDialogRecord* record);
