// The Finishing pane in a print dialog: the shell's walks over the groups,
// the forms PDECustomize.plist chooses, what each dialog form's flags, Reset
// and OK do, the PPD constraints the dialogs share with the active main
// form, and the faults the dialogs must not have (a page list or an amount
// that cannot be stored, a print position shown as another).
#include "FinishingDialog.h"
#include "FinishingKeys.h"

#include "PDEControlToolkit.h"
#include "PDEDialogShape.h"
#include "PDEPanelShape.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::function<void(WindowRef)>>;

void Click(WindowRef w, SInt32 id) { ASSERT_EQ(UIClickControl(DialogControl(w, id)), 0) << id; }

CFMutableDictionaryRef Group(const CFMutableDictionaryRef& root, const char* group) {
    return CFAsDictionary(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(root, "Finishing")), group));
}

void SetDialogType(const CFMutableDictionaryRef& root, const char* group, const char* type) {
    CFDictionarySetValue(Group(root, group), "DialogType", CFSTR(type));
}

PDEDialogRecord* Record(CoreDialog* dialog) { return dialog ? static_cast<PDEDialogRecord*>(dialog->data) : nullptr; }

// ---------------------------------------------------------------- a recording form

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
std::map<PDEDialogData, std::string>& Names() {
    static std::map<PDEDialogData, std::string> names;
    return names;
}
OSStatus RecordSave(PDEDialogData data, WindowRef, const CFMutableDictionaryRef&, SInt32 target) {
    Calls().push_back("save" + std::to_string(target) + " " + Names()[data]);
    return kPDENoErr;
}
OSStatus RecordLoad(PDEDialogData data, WindowRef, const CFMutableDictionaryRef&, SInt32 target) {
    Calls().push_back("load" + std::to_string(target) + " " + Names()[data]);
    return kPDENoErr;
}
const DialogVTable kRecordingForm = {.SaveData = RecordSave, .LoadData = RecordLoad};

}  // namespace

// Saving and loading reach the group dialogs after the main form, always in
// the order DivideOutput, Chapter, ImageShift, PrintPosition.
TEST(FinishingPane, GroupsAreWalkedInTheirOrder) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const std::vector<SInt32> ids = {FinishingPluginGetUIGroupID(0), FinishingPluginGetUIGroupID(1),
                                     FinishingPluginGetUIGroupID(2), FinishingPluginGetUIGroupID(3),
                                     FinishingPluginGetUIGroupID(4)};
    EXPECT_EQ(ids, (std::vector<SInt32>{3, 2, 1, 4, 0}));
    EXPECT_EQ(FinishingPluginGetDialogGroupCount(), 4);
    EXPECT_EQ(d.dialog(9), nullptr);
    const std::map<SInt32, std::string> names = {{kFinishingGroupDivideOutput, "DivideOutput"},
                                                 {kFinishingGroupChapter, "Chapter"},
                                                 {kFinishingGroupImageShift, "ImageShift"},
                                                 {kFinishingGroupPrintPosition, "PrintPosition"}};
    std::vector<const DialogVTable*> real;
    for (const auto& [id, name] : names) {
        CoreDialog* dialog = d.dialog(id);
        ASSERT_TRUE(dialog) << name;
        Names()[dialog->data] = name;
        real.push_back(dialog->vtable);
        dialog->vtable = &kRecordingForm;
    }
    Calls().clear();
    ASSERT_EQ(d.sync(true), 0);
    ASSERT_EQ(d.sync(false), 0);
    const std::vector<std::string> walk = {"DivideOutput", "Chapter", "ImageShift", "PrintPosition"};
    std::vector<std::string> want;
    for (const char* step : {"load1 ", "load2 ", "save1 ", "save1 ", "save2 "})
        for (const std::string& name : walk) want.push_back(step + name);
    EXPECT_EQ(Calls(), want);
    size_t i = 0;
    for (const auto& [id, name] : names) d.dialog(id)->vtable = real[i++];
}

// A group's form is found from the last row up without regard to case; "None"
// and a form the pane does not have leave the group out, and so does a
// missing group.
TEST(FinishingPane, GroupFormsByDialogType) {
    const struct {
        const char* type;  // nullptr: the group's entry removed
        SInt32 kind;
        const char* window;
    } cases[] = {{"3M", kFinishingFormImageShift3M, "ImageShift3M"}, {"2m", kFinishingFormImageShift2M, "ImageShift2M"},
                 {"none", 0, ""}, {"4M", 0, ""}, {nullptr, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(missing)");
        FinishingDialog d({.customize = [&](const CFMutableDictionaryRef& root) {
            if (c.type) SetDialogType(root, "ImageShift", c.type);
            else CFDictionaryRemoveValue(CFAsDictionary(CFDictionaryGetValue(root, "Finishing")), "ImageShift");
        }});
        ASSERT_EQ(d.initializeResult(), 0);
        EXPECT_EQ(PDEPaneShellGetGroupKind(d.pane(), kFinishingGroupImageShift), c.kind);
        CoreDialog* dialog = d.dialog(kFinishingGroupImageShift);
        EXPECT_EQ(dialog ? CFStringUTF8(dialog->windowName) : std::string(), c.window);
        EXPECT_TRUE(d.dialog(kFinishingGroupChapter));
    }
}

// Each form's flags: the dialog is skipped by its do-not-show box alone (the
// print-position dialog, which has none, never is), and Reset turns both
// boxes off whatever the customisation file's defaults say.
TEST(FinishingPane, FlagsIsSavedAndResetPerForm) {
    FinishingDialog d({.customize = [](const CFMutableDictionaryRef& root) {
        for (const char* group : {"DivideOutput", "Chapter", "ImageShift", "PrintPosition"})
            for (const std::string suffix : {"SaveSettings", "SaveSettingsDontShow"})
                if (CFMutableDictionaryRef flag =
                        CFAsDictionary(CFDictionaryGetValue(Group(root, group), group + suffix)))
                    CFDictionarySetValue(flag, "Default", CFBooleanCreate(true));
    }});
    ASSERT_EQ(d.initializeResult(), 0);
    const struct {
        SInt32 group, save, noShow;
    } forms[] = {{kFinishingGroupDivideOutput, 7702, 7703},
                 {kFinishingGroupChapter, 6702, 6703},
                 {kFinishingGroupImageShift, 5302, 5303},
                 {kFinishingGroupPrintPosition, 8302, 0}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.group);
        CoreDialog* dialog = d.dialog(f.group);
        PDEDialogRecord* record = Record(dialog);
        ASSERT_TRUE(record);
        PDEControlData* save = PDEDialogRecordFor(record, f.save);
        PDEControlData* noShow = f.noShow ? PDEDialogRecordFor(record, f.noShow) : nullptr;
        ASSERT_TRUE(save);
        EXPECT_EQ(save->currentValue, 1);  // the default
        const struct {
            SInt32 save, noShow;
        } flags[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
        for (const auto& v : flags) {
            save->currentValue = v.save;
            if (noShow) noShow->currentValue = v.noShow;
            EXPECT_EQ(CoreDialogIsSaved(dialog), noShow && v.noShow == 1) << v.save << v.noShow;
        }
        save->currentValue = 1;
        if (noShow) noShow->currentValue = 1;
        ASSERT_EQ(dialog->vtable->OnReset(dialog->data, nullptr), 0);
        EXPECT_EQ(save->currentValue, 0);
        if (noShow) {
            EXPECT_EQ(noShow->currentValue, 0);
        }
    }
}

// What OK writes besides the flags: nothing for the divide-output dialog
// (its text waits for the pane's save), the full page list for the chapter
// dialog at once.
TEST(FinishingPane, WhatOKWritesPerForm) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    EXPECT_EQ(d.model("PageSection"), "31");  // the default, saved by the opening sync
    RunDialog(d.dialog(kFinishingGroupDivideOutput), d.session(), Steps{[](WindowRef w) {
                  SetText(w, 7002, "25");
                  Click(w, 7201);
              }});
    EXPECT_EQ(d.dialog(kFinishingGroupDivideOutput)->result, kCoreDialogResultOK);
    EXPECT_EQ(d.prefs("DivideOutputSaveSettings"), "false");
    EXPECT_EQ(d.prefs("DivideOutputSaveSettingsDontShow"), "false");
    EXPECT_EQ(d.model("PageSection"), "31");
    ASSERT_EQ(d.sync(), 0);
    EXPECT_EQ(d.model("PageSection"), "3235");

    RunDialog(d.dialog(kFinishingGroupChapter), d.session(), Steps{[](WindowRef w) {
                  SetText(w, 6002, "5-7,1");
                  Click(w, 6201);
              }});
    EXPECT_EQ(d.model("PageNumber"), "312C352C362C37");  // 1,5,6,7
    EXPECT_EQ(d.ticket("PageNumber"), "312C352C362C37");
    EXPECT_EQ(d.prefs("ChapterSaveSettingsDontShow"), "false");
}

// A full list longer than the encoder keeps (511 bytes): OK refuses it with
// an alert and writes nothing, flags included; a save leaves the key out
// rather than storing it empty.  The shipped limit of 100 pages keeps every
// list within the encoder's reach.
TEST(FinishingPane, AChapterListTheEncoderCannotKeepIsRefused) {
    FinishingDialog d({.customize = [](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef info = CFAsDictionary(
            CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(Group(root, "Chapter"), "PageNumber")),
                                 "TextInfo"));
        CFDictionarySetValue(info, "MaxPageCount", CFNumberCreateInt(300));
        CFDictionarySetValue(info, "MaxLength", CFNumberCreateInt(999));
    }});
    ASSERT_EQ(d.initializeResult(), 0);
    CoreDialog* chapter = d.dialog(kFinishingGroupChapter);
    bool alerted = false;
    RunDialog(chapter, d.session(),
              Steps{[](WindowRef w) {
                        SetText(w, 6002, "1-200");
                        Click(w, 6201);
                    },
                    [&](WindowRef alert) {
                        alerted = UIIsAlertWindow(alert);
                        UIAnswerAlert(alert, 1);
                    },
                    [](WindowRef w) {
                        EXPECT_EQ(UIGetWindowName(w), "Chapter1M");
                        Click(w, 6202);
                    }});
    EXPECT_TRUE(alerted);
    EXPECT_EQ(chapter->result, kCoreDialogResultCancel);
    EXPECT_EQ(d.model("PageNumber"), "");
    EXPECT_EQ(d.prefs("ChapterSaveSettings"), "");

    PDEControlData* pages = PDEDialogRecordFor(Record(chapter), 6002);
    pages->currentText = CFStringCreateMutableCopy(CFSTR("1-200"));
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    CFDictionarySetValue(dict, "PageNumber", CFSTR("3132"));
    EXPECT_NE(chapter->vtable->SaveData(chapter->data, nullptr, dict, kPDETargetModelDictionary), 0);
    EXPECT_FALSE(CFDictionaryGetValue(dict, "PageNumber"));

    // The longest list of 100 pages.
    pages->currentText = CFStringCreateMutableCopy(CFSTR("9900-9999"));
    EXPECT_EQ(chapter->vtable->SaveData(chapter->data, nullptr, dict, kPDETargetModelDictionary), 0);
    CFStringRef stored = CFAsString(CFDictionaryGetValue(dict, "PageNumber"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(CFStringUTF8(stored).size(), size_t(2 * 499));
}

// An amount too long to be read, under the printer's own setting (where the
// amounts are not checked): OK refuses it rather than storing it raw.
TEST(FinishingPane, AnAmountTooLongToReadIsNotStored) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    CoreDialog* shift = d.dialog(kFinishingGroupImageShift);
    bool alerted = false;
    RunDialog(shift, d.session(),
              Steps{[](WindowRef w) {
                        EXPECT_EQ(GetControl32BitValue(DialogControl(w, 5002)), 1);  // "Printer"
                        SetText(w, 5108, std::string(300, '1'));
                        Click(w, 5201);
                    },
                    [&](WindowRef alert) {
                        alerted = UIIsAlertWindow(alert);
                        UIAnswerAlert(alert, 1);
                    },
                    [](WindowRef w) { Click(w, 5202); }});
    EXPECT_TRUE(alerted);
    ASSERT_EQ(d.sync(), 0);
    EXPECT_EQ(d.model("FrontLRValue"), "30");  // the opening's 0, encoded
}

// The print position's summary names the choice the model dictionary holds:
// its own texts for the three positions, the PPD's text for the first choice
// that every paper but a wide or custom one gets.
TEST(FinishingPane, PrintPositionSummaryShowsTheChoice) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    CoreDialog* position = d.dialog(kFinishingGroupPrintPosition);
    const struct {
        const char* choice;
        const char* shown;
    } cases[] = {{"Top", "Top"}, {"Center", "Center"}, {"Bottom", "Bottom"}, {"Off", "Off"}};
    for (const auto& c : cases) {
        d.setModel("PrintPosition", c.choice);
        CFMutableArrayRef titles = CFArrayCreateMutable(), values = CFArrayCreateMutable();
        ASSERT_EQ(CoreDialogGetSummary(position, titles, values, 0), 0);
        ASSERT_EQ(CFArrayGetCount(values), 1) << c.choice;
        EXPECT_EQ(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, 0))), c.shown);
    }
}

// Wide paper and a size of the user's own count; A4 does not; a paper with
// no readable rectangle is neither.
TEST(FinishingPane, WideOrCustomPaper) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const struct {
        double width, length;
        bool wideOrCustom;
    } cases[] = {{595, 842, false}, {907, 1332, true}, {500, 500, true}};
    for (const auto& c : cases) {
        d.setPaper(c.width, c.length);
        EXPECT_EQ(FinishingPaperIsWideOrCustom(d.session()), c.wideOrCustom) << c.width << "x" << c.length;
    }
    EXPECT_FALSE(FinishingPaperIsWideOrCustom(nullptr));
}

// The dialogs' PPD pass takes the active main form's list: under the 1P
// form too, the PPD rule that the back side may not follow the front in
// one-sided printing greys the image-shift dialog's box out.
TEST(FinishingPane, DialogsShareTheActiveMainFormsPPDList) {
    for (const char* main : {"1M", "1P"}) {
        SCOPED_TRACE(main);
        FinishingDialog d({.customize = [&](const CFMutableDictionaryRef& root) { SetDialogType(root, "Main", main); },
                           .ppd = "PPD/Q7R-3-FinishingConstraints.ppd"});
        ASSERT_EQ(d.initializeResult(), 0);
        ASSERT_EQ(d.update(), 0);
        SInt32 count = 0;
        EXPECT_TRUE(PDEPaneShellGetPPDConstraints(d.session(), &count));
        EXPECT_GT(count, 0);
        d.setModel("OVDuplex", "Single");
        bool enabled = true;
        RunDialog(d.dialog(kFinishingGroupImageShift), d.session(), Steps{[&](WindowRef w) {
                      Click(w, 50022);  // the driver's values
                      enabled = IsControlEnabled(DialogControl(w, 5010));
                      Click(w, 5202);
                  }});
        EXPECT_FALSE(enabled);
    }
}

// A PPD without rules on the pane's keys: the empty list is made once, kept
// (not made again at every update) and freed with the panel.
TEST(FinishingPane, AnEmptyPPDListIsMadeOnce) {
    FinishingDialog d({.ppd = "PPD/Q7R-3-NoFinishingConstraints.ppd"});
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_EQ(d.update(), 0);
    PDEPanelData* panel = PDEPanelGetArgument(d.session());
    ASSERT_TRUE(panel);
    const ppd_const_t* first = panel->ppdList.get();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(d.update(), 0);
    EXPECT_EQ(panel->ppdList.get(), first);
    EXPECT_EQ(panel->ppdCount, 0);
}

// A stored page list reads back in its short form, decoded or, when it is
// not encoded, as plain page text; one that parses neither way leaves the
// field as it was.
TEST(FinishingPane, AStoredChapterListReadsBack) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    CoreDialog* chapter = d.dialog(kFinishingGroupChapter);
    PDEControlData* pages = PDEDialogRecordFor(Record(chapter), 6002);
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"312C322C332C37", "1-3,7"}, {"2,4", "2,4"}, {"zz", "2,4"}};
    for (const auto& c : cases) {
        CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
        CFDictionarySetValue(dict, "PageNumber", CFSTR(c.stored));
        ASSERT_EQ(chapter->vtable->LoadData(chapter->data, nullptr, dict, kPDETargetModelDictionary), 0);
        EXPECT_EQ(CFStringUTF8(pages->currentText), c.shown) << c.stored;
    }
}

// Cancel puts back the flag boxes and the texts the dialog opened with, an
// empty text included, in every form.
TEST(FinishingPane, CancelPutsBackWhatTheDialogOpenedWith) {
    FinishingDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const struct {
        SInt32 group, box, text;
        const char* typed;
    } forms[] = {{kFinishingGroupDivideOutput, 7702, 7002, "77"},
                 {kFinishingGroupPrintPosition, 8302, 0, nullptr},
                 {kFinishingGroupChapter, 6702, 6002, "5"},
                 {kFinishingGroupImageShift, 5302, 5103, "3.5"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.group);
        CoreDialog* dialog = d.dialog(f.group);
        PDEDialogRecord* record = Record(dialog);
        PDEControlData* text = f.text ? PDEDialogRecordFor(record, f.text) : nullptr;
        std::string shown;  // the text the dialog opened with
        const SInt32 cancel = f.group == kFinishingGroupPrintPosition ? 8202
                              : f.group == kFinishingGroupImageShift  ? 5202
                              : f.group == kFinishingGroupChapter     ? 6202
                                                                      : 7202;
        RunDialog(dialog, d.session(), Steps{[&](WindowRef w) {
                      Click(w, f.box);
                      if (f.text) shown = TextOf(w, f.text);
                      if (f.typed) SetText(w, f.text, f.typed);
                      Click(w, cancel);
                  }});
        EXPECT_EQ(dialog->result, kCoreDialogResultCancel);
        EXPECT_FALSE(PDEDialogFlag(record, f.box));
        if (text) {
            EXPECT_EQ(CFStringUTF8(text->currentText), shown);
        }
    }
    EXPECT_EQ(d.prefs("DivideOutputSaveSettings"), "");
}
