/*
 * Runs the device window, which lists the installable options of the printer's PPD with a picture
 * of the equipped device, and the version window opened from it. Opening reads the option keywords
 * and the model's property list, shows the window and then asks the printer whether its options
 * can be read. The list's callback records a row's keyword and queue setting the first time its
 * cells are asked for, and DeviceViewRefreshOptionInfo relies on both when it compares them with
 * what the printer reports over SNMP. DeviceViewUpdateWindow then turns the resulting values into
 * texts and a stack of pictures. The state lives in PDEDeviceView, which the event handlers
 * receive as a plain pointer, so handlers are removed before windows are disposed of.
 */
#include "PDEDeviceView.h"

#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECoreFeatureHooks.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDESnmp.h"
#include "PDEPrinterAddress.h"
#include "UI/UIDataBrowser.h"

// The PPD API of CUPS is deprecated but is what the driver reads.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// A control is looked up by this signature together with its id, so the controls in the nib must
// carry the same signature.
constexpr OSType kSignature = FourCC("OVCo");
// These two property ids tell the columns apart in DeviceViewBrowserSetGetItemData; any other
// property is refused there.
constexpr DataBrowserPropertyID kColumnOption = FourCC("cate");
constexpr DataBrowserPropertyID kColumnValue = FourCC("opva");
constexpr const char* kDriverVersion = "4.1.2";

struct ControlRow {
    SInt32 id;
    OSType kind;
};

// Slots of PDEDeviceView::controls, in table order.
constexpr std::array<ControlRow, 17> kDeviceControlTable = {{
    {5003, FourCC("datb")}, {5054, FourCC("pict")}, {5031, FourCC("stxt")}, {5041, FourCC("stxt")},
    {5000, FourCC("stxt")}, {5002, FourCC("stxt")}, {5021, FourCC("stxt")}, {5006, FourCC("push")},
    {5007, FourCC("push")}, {5008, FourCC("push")}, {5010, FourCC("push")}, {5022, FourCC("icon")},
    {5001, FourCC("sepa")}, {5005, FourCC("sepa")}, {5030, FourCC("grpb")}, {5040, FourCC("grpb")},
    {5020, FourCC("grpb")},
}};
// The enumerators are indexes into the table above and must keep its order: kReadButton is 10, and
// row 10 is control 5010. The table's last five rows have no name here.
enum { kList, kPicture, kInputTray, kOutputBin, kNickName, kLabel, kStatusText, kButton1, kButton2, kVersionButton,
       kReadButton, kStatusIcon };

constexpr std::array<ControlRow, 11> kDeviceControlVersionWindowTable = {{
    {5100, FourCC("pict")}, {5110, FourCC("stxt")}, {5111, FourCC("stxt")}, {5112, FourCC("stxt")},
    {5113, FourCC("stxt")}, {5114, FourCC("stxt")}, {5116, FourCC("stxt")}, {5117, FourCC("stxt")},
    {5118, FourCC("stxt")}, {5120, FourCC("sepa")}, {5130, FourCC("push")},
}};
// Indexes into the version table, in the same order. The rows after kVerCopyRight1 are reached by
// adding to it: kVerCopyRight1 is 6 (control 5116), + 1 is 5117 and + 2 is 5118.
enum { kVerPicture, kVerNickName, kVerLabel1, kVerDriver, kVerLabel2, kVerFileVersion, kVerCopyRight1 };

// The slot is not range-checked. The answer is null while the window is closed, because closing
// empties the array, and callers that need a real control test for that.
ControlRef Control(const PDEDeviceView* view, size_t slot) { return view->controls[slot]; }

// The status of the lookup is not passed on; a control that is not found shows up as a null slot.
ControlRef FindControl(WindowRef window, SInt32 id) {
    ControlID cid{kSignature, id};
    ControlRef control = nullptr;
    GetControlByID(window, &cid, &control);
    return control;
}

// The status is dropped, so a null result is the one sign that the session has no PPD.
ppd_file_t* SessionPPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

ppd_option_t* FindOption(ppd_file_t* ppd, const std::string& keyword) {
    return ppd ? ppdFindOption(ppd, keyword.c_str()) : nullptr;
}

// The choice that stands for the option's default: the one the PPD's default
// names, else (a default that is none of its choices) its first choice, as
// the option records take it.
ppd_choice_t* DefaultChoice(ppd_option_t* option) {
    // The count is tested first because the fallback below reads element 0. With choices None and
    // Tray2 and a default of Tray9, the answer is None.
    if (!option || option->num_choices <= 0 || !option->choices) return nullptr;
    if (ppd_choice_t* named = ppdFindChoice(option, option->defchoice)) return named;
    return &option->choices[0];
}

// A translation string of the PPD; the print system hands them over in UTF-8.
CFStringRef PPDText(const char* text) { return PDECreatePPDTextString(text, PPD_MAX_TEXT); }

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Core"); }

// The display text of the model dictionary's choice of a PPD option.
CFStringRef DeviceViewCreatePPDAliasArgument(PMPrintSession session, const char* keyword) {
    // Goes from the stored choice keyword to its translated text by way of the PPD. A miss at any
    // step gives null, and DeviceViewUpdateWindow then leaves the text field as it was.
    CFStringRef choice;
    if (PDECustomGetJobTicketPPDDict(session, CFSTR(keyword), &choice) != kPDENoErr || !choice) return nullptr;
    ppd_file_t* ppd = SessionPPD(session);
    ppd_option_t* option = ppd ? ppdFindOption(ppd, keyword) : nullptr;
    ppd_choice_t* c = option ? ppdFindChoice(option, CFStringUTF8(choice).c_str()) : nullptr;
    return c ? PPDText(c->text) : nullptr;
}

// Builds the installed-option state from the PPD group "InstallableOptions".
void DeviceViewCreateInstallableOptionGroup(PDEDeviceView* view) {
    // optionKeys and optData run in parallel: index i of both is the same option, and its list
    // item has the id i + 1. Without a PPD both stay empty, so the next opening tries again.
    view->optionKeys.clear();
    view->optData.clear();
    ppd_file_t* ppd = SessionPPD(view->session);
    if (!ppd) return;
    for (int g = 0; g < ppd->num_groups; ++g) {
        ppd_group_t& group = ppd->groups[g];
        if (std::strcmp(group.name, "InstallableOptions") != 0) continue;
        // The cap keeps the indexes within what the list and the MIB table loops handle; further
        // options of the group are left out.
        for (int o = 0; o < group.num_options && view->optionKeys.size() < kDeviceViewMaxOptions; ++o)
            view->optionKeys.emplace_back(group.options[o].keyword);
        break;
    }
    view->optData.resize(view->optionKeys.size());
}

// The view owns the tables through raw pointers. Setting them to null after the delete lets this
// run again at the next build or close without deleting anything twice.
void DeviceViewReleaseMibOidTable(PDEDeviceView* view) {
    for (MibOidTable*& entry : view->mibTables) {
        delete entry;
        entry = nullptr;
    }
}

// Builds one table per option, in the order of optionKeys. The old tables go first, so after an
// early return the slots not reached are null rather than stale.
OSStatus DeviceViewCreateMibOidTable(PDEDeviceView* view) {
    DeviceViewReleaseMibOidTable(view);
    CFDictionaryRef mib = CFAsDictionary(CFDictionaryGetValueWithType(view->printerInfo, "MIB", kCFTypeDictionary));
    if (!mib) return -1;
    for (size_t i = 0; i < view->optionKeys.size() && i < kDeviceViewMaxOptions; ++i) {
        CFDictionaryRef option =
            CFAsDictionary(CFDictionaryGetValueWithType(mib, view->optionKeys[i], kCFTypeDictionary));
        // The build ends at the first option without an entry, keeping the tables made so far.
        // With options A, B and C and no entry for B, only A gets a table; B and C are later taken
        // at their queue setting.
        if (!option) return -1;
        view->mibTables[i] = DeviceViewCreateMibOidEntry(option, view->optionKeys[i]);
    }
    return kPDENoErr;
}

// Decides whether the read button is enabled: the connection type must be 0 or 1, the printer must
// answer for its identifier and, when a model check is wanted, its model must equal the wanted
// text exactly.
bool DeviceViewEnableToAccess(PDEDeviceView* view) {
    PDECoreContext* context = view->context;
    SInt32 type = GetConnectionType(view->session);
    if (type != 0 && type != 1) return false;
    // One query: the printer's identifier, and its model when the model is
    // checked.
    UInt8 identifier[256] = {};
    char model[256] = {};
    const char* wanted = nullptr;
    const bool checkModel = PDECoreMibModelCheckWanted(context, &wanted);
    PDEMibRequest requests[] = {
        {.type = kPDEMibObjectIdentifier, .oid = kPDEOidSysObjectID, .out = identifier, .outSize = sizeof identifier},
        {.type = kPDEMibOctetString, .oid = kPDEOidDeviceDescr, .out = model, .outSize = sizeof model},
    };
    // The count decides whether the second request is sent at all; its status is looked at only
    // when checkModel is set.
    PDECoreGetMibValues(context, requests, checkModel ? 2 : 1);
    if (requests[0].status != kPDENoErr) return false;
    return !checkModel || (requests[1].status == kPDENoErr && wanted && std::strcmp(model, wanted) == 0);
}

// Items are numbered from 1 because 0 is kDataBrowserNoItem: three options give the ids 1, 2 and
// 3, which the callback maps back to optData[0] to optData[2]. Removing the old items first keeps
// a repeated call from doubling the rows.
OSStatus DeviceViewBrowserAddItem(PDEDeviceView* view) {
    ControlRef list = Control(view, kList);
    if (!list) return kPDEParamErr;
    RemoveDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, 0);
    std::vector<DataBrowserItemID> ids;
    for (size_t i = 0; i < view->optData.size() && i < kDeviceViewMaxOptions; ++i)
        ids.push_back(DataBrowserItemID(i + 1));
    if (!ids.empty()) AddDataBrowserItems(list, kDataBrowserNoItem, UInt32(ids.size()), ids.data(), 0);
    return kPDENoErr;
}

// Supplies the text of one cell. The callback has no user data, so the view is found through the
// session stored as the control's reference. Besides answering, it fills keyword and queueSetting
// of the row, which a later reading of the printer needs.
OSStatus DeviceViewBrowserSetGetItemData(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                                         DataBrowserItemDataRef itemData, Boolean setValue) {
    // The list is read-only: a request to store a value is accepted and ignored.
    if (setValue) return kPDENoErr;
    if (property != kColumnOption && property != kColumnValue) return errDataBrowserPropertyNotSupported;
    auto session = reinterpret_cast<PMPrintSession>(GetControlReference(browser));
    PDECoreContext* context = session ? PDECoreGetContextArgument(session) : nullptr;
    PDEDeviceView* view = context ? context->deviceView.get() : nullptr;
    // The unsigned id is tested against 0 before 1 is taken off it; an id beyond the rows gets no
    // data.
    if (!view || item == 0 || item > view->optData.size()) return kPDENoErr;
    ppd_file_t* ppd = SessionPPD(view->session);
    if (!ppd) return kPDENoErr;
    DeviceViewOptionRow& row = view->optData[item - 1];
    ppd_option_t* option = FindOption(ppd, view->optionKeys[item - 1]);
    if (!option) return kPDENoErr;
    if (property == kColumnOption) {
        SetDataBrowserItemDataText(itemData, PPDText(option->text));
        // A row whose option cell has not been asked for yet has no keyword, and
        // DeviceViewRefreshOptionInfo counts such a row as failed.
        if (!row.keyword) row.keyword = CFSTR(option->keyword);
        // The warning icon is registered just for handing it to the cell and unregistered straight
        // after, so the two calls must stay paired.
        if (row.mismatch) {
            CFStringRef path = PDECoreCopyIconDirectoryPathString();
            CFURLRef url = CFURLCreateWithFileSystemPath(CFStringUTF8(path) + "/Warning.icns", false);
            IconRef icon = nullptr;
            if (MyRegisterIconRefFromURL(PDECoreGetPaneCode(), FourCC("ICNB"), url, &icon) == kPDENoErr) {
                SetDataBrowserItemDataIcon(itemData, icon);
                MyUnregisterIconRef(PDECoreGetPaneCode(), FourCC("ICNB"), icon);
            }
        }
        return kPDENoErr;
    }
    // A value read from the printer goes before the PPD's default.
    const std::string wanted = row.printerValue ? CFStringUTF8(row.printerValue) : std::string(option->defchoice);
    ppd_choice_t* choice = ppdFindChoice(option, wanted.c_str());
    // ppdFindChoice ignores case, so a wanted "true" would find the choice "True". The exact
    // comparison refuses such a match, and the default choice is shown instead.
    if (choice && std::strcmp(choice->choice, wanted.c_str()) != 0) choice = nullptr;
    if (!choice) choice = DefaultChoice(option);
    if (!choice) return kPDENoErr;
    SetDataBrowserItemDataText(itemData, PPDText(choice->text));
    // Recorded once per opening, normally before the printer is read, when the choice shown is the
    // PPD's default. Overwriting it later would put the printer's own value here, and the
    // comparison in DeviceViewRefreshOptionInfo could no longer find a mismatch.
    if (!row.queueSetting) row.queueSetting = CFSTR(choice->choice);
    return kPDENoErr;
}

OSStatus DeviceViewWindowEventHandler(EventHandlerCallRef, EventRef event, void* userData) {
    auto* view = static_cast<PDEDeviceView*>(userData);
    const UInt32 command = UIGetEventCommand(event);
    if (UICommandCloses(command)) {
        // Frees the view: nothing of it is used after this.
        PDECoreDisposeDeviceWindow(view->context);
        return kPDENoErr;
    }
    switch (command) {
    // The reading comes first, so that the update that follows works with the new printer values.
    case FourCC("Opin"):
        DeviceViewRefreshOptionInfo(view);
        PDECoreUpdate(view->context, 1);
        return kPDENoErr;
    case FourCC("Sver"):
        // The modal loop is entered only for a window that was really made.
        // DeviceViewCloseVersionWindow ends the loop, and the main panel is updated after that.
        if (DeviceViewOpenVersionWindow(view) == kPDENoErr && view->versionWindow)
            RunAppModalLoopForWindow(view->versionWindow);
        PDECoreUpdate(view->context, 1);
        return kPDENoErr;
    default: return kPDEEventNotHandled;
    }
}

OSStatus DeviceViewVersionWindowEventHandler(EventHandlerCallRef, EventRef event, void* userData) {
    auto* view = static_cast<PDEDeviceView*>(userData);
    // Commands other than closing are passed on unhandled.
    if (!UICommandCloses(UIGetEventCommand(event))) return kPDEEventNotHandled;
    DeviceViewCloseVersionWindow(view);
    return kPDENoErr;
}

// The installed value of an installable option: the printer's when read,
// else the keyword of the option's default choice (its first choice when the
// PPD's default names none of them); none for another key.
CFStringRef DeviceViewGetInstallableOptionValueArgument(PDEDeviceView* view, const std::string& key) {
    // An installable option is found by its exact keyword. The null for any other key is what
    // sends DeviceViewUpdateWindow on to the model dictionary.
    for (size_t i = 0; i < view->optionKeys.size(); ++i) {
        if (view->optionKeys[i] != key) continue;
        if (view->optData[i].printerValue) return view->optData[i].printerValue;
        ppd_choice_t* choice = DefaultChoice(FindOption(SessionPPD(view->session), key));
        return choice ? CFSTR(choice->choice) : nullptr;
    }
    return nullptr;
}

// Adds the pictures of key for value; answers whether one was added.
bool AppendImageArray(PDEDeviceView* view, const std::string& key, const CFStringRef& value) {
    // The key's dictionary maps a value to an array of entries. An entry is either a picture's
    // file name or, with the prefix DEF_, a setting to be written to the job ticket, so this call
    // can change the ticket as well as the picture list.
    CFDictionaryRef d = CFAsDictionary(CFDictionaryGetValueWithType(view->mainInfo, key, kCFTypeDictionary));
    if (!d || !value) return false;
    // A complex key has one more level: _Ref names another option, and the value of that option
    // picks the nested dictionary in which value is looked up. The referred value comes from the
    // installed options first, then from the job ticket. Without a matching nested dictionary the
    // outer one is used.
    if (CFBooleanGetValue(CFDictionaryGetValueWithType(d, "_IsComplex", kCFTypeBoolean))) {
        if (CFStringRef ref = CFAsString(CFDictionaryGetValueWithType(d, "_Ref", kCFTypeString))) {
            const std::string refKey = CFStringUTF8(ref);
            CFStringRef refValue = DeviceViewGetInstallableOptionValueArgument(view, refKey);
            if (!refValue) PDECustomGetJobTicketPPDDict(view->session, ref, &refValue);
            if (refValue)
                if (CFDictionaryRef nested = CFAsDictionary(
                        CFDictionaryGetValueWithType(d, CFStringUTF8(refValue), kCFTypeDictionary)))
                    d = nested;
        }
    }
    CFArrayRef entries = CFAsArray(CFDictionaryGetValueWithType(d, CFStringUTF8(value), kCFTypeArray));
    bool added = false;
    for (CFIndex i = 0; i < CFArrayGetCount(entries); ++i) {
        CFStringRef entry = CFAsString(CFArrayGetValueAtIndexWithType(entries, i, kCFTypeString));
        if (!entry) continue;
        const std::string text = CFStringUTF8(entry);
        if (text.rfind("DEF_", 0) != 0) {
            view->devicePictures.push_back(
                CFURLCreateWithFileSystemPath(CFStringUTF8(view->pictFolder) + text, false));
            added = true;
            continue;
        }
        // The shortest entry that holds a key and a choice has seven characters, as in DEF_K_V.
        if (text.size() <= 6) continue;
        // The search starts behind the prefix and stops at the first underscore, so a key cannot
        // contain one but a choice can: DEF_Slot_Auto_2 splits at 8 into the key Slot and the
        // choice Auto_2.
        const size_t split = text.find('_', 4);
        if (split == std::string::npos) continue;
        const CFStringRef settingKey = CFSTR(text.substr(4, split - 4));
        const CFStringRef choice = CFSTR(text.substr(split + 1));
        PDECustomSetJobTicketPPDDict(view->session, settingKey, choice);
    }
    // Entries that only write settings do not count, so the caller still tries its next value for
    // the key.
    return added;
}

// Serves the picture controls of both windows, with the view as user data.
OSStatus DeviceViewDrawEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* view = static_cast<PDEDeviceView*>(userData);
    ControlRef control = nullptr;
    CGContextRef context = nullptr;
    if (!view || GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr,
                                   &control) != kPDENoErr ||
        GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr,
                          &context) != kPDENoErr ||
        !control || !context)
        return kPDEEventNotHandled;
    const CGRect rect = MyGetControlCGRect(GetControlOwner(control), control);
    CGContextSetRGBFillColor(context, 0.8, 0.8, 0.8, 1);
    CGContextFillRect(context, rect);
    // Any control other than the device picture is taken for the version picture. This also holds
    // while the device window is closed, since its slot is then null.
    const bool version = control != Control(view, kPicture);
    if (version) {
        CFStringRef name = CFAsString(CFDictionaryGetValueWithType(
            CFDictionaryGetValueWithType(view->printerInfo, "Version", kCFTypeDictionary), "Pict", kCFTypeString));
        if (name)
            MyDrawImageFileToContext(
                context, rect,
                CFURLCreateWithFileSystemPath(CFStringUTF8(view->pictFolder) + "ver/" + CFStringUTF8(name), false));
    } else {
        // The pictures share one rectangle and are drawn in list order, so later ones lie over
        // earlier ones and the order of the Entry array decides the layers.
        for (const CFURLRef& url : view->devicePictures) MyDrawImageFileToContext(context, rect, url);
    }
    // A white veil of 30 percent over the finished picture gives it the dimmed look of an inactive
    // or disabled control.
    if (!IsControlActive(control) || !IsControlEnabled(control)) {
        CGContextSetRGBFillColor(context, 1, 1, 1, 0.3);
        CGContextFillRect(context, rect);
    }
    // The event is reported as not handled even after drawing, so that it goes on to the other
    // handlers of the control.
    return kPDEEventNotHandled;
}

// A control that is missing gives an empty handler, so a nib without the picture still opens.
ScopedEventHandler DrawHandler(ControlRef control, PDEDeviceView* view) {
    static constexpr EventTypeSpec kDraw[] = {{kEventClassControl, kEventControlDraw}};
    return control ? ScopedEventHandler(GetControlEventTarget(control), DeviceViewDrawEvent, kDraw, view)
                   : ScopedEventHandler();
}

constexpr EventTypeSpec kCommandEvent[] = {{kEventClassCommand, kEventCommandProcess}};

}  // namespace

bool DeviceViewIsWindowOpen(const PDEDeviceView* view) { return view && view->window; }

// Prepares the view's state, makes and fills the window, and contacts the printer last. The
// session must be set before the option group is read, because the PPD is found through it.
OSStatus DeviceViewOpenWindowArgument(PDEDeviceView* view, PMPrintSession session) {
    if (!view) return kPDEParamErr;
    view->session = session;
    // The keywords are kept until DeviceViewCloseWindow clears them, so they are read once per
    // opening.
    if (view->optionKeys.empty()) DeviceViewCreateInstallableOptionGroup(view);
    // Drops the values and mismatches of an earlier reading, along with the recorded queue
    // settings, which the list's callback then records afresh.
    for (DeviceViewOptionRow& row : view->optData) row = DeviceViewOptionRow{};
    view->printerInfo = MyPListCreateCustomInfoDictionary(view->context->modelKey, CFSTR("PrinterInfo"));
    view->mainInfo = CFAsDictionary(CFDictionaryGetValueWithType(view->printerInfo, "Main", kCFTypeDictionary));
    view->pictFolder = CFStringCreateMutableCopy(PDECoreCopyPictDirectoryPathString());
    CFStringAppendUTF8(view->pictFolder, "/dv/");
    const std::string kind = CFStringUTF8(CFAsString(CFDictionaryGetValueWithType(
        CFDictionaryGetValueWithType(view->printerInfo, "Version", kCFTypeDictionary), "DialogType", kCFTypeString)));
    // 1 and 2 choose between the nibs Ver and Ver2; 0 means there is no version window, and its
    // button is hidden below.
    view->versionKind = CFStringEqualsIgnoringCase(kind, "1M") ? 1 : CFStringEqualsIgnoringCase(kind, "2M") ? 2 : 0;
    // The window is not made twice. By this point the rows and dictionaries above have been set
    // again, even when the answer is -1.
    if (view->window) return -1;

    WindowRef window = nullptr;
    OSStatus err = MyCreateWindowFromNib(CFSTR("Core"), CFSTR("DeviceView"), &window);
    // A null window without an error code still has to be reported as a failure, hence the
    // substitute code.
    if (err != kPDENoErr || !window) return err != kPDENoErr ? err : kPDEParamErr;
    view->window = window;
    for (size_t i = 0; i < kDeviceControlTable.size(); ++i)
        view->controls[i] = FindControl(window, kDeviceControlTable[i].id);
    if (view->versionKind != 0) ShowControl(Control(view, kVersionButton));
    else HideControl(Control(view, kVersionButton));

    if (ControlRef list = Control(view, kList)) {
        // DeviceViewBrowserSetGetItemData finds its view through this reference, so it is set
        // before the callbacks and the items.
        SetControlReference(list, reinterpret_cast<SRefCon>(session));
        DataBrowserListViewColumnDesc option{kColumnOption, kDataBrowserIconAndTextType, 0, 60, 400,
                                             CFSTR("Option")};
        DataBrowserListViewColumnDesc value{kColumnValue, kDataBrowserTextType, 0, 60, 400, CFSTR("Setting")};
        AddDataBrowserListViewColumn(list, &option, 0);
        AddDataBrowserListViewColumn(list, &value, 1);
        AutoSizeDataBrowserListViewColumns(list);
        DataBrowserCallbacks callbacks;
        InitDataBrowserCallbacks(&callbacks);
        callbacks.itemDataCallback = DeviceViewBrowserSetGetItemData;
        SetDataBrowserCallbacks(list, &callbacks);
    }
    view->handler = ScopedEventHandler(GetWindowEventTarget(window), DeviceViewWindowEventHandler, kCommandEvent, view);
    view->drawHandler = DrawHandler(Control(view, kPicture), view);
    // The items come after the columns and the callback, which together supply their cells.
    DeviceViewBrowserAddItem(view);
    HideControl(Control(view, kStatusIcon));
    AutoAdjustWindowBounds(window, view->context->window);
    ShowWindow(window);
    BringToFront(window);
    SelectWindow(window);
    DeviceViewUpdateWindow(view);

    // The window is already visible while the printer is queried, and the wait message covers that
    // time. The read button is enabled only when the printer has answered as required.
    WindowRef wait = WaitMessageStart(view->context->window);
    DeviceViewCreateMibOidTable(view);
    if (DeviceViewEnableToAccess(view)) EnableControl(Control(view, kReadButton));
    else DisableControl(Control(view, kReadButton));
    WaitMessageEnd(wait);
    return kPDENoErr;
}

// Brings the texts, list and picture in line with the PPD, the job ticket and the values read. It
// does nothing while the window is closed, and a text that cannot be found leaves its field
// unchanged.
OSStatus DeviceViewUpdateWindow(PDEDeviceView* view) {
    if (!DeviceViewIsWindowOpen(view)) return kPDENoErr;
    if (DeviceViewIsVersionWindowOpen(view)) DisableControl(Control(view, kVersionButton));
    else EnableControl(Control(view, kVersionButton));
    if (CFStringRef nick = CreateNickNameCFStringFromPPDArgument(view->session))
        SetStaticTextCFString(Control(view, kNickName), nick, false);
    if (CFStringRef tray = DeviceViewCreatePPDAliasArgument(view->session, "OVInputSlot"))
        SetStaticTextCFString(Control(view, kInputTray), tray, false);
    if (CFStringRef bin = DeviceViewCreatePPDAliasArgument(view->session, "OutputBin"))
        SetStaticTextCFString(Control(view, kOutputBin), bin, false);
    if (ControlRef list = Control(view, kList)) UpdateDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, 0, 0);
    // AppendImageArray only adds, so without this the pictures of earlier updates would pile up.
    view->devicePictures.clear();
    CFArrayRef keys = CFAsArray(CFDictionaryGetValueWithType(view->mainInfo, "Entry", kCFTypeArray));
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(view->session);
    for (CFIndex i = 0; i < CFArrayGetCount(keys); ++i) {
        CFStringRef keyString = CFAsString(CFArrayGetValueAtIndexWithType(keys, i, kCFTypeString));
        if (!keyString) continue;
        const std::string key = CFStringUTF8(keyString);
        // Values are tried in turn: the installed option's value, then the model dictionary under
        // the key named by _Key, then under the key itself, and at last the key's own name. The
        // later three are used only when the first added no picture; of them, the first one
        // present is taken, whether or not it yields a picture.
        if (AppendImageArray(view, key, DeviceViewGetInstallableOptionValueArgument(view, key))) continue;
        CFStringRef w;
        CFStringRef ticketKey = CFAsString(CFDictionaryGetValueWithType(
            CFDictionaryGetValueWithType(view->mainInfo, key, kCFTypeDictionary), "_Key", kCFTypeString));
        if (ticketKey) w = CFAsString(CFDictionaryGetValueWithType(model, ticketKey, kCFTypeString));
        if (!w) w = CFAsString(CFDictionaryGetValueWithType(model, key, kCFTypeString));
        if (!w) w = keyString;
        AppendImageArray(view, key, w);
    }
    if (ControlRef picture = Control(view, kPicture))
        if (IsControlVisible(picture)) Draw1Control(picture);
    return kPDENoErr;
}

// Reads the installed options from the printer and compares each with the queue's setting. Results
// count only as a whole: one row that fails discards the values of all of them.
OSStatus DeviceViewRefreshOptionInfo(PDEDeviceView* view) {
    if (!DeviceViewIsWindowOpen(view)) return kPDENoErr;
    ControlRef status = Control(view, kStatusText), icon = Control(view, kStatusIcon), list = Control(view, kList);
    // With no installable options there is nothing to ask for, so the status is cleared without a
    // wait message.
    if (view->optData.empty()) {
        SetStaticTextCFString(status, CFSTR(""), true);
        HideControl(icon);
        if (list) UpdateDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, 0, 0);
        return kPDENoErr;
    }
    WindowRef wait = WaitMessageStart(view->context->window);
    bool failed = false, mismatch = false;
    for (DeviceViewOptionRow& row : view->optData) {
        row.mismatch = false;
        row.printerValue = nullptr;
        // The keyword is filled in by the list's callback; without it no table can be matched to
        // the row.
        if (!row.keyword) {
            failed = true;
            continue;
        }
        const std::string keyword = CFStringUTF8(row.keyword);
        const MibOidTable* table = nullptr;
        // Tables are matched by keyword, and a table that is not enabled is passed over as if it
        // did not exist.
        for (const MibOidTable* entry : view->mibTables)
            if (entry && entry->Enable && entry->keyword == keyword) {
                table = entry;
                break;
            }
        // An option without a table cannot be queried. Its queue setting stands in for the
        // printer's value, so it never shows a mismatch.
        if (!table) {
            if (!row.queueSetting) failed = true;
            row.printerValue = row.queueSetting;
            continue;
        }
        if (table->DispEnable)
            Logging(table->LoopBackEnable ? "Mib Conditions2nd: Get [%@] Option(From plist)-----------------\n"
                                          : "Mib Conditions2nd: Get [%@] Option(From printer)---------------\n",
                    row.keyword);
        // The three vectors are indexed like table->oids. answered keeps a real 0 or empty text
        // apart from an object the printer does not have.
        const size_t n = table->oids.size();
        std::vector<SInt32> numbers(n, 0);
        std::vector<std::string> texts(n);
        std::vector<bool> answered(n, false);
        bool readFailed = false;
        for (size_t i = 0; i < n && !readFailed; ++i) {
            const MibOidRow& oid = table->oids[i];
            // In loop-back mode the numbers come from the table itself and no request is sent; an
            // object beyond the end of debugValues counts as 0.
            if (table->LoopBackEnable) {
                numbers[i] = i < table->debugValues.size() ? table->debugValues[i] : 0;
                texts[i] = std::to_string(numbers[i]);
                answered[i] = true;
                continue;
            }
            char buffer[256] = {};
            const SInt32 type = oid.valueType == 4 ? kPDEMibOctetString : kPDEMibInteger;
            OSStatus err = PDECoreGetMibValue(view->context, type, oid.oid.c_str(), buffer, sizeof buffer);
            // A missing object is not a failure: it stays unanswered, and the evaluation of the
            // items takes that into account. Any other error ends the reading of this option.
            if (err == kPDESnmpNoSuchObject) continue;
            if (err != kPDENoErr) {
                readFailed = true;
                break;
            }
            answered[i] = true;
            // The length is bounded at 255, so a reply that fills the buffer without a terminator
            // is not read past its end.
            if (type == kPDEMibOctetString) texts[i] = std::string(buffer, strnlen(buffer, sizeof buffer - 1));
            else std::memcpy(&numbers[i], buffer, sizeof(SInt32));
        }
        CFStringRef value;
        if (!readFailed) {
            // The first item whose conditions hold wins, so the order of the items matters. Its
            // Name is used as a choice keyword and compared with the queue setting below.
            for (size_t i = 0; i < table->items.size(); ++i) {
                if (DeviceViewEvaluateItem(table->items[i], numbers, texts, answered, table->DispEnable, i)) {
                    value = CFSTR(table->items[i].Name);
                    if (table->DispEnable)
                        Logging("Mib Conditions2nd: (%s) --------------------------\n", table->items[i].Name);
                    break;
                }
            }
        }
        if (!value || !row.queueSetting) {
            failed = true;
            continue;
        }
        row.printerValue = value;
        // The comparison is exact, including case.
        if (CFStringUTF8(value) != CFStringUTF8(row.queueSetting)) {
            row.mismatch = true;
            mismatch = true;
        }
    }
    WaitMessageEnd(wait);
    // If two of three options were read and the third failed, all three go back to showing the
    // PPD's default. The read button is then disabled until DeviceViewOpenWindowArgument enables
    // it again.
    if (failed) {
        for (DeviceViewOptionRow& row : view->optData) {
            row.mismatch = false;
            row.printerValue = nullptr;
        }
        SetStaticTextCFString(status, Localized("CantGetInformation"), true);
        PDECoreSetIconArgument(CFSTR("Hint.icns"), icon, FourCC("ICNC"), view->session);
        DisableControl(Control(view, kReadButton));
    } else if (mismatch) {
        SetStaticTextCFString(status, Localized("SetteingMismatch"), true);
        PDECoreSetIconArgument(CFSTR("Warning.icns"), icon, FourCC("ICNB"), view->session);
    } else {
        SetStaticTextCFString(status, CFSTR(""), true);
        HideControl(icon);
    }
    // Makes the list ask its callback again, which brings the new values and warning icons on
    // screen.
    if (list) UpdateDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, 0, 0);
    return kPDENoErr;
}

// Takes the view back to its closed state and can be called when no window is open. Clearing
// optionKeys is what makes the next opening read the PPD again.
OSStatus DeviceViewCloseWindow(PDEDeviceView* view) {
    if (!view) return kPDENoErr;
    DeviceViewReleaseMibOidTable(view);
    view->optionKeys.clear();
    view->optData.clear();
    DeviceViewCloseVersionWindow(view);
    if (view->window) {
        WindowRef window = view->window;
        // Handlers and list callbacks are detached before the window goes, so that disposing of it
        // cannot call back into the view.
        view->handler.reset();
        view->drawHandler.reset();
        if (ControlRef list = Control(view, kList)) {
            DataBrowserCallbacks callbacks;
            InitDataBrowserCallbacks(&callbacks);
            SetDataBrowserCallbacks(list, &callbacks);
        }
        // Ends a modal loop still running for this window; otherwise that loop would be left
        // waiting on a window that no longer exists.
        for (int i = 0; i < UIModalDepth(); ++i)
            if (UIModalWindowAt(i) == window) QuitAppModalLoopForWindow(window);
        SetWRefCon(window, SRefCon(FourCC("Dsps")));
        // Cleared before the disposal and the update, so that DeviceViewIsWindowOpen already
        // answers false when they run.
        view->window = nullptr;
        view->controls = {};
        DisposeWindow(window);
        if (!view->finalizing) PDECoreUpdate(view->context, 1);
    }
    view->devicePictures.clear();
    view->printerInfo = nullptr;
    view->mainInfo = nullptr;
    view->pictFolder = nullptr;
    view->closedByKey = false;
    return kPDENoErr;
}

// ---------------------------------------------------------------- version window

bool DeviceViewIsVersionWindowOpen(const PDEDeviceView* view) { return view && view->versionWindow; }

// Answers -1 when the model has no version window or when one is open already. It shows the window
// but does not run it modally; that is left to the command handler.
OSStatus DeviceViewOpenVersionWindow(PDEDeviceView* view) {
    if (!view || (view->versionKind != 1 && view->versionKind != 2)) return -1;
    if (view->versionWindow) return -1;
    WindowRef window = nullptr;
    OSStatus err = MyCreateWindowFromNib(CFSTR("Core"), CFSTR(view->versionKind == 1 ? "Ver" : "Ver2"), &window);
    if (err != kPDENoErr || !window) return err != kPDENoErr ? err : kPDEParamErr;
    view->versionWindow = window;
    for (size_t i = 0; i < kDeviceControlVersionWindowTable.size(); ++i)
        view->versionControls[i] = FindControl(window, kDeviceControlVersionWindowTable[i].id);
    view->versionHandler =
        ScopedEventHandler(GetWindowEventTarget(window), DeviceViewVersionWindowEventHandler, kCommandEvent, view);
    AutoAdjustWindowBounds(window, view->context->window);
    view->versionDrawHandler = DrawHandler(view->versionControls[kVerPicture], view);
    ShowWindow(window);
    BringToFront(window);
    SelectWindow(window);
    DeviceViewUpdateVersionWindow(view);
    // The version window can be open without the device window, whose button exists only while it
    // is open.
    if (view->window) DisableControl(Control(view, kVersionButton));
    return kPDENoErr;
}

OSStatus DeviceViewUpdateVersionWindow(PDEDeviceView* view) {
    if (!DeviceViewIsVersionWindowOpen(view)) return kPDENoErr;
    // A missing control or text is skipped, so the nib's own text stays in that field.
    auto set = [&](size_t slot, const CFStringRef& text) {
        if (view->versionControls[slot] && text) SetStaticTextCFString(view->versionControls[slot], text, false);
    };
    set(kVerNickName, CreateNickNameCFStringFromPPDArgument(view->session));
    set(kVerDriver, CFSTR(kDriverVersion));
    set(kVerFileVersion, GetPpdVersionArgument(view->session));
    set(kVerCopyRight1, Localized("CopyRight1"));
    set(kVerCopyRight1 + 1, Localized("CopyRight2"));
    set(kVerCopyRight1 + 2, Localized("CopyRight3"));
    // The toolkit draws nothing when a window is shown: the picture is drawn
    // here, as the device window's is at its update.
    if (ControlRef picture = view->versionControls[kVerPicture])
        if (IsControlVisible(picture)) Draw1Control(picture);
    return kPDENoErr;
}

// Follows the order of DeviceViewCloseWindow: handlers off, modal loop ended, pointers cleared,
// window disposed of. Quitting the loop lets RunAppModalLoopForWindow return in the command
// handler.
OSStatus DeviceViewCloseVersionWindow(PDEDeviceView* view) {
    if (!DeviceViewIsVersionWindowOpen(view)) return kPDENoErr;
    WindowRef window = view->versionWindow;
    view->versionHandler.reset();
    view->versionDrawHandler.reset();
    for (int i = 0; i < UIModalDepth(); ++i)
        if (UIModalWindowAt(i) == window) QuitAppModalLoopForWindow(window);
    SetWRefCon(window, SRefCon(FourCC("Dsps")));
    view->versionWindow = nullptr;
    view->versionControls = {};
    DisposeWindow(window);
    if (!view->finalizing) PDECoreUpdate(view->context, 1);
    return kPDENoErr;
}

void PDECoreFinalizeDeviceView(PDECoreContext* context) {
    if (!context || !context->deviceView) return;
    PDEDeviceView* view = context->deviceView.get();
    // Set before closing, so that neither window's close asks for an update of the main panel
    // during the teardown. The view is destroyed only after both windows are gone.
    view->finalizing = true;
    DeviceViewCloseWindow(view);
    context->deviceView.reset();
}

// Takes the quoted text of the *FileVersion entry straight from the PPD file of the current
// printer. Any failure on the way gives null, and the version window then leaves the field alone.
CFStringRef GetPpdVersionArgument(PMPrintSession session) {
    PMPrinter printer = nullptr;
    CFURLRef url;
    if (!session || PMSessionGetCurrentPrinter(session, &printer) != kPDENoErr ||
        PMPrinterCopyDescriptionURL(printer, "PMPPDDescriptionType", &url) != kPDENoErr)
        return nullptr;
    std::optional<std::string> path = CFURLGetFileSystemPath(url, 1023);
    if (!path) return nullptr;
    std::FILE* file = std::fopen(path->c_str(), "r");
    if (!file) return nullptr;
    char line[1024];
    std::string rest;
    bool found = false;
    while (std::fgets(line, sizeof line, file)) {
        const char* at = std::strstr(line, "*FileVersion:");
        if (!at) continue;
        const char* tail = at + std::strlen("*FileVersion:");
        // The rest of the line, its line end included, must be shorter than 256 characters. Only
        // the first line with the keyword counts: when it is too long, the search still stops.
        if (std::strlen(tail) < 256) {
            rest = tail;
            found = true;
        }
        break;
    }
    std::fclose(file);
    if (!found) return nullptr;
    // The line *FileVersion: "1.2" gives 1.2. Both quotes are required, and whatever follows the
    // second one is ignored.
    const size_t open = rest.find('"');
    if (open == std::string::npos) return nullptr;
    const size_t close = rest.find('"', open + 1);
    if (close == std::string::npos) return nullptr;
    return CFStringCreateWithCString(rest.substr(open + 1, close - open - 1).c_str(), kCFStringEncodingUTF8);
}
