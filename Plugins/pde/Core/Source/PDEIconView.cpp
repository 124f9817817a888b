/*
 * Turns the job facts held in a PDEPaperView into a row of icons and a pages-per-sheet note.
 * IconViewUpdate walks the iconDef table, lets each row function append a file name to a path, and
 * loads an icon into its control when that path differs from the one remembered in the view. Two
 * of the rows go through the namers stored in the view, so IconViewChooseSettingNamers has to run
 * before an update for its choice to take effect. A final pass shows or hides the controls by
 * slot, whether or not their icons were reloaded.
 */
#include "PDEIconView.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include "CF/Bundle.h"

namespace {
void Append(const CFMutableStringRef& path, std::string_view piece) { CFStringAppendUTF8(path, piece); }

bool IsPortrait(SInt32 o) { return o == kPDEPortrait || o == kPDEReversePortrait; }
bool IsLandscape(SInt32 o) { return o == kPDELandscape || o == kPDEReverseLandscape; }

// A file name without folder or extension, with the low byte of its icon type; IconViewIconType
// adds the three leading letters.
struct IconName {
    const char* name;
    UInt8 type;
};

// Each row function appends its file name and answers whether the icon is
// shown, with its slot and type.
using IconFunction = Boolean (*)(PDEPaperView*, const CFMutableStringRef&, SInt32*, OSType*);

// Fills in all the outputs of a row function and returns true, so that a caller can return its
// result directly.
Boolean Name(const CFMutableStringRef& path, const IconName& icon, SInt32 slotNumber, SInt32* slot, OSType* type) {
    Append(path, icon.name);
    *slot = slotNumber;
    *type = IconViewIconType(icon.type);
    return true;
}

// Picks the page layout icon from pages per sheet, layout order and orientation. It declines,
// leaving the path as it was, when a fact is unknown, when there is one page per sheet, or when a
// value has no icon.
Boolean DrawLayoutIcon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    if (!v->nupKnown || !v->layoutKnown || v->nup <= 1) return false;
    const bool portrait = IsPortrait(v->orientation);
    if (!portrait && !IsLandscape(v->orientation)) return false;
    if (v->nup == 2) {
        const bool forward = v->layout == 1 || v->layout == 5, backward = v->layout == 3 || v->layout == 6;
        if (!forward && !backward) return false;
        // In landscape, two pages per sheet share one icon whatever the order; the forward and
        // backward icons are for portrait.
        if (!portrait) return Name(path, {"PageLayout_TtoB", 0x46}, 0, slot, type);
        return forward ? Name(path, {"PageLayout_LtoR", 0x47}, 0, slot, type)
                       : Name(path, {"PageLayout_RtoL", 0x48}, 0, slot, type);
    }
    static const IconName upright[] = {{"PageLayout_SidewaysfromUpperLeft", 0x49},
                                       {"PageLayout_SidewaysfromUpperRight", 0x4A},
                                       {"PageLayout_DownwardfromUpperLeft", 0x4B},
                                       {"PageLayout_DownwardfromUpperRight", 0x4C}};
    static const IconName turned[] = {{"PageLayout_H_SidewaysfromUpperLeft", 0x4D},
                                      {"PageLayout_H_SidewaysfromUpperRight", 0x4E},
                                      {"PageLayout_H_DownwardfromUpperLeft", 0x4F},
                                      {"PageLayout_H_DownwardfromUpperRight", 0x50}};
    // The layout codes have gaps, so they are mapped to the row that both icon tables share.
    int row;
    switch (v->layout) {
    case 1: row = 0; break;
    case 3: row = 1; break;
    case 5: row = 2; break;
    case 6: row = 3; break;
    default: return false;
    }
    // Six pages per sheet use the tables the other way round from 4, 9 and 16. For example, 6
    // pages with layout 3 in landscape leave turn false and give upright[1],
    // PageLayout_SidewaysfromUpperRight with type byte 0x4A.
    bool turn;
    if (v->nup == 4 || v->nup == 9 || v->nup == 16) turn = !portrait;
    else if (v->nup == 6) turn = portrait;
    else return false;
    return Name(path, turn ? turned[row] : upright[row], 0, slot, type);
}

Boolean DrawJobManageIcon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    static const IconName methods[] = {{"Jobmanagement_print", 0x55},     {"Jobmanagement_Secure", 0x57},
                                       {"Jobmanagement_HDD", 0x53},       {"Jobmanagement_p_HDD", 0x54},
                                       {"Jobmanagement_Temporary", 0x58}, {"Jobmanagement_Proof", 0x56},
                                       {"Jobmanagement_AuthPrint", 0x59}};
    // The output method indexes the table directly, so this range has to match its seven entries.
    // The type bytes do not follow the order of the methods, which is why each entry carries its
    // own.
    if (v->outputMethod < 0 || v->outputMethod > 6) return false;
    return Name(path, methods[v->outputMethod], 1, slot, type);
}

Boolean DrawSettingIcon(PaperViewIconNamer namer, PDEPaperView* v, const CFMutableStringRef& path,
                        SInt32 slotNumber, SInt32* slot, OSType* type) {
    // A missing namer means that the slot has nothing to show for this job. The slot is written
    // after the namer has accepted, so a declined row keeps the caller's -1.
    if (!namer || !namer(v, path, type)) return false;
    *slot = slotNumber;
    return true;
}

Boolean DrawSetting1Icon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    return DrawSettingIcon(v->setting1Namer, v, path, 2, slot, type);
}

Boolean DrawSetting2Icon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    return DrawSettingIcon(v->setting2Namer, v, path, 3, slot, type);
}

Boolean DrawTonalIcon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    static const char* const kinds[] = {"Auto", "CAD", "Custom", "DTP", "Photo", "Presen", "Text", "Web"};
    if (v->imageType < 0 || v->imageType > 7) return false;
    // Colour value 2 selects the mono set, whose type bytes lie 8 above the colour ones. Image
    // type 4 gives Color_Photo with 0x75, or Mono_Photo with 0x71 + 4 + 8 = 0x7D.
    const bool mono = v->colour == 2;
    Append(path, std::string(mono ? "Mono_" : "Color_") + kinds[v->imageType]);
    *slot = 4;
    *type = IconViewIconType(UInt8(0x71 + v->imageType + (mono ? 8 : 0)));
    return true;
}

Boolean DrawAuthenticIcon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    // Values other than 0 and 1 show no icon, which differs from the explicit "off" icon for 0.
    // The account track row works the same way.
    if (v->authentication == 0) return Name(path, {"Authentication_off", 0x83}, 5, slot, type);
    if (v->authentication == 1) return Name(path, {"Authentication_on", 0x84}, 5, slot, type);
    return false;
}

Boolean DrawAccountTrackIcon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    if (v->accountTrack == 0) return Name(path, {"Account_off", 0x87}, 6, slot, type);
    if (v->accountTrack == 1) return Name(path, {"Account_on", 0x88}, 6, slot, type);
    return false;
}

Boolean DrawCopyProtectIcon(PDEPaperView* v, const CFMutableStringRef& path, SInt32* slot, OSType* type) {
    if (v->copyGuard == 0) return Name(path, {"CP_off", 0x8B}, 7, slot, type);
    // The hide setting counts only while copy guard is on; with copy guard off, a single icon
    // covers both hide states.
    if (v->copyGuard != 1) return false;
    if (v->copyGuardHide == 0) return Name(path, {"CP_on_HIDE_off", 0x8D}, 7, slot, type);
    return Name(path, {"CP_on_HIDE_on", 0x8C}, 7, slot, type);
}

struct IconDef {
    IconFunction draw;
    const char* folder;
};
// The position in this table is the row index into the view's iconPaths, so the order and the
// count have to stay in step with kPaperViewIconCount.
const IconDef iconDef[kPaperViewIconCount] = {
    {DrawLayoutIcon, "Layout/"},
    {DrawJobManageIcon, "JobManage/"},
    {DrawSetting1Icon, ""},
    {DrawSetting2Icon, ""},
    {DrawTonalIcon, "Tonal/"},
    {DrawAuthenticIcon, "Authentication/"},
    {DrawAccountTrackIcon, "AccountTrack/"},
    {DrawCopyProtectIcon, "CopyProtect/"},
};

bool SameIgnoringCase(const CFStringRef& a, const CFStringRef& b) {
    // Two null strings count as the same and a null never equals a real path, so a row with no
    // remembered path is treated as changed.
    if (!a || !b) return !a && !b;
    return CFStringEqualsIgnoringCase(a->text, b->text);
}

const char* NoteKey(SInt32 n) {
    switch (n) {
    case 2: return "icon2in1";
    case 4: return "icon4in1";
    case 6: return "icon6in1";
    case 9: return "icon9in1";
    case 16: return "icon16in1";
    default: return nullptr;
    }
}
}  // namespace

// Names the combination icon. The rotated form knows types 1 to 4 and the other form 1, 2, 5 and
// 6, so a type from the wrong set declines before anything is appended to the path.
Boolean GetIconName2in1(PDEPaperView* v, const CFMutableStringRef& path, OSType* type) {
    if (!v) return false;
    IconName icon{nullptr, 0};
    if (IsRotateForCombination(v)) {
        switch (v->combinationType) {
        case 1: icon = {"Combination_H_2in1", 0x67}; break;
        case 2: icon = {"Combination_H_2Repeat", 0x68}; break;
        case 3: icon = {"Combination_H_2RepeatReversalL", 0x69}; break;
        case 4: icon = {"Combination_H_2RepeatReversalR", 0x6A}; break;
        default: return false;
        }
    } else {
        switch (v->combinationType) {
        case 1: icon = {"Combination_2in1", 0x63}; break;
        case 2: icon = {"Combination_2Repeat", 0x64}; break;
        case 5: icon = {"Combination_2RepeatReversalU", 0x66}; break;
        case 6: icon = {"Combination_2RepeatReversalD", 0x65}; break;
        default: return false;
        }
    }
    // The namer supplies the folder itself, because a setting slot can hold a combination, fold or
    // overlay icon depending on the job.
    Append(path, std::string("Combination/") + icon.name);
    *type = IconViewIconType(icon.type);
    return true;
}

Boolean GetIconNameFold(PDEPaperView* v, const CFMutableStringRef& path, OSType* type) {
    if (!v) return false;
    IconName icon{nullptr, 0};
    switch (v->fold) {
    case 1: icon = {"CenterStaple", 0x5C}; break;
    // Fold values 2 and 3 share one icon, so switching between them leaves the path unchanged and
    // causes no reload.
    case 2:
    case 3: icon = {"Z_Fold", 0x60}; break;
    case 4: icon = {"CenterStapleandFold", 0x5D}; break;
    case 5: icon = {"Half_Fold", 0x5E}; break;
    case 6: icon = {"LetterFoldIn", 0x5F}; break;
    default: return false;
    }
    Append(path, std::string("Fold/") + icon.name);
    *type = IconViewIconType(icon.type);
    return true;
}

Boolean GetIconNameWMark(PDEPaperView* v, const CFMutableStringRef& path, OSType* type) {
    if (!v || !v->watermark) return false;
    Append(path, "Overlay/Watermark_transparent_on");
    *type = IconViewIconType(0x6E);
    return true;
}

Boolean GetIconNameForm(PDEPaperView* v, const CFMutableStringRef& path, OSType* type) {
    if (!v || !v->overlay) return false;
    Append(path, "Overlay/Overlay_on");
    *type = IconViewIconType(0x6D);
    return true;
}

Boolean GetIconNameWMarkForm(PDEPaperView* v, const CFMutableStringRef& path, OSType* type) {
    if (!v) return false;
    // The watermark wins when both are on; the overlay icon appears in a shared slot only while
    // the watermark is off.
    if (v->watermark) return GetIconNameWMark(v, path, type);
    return GetIconNameForm(v, path, type);
}

// Shares out two slots among combination, fold, watermark and overlay. Combination takes the first
// slot and fold the second; watermark and overlay use what is left. If one slot remains and both
// are provided, the joint namer covers them; if both slots are free, each gets its own.
void IconViewChooseSettingNamers(PDEPaperView* v) {
    if (!v) return;
    const bool watermark = v->watermarkProvided, overlay = v->overlayProvided;
    PaperViewIconNamer first = nullptr, second = nullptr;
    if (v->combinationOffered) {
        first = GetIconName2in1;
        if (v->foldHeld) second = GetIconNameFold;
        else if (watermark && overlay) second = GetIconNameWMarkForm;
        else if (watermark) second = GetIconNameWMark;
        else if (overlay) second = GetIconNameForm;
    } else if (v->foldHeld) {
        second = GetIconNameFold;
        if (watermark && overlay) first = GetIconNameWMarkForm;
        else if (watermark) first = GetIconNameWMark;
        else if (overlay) first = GetIconNameForm;
    } else {
        if (watermark) first = GetIconNameWMark;
        else if (overlay) first = GetIconNameForm;
        if (watermark && overlay) second = GetIconNameForm;
    }
    // Both namers are overwritten on every call, also with null, so a feature that is no longer
    // offered loses its slot at the next update.
    v->setting1Namer = first;
    v->setting2Namer = second;
}

OSStatus IconViewUpdate(PDEPaperView* view) {
    if (!view || !PDECoreIsInitializedArgument(view->session)) return kPDENoErr;
    const CFStringRef folder = PDECoreCopyIconDirectoryPathString();
    bool shown[kPaperViewIconCount] = {};
    for (int row = 0; row < kPaperViewIconCount; ++row) {
        // Each row starts a new path, which ends up in the form folder/pv/Tonal/Color_Photo.icns.
        CFMutableStringRef path = CFSTR(CFStringUTF8(folder) + "/pv/" + iconDef[row].folder);
        SInt32 slot = -1;
        OSType type = 0;
        const bool named = iconDef[row].draw(view, path, &slot, &type);
        if (named) {
            Append(path, ".icns");
            // The slot is marked before the comparison below, because an icon that has not changed
            // skips the rest of the loop and would otherwise be hidden by the final pass.
            if (slot >= 0 && slot < kPaperViewIconCount) shown[slot] = true;
        }
        if (SameIgnoringCase(path, view->iconPaths[size_t(row)])) continue;
        // Rows without an icon store their path too. An icon that goes away and later returns
        // therefore differs from the remembered path and is loaded again.
        view->iconPaths[size_t(row)] = path;
        // A row that names no file leaves only its folder in the path:
        // nothing to register.
        if (!named) continue;
        IconRef icon = nullptr;
        if (MyRegisterIconRefFromURL(PDECoreGetPaneCode(), type, CFURLCreateWithFileSystemPath(CFStringUTF8(path), false),
                                     &icon) != kPDENoErr)
            continue;
        if (slot >= 0 && slot < kPaperViewIconCount) {
            if (ControlRef control = view->controls[size_t(kPaperViewIconSlot0 + slot)]) {
                ControlButtonContentInfo info{kControlContentIconRef, icon, nullptr};
                if (SetControlData(control, 0, kControlIconContentTag, sizeof info, &info) == kPDENoErr) {
                    ShowControl(control);
                    Draw1Control(control);
                }
            }
        }
        // The registration lasts just long enough to hand the icon to the control, and it is
        // dropped even when the slot has no control or the control refuses the data.
        MyUnregisterIconRef(PDECoreGetPaneCode(), type, icon);
    }
    for (int slot = 0; slot < kPaperViewIconCount; ++slot) {
        if (ControlRef control = view->controls[size_t(kPaperViewIconSlot0 + slot)]) {
            if (shown[slot]) ShowControl(control);
            else HideControl(control);
        }
    }
    if (ControlRef note = view->controls[kPaperViewNupNote]) {
        // The note depends on the number of pages alone once both facts are known, so it can
        // appear where the layout icon declines. A count without a text, such as 8, gives a null
        // key and hides the note.
        const char* key = view->nupKnown && view->layoutKnown && view->nup > 1 ? NoteKey(view->nup) : nullptr;
        if (key) {
            SetStaticTextCFString(note, CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Core"), false);
            ShowControl(note);
        } else {
            HideControl(note);
        }
    }
    return kPDENoErr;
}
