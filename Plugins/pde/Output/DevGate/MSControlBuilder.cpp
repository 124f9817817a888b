#include "MSControlBuilder.h"

#include "CFHelpers.h"
#include "PDEPlugin.h"
#include "PDETextInfo.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

constexpr std::array<SInt32, 22> kTemplateIDs = {
    kMSTitleTemplateID,  kMSEditTemplateID,   kMSRadioTemplateID,  kMSPopupTemplateID,  kMSStaticTemplateID,
    kMSYearLabelID,      kMSMonthLabelID,     kMSDayLabelID,       kMSHourLabelID,      kMSMinuteLabelID,
    kMSZoneLabelID,      kMSDateSeparator1ID, kMSDateSeparator2ID, kMSTimeSeparatorID,  kMSSpareTemplateID,
    kMSYearFieldID,      kMSMonthFieldID,     kMSDayFieldID,       kMSHourFieldID,      kMSMinuteFieldID,
    kMSZonePopupID,      0,
};
static_assert(kTemplateIDs.size() == std::tuple_size_v<decltype(MSMaskControls::templates)>);

const MSMaskControls::Template kNoTemplate{};

SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }

// The template's left and right edges and height, its top at y.
Rect Place(const MSMaskControls& masks, SInt32 id, SInt16 y) {
    const Rect& t = masks.at(id).bounds;
    return Rect{y, t.left, SInt16(y + Height(t)), t.right};
}

CFStringRef Localized(const char* key) {
    CFBundleRef bundle = PDECoreGetBundle();
    return bundle ? CFBundleCopyLocalizedString(bundle, key, "Localizable") : CFSTR(key);
}

OSStatus StaticText(WindowRef window, const Rect& bounds, const CFStringRef& text, bool small, ControlRef* out) {
    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask;
    style.font = kControlFontSmallSystemFont;
    return CreateStaticTextControl(window, &bounds, text, small ? &style : nullptr, out);
}

// An empty edit field typing by the rule: text type, lengths, and "-" as the
// one permitted and the yen sign as the one forbidden character (each when
// asked for).
OSStatus EditField(WindowRef window, const Rect& bounds, bool password, SInt16 textType, SInt16 minLength,
                   SInt16 maxLength, bool forbidYen, MSValueBlock* block) {
    OSStatus err = CreateEditUnicodeTextControl(window, &bounds, CFSTR(""), password, nullptr, &block->value);
    if (err) return err;
    auto binding = std::make_unique<PDEControlData>();
    binding->kind = kControlKindEditUnicodeText;
    binding->textInfo = new (std::nothrow) TextInfo{};
    if (!binding->textInfo) return -108;  // memFullErr
    TextInfo& rule = *binding->textInfo;
    rule.TextType = textType;
    rule.MinLength = minLength;
    rule.MaxLength = maxLength;
    rule.PermittedCount = 1;
    rule.Permitted = new UniChar[1]{u'-'};
    if (forbidYen) {
        rule.ForbiddenCount = 1;
        rule.Forbidden = new UniChar[1]{u'\u00A5'};
    }
    err = PDEControlDataInstallHandlers(binding.get(), block->value, nullptr, nullptr);
    block->edit = std::move(binding);
    return err;
}

// The most digits a number between the bounds has: a numeric field takes
// no more characters than its limits have, whatever their size (a signed
// field's rule gives a leading "-" its own room).
SInt16 NumberLength(SInt32 minimum, SInt32 maximum) {
    auto digits = [](SInt32 v) { return std::to_string(v < 0 ? -int64_t(v) : int64_t(v)).size(); };
    return SInt16(std::max(digits(minimum), digits(maximum)));
}

OSStatus Title(WindowRef window, MSControlItem* item, const MSMaskControls& masks, Point* position) {
    std::string text = item->required ? CFFormat("%s %s", item->title, "*") : item->title;
    text += ":";
    Rect bounds = Place(masks, kMSTitleTemplateID, position->v);
    OSStatus err = StaticText(window, bounds, CFSTR(text), false, &item->titleControl);
    if (err) return err;
    position->v = SInt16(bounds.bottom + 10);
    return 0;
}

OSStatus Menu(WindowRef window, MSControlItem* item, const MSMaskControls& masks, Point* position) {
    if (item->valueCount == 0) return -1;
    OSStatus err = Title(window, item, masks, position);
    if (err) return err;
    Rect bounds = Place(masks, kMSPopupTemplateID, position->v);
    err = CreatePopupButtonControl(window, &bounds, nullptr, kMSMenuID, false, 0, 0, 0, &item->group);
    if (err) return err;
    MenuRef menu = nullptr;
    err = CreateNewMenu(kMSMenuID, 0, &menu);
    if (err) return err;
    item->shownBlocks.clear();
    for (int i = 0; i < item->valueCount; ++i) {
        CFStringRef text = CFStringCreateWithCString(item->blocks[size_t(i)].text.c_str(), kCFStringEncodingUTF8);
        if (!text) continue;  // no item, and the later items keep their own ids
        if (AppendMenuItemTextWithCFString(menu, text, 0, 0, nullptr) == 0) item->shownBlocks.push_back(i);
    }
    SetControlPopupMenuHandle(item->group, menu);
    SetControl32BitMinimum(item->group, 1);
    SetControl32BitValue(item->group, 1);
    position->v = SInt16(bounds.bottom + 20);
    return 0;
}

OSStatus Radio(WindowRef window, MSControlItem* item, const MSMaskControls& masks, Point* position) {
    if (item->valueCount == 0) return -1;
    OSStatus err = Title(window, item, masks, position);
    if (err) return err;
    Rect bounds = Place(masks, kMSRadioTemplateID, position->v);
    err = CreateRadioGroupControl(window, &bounds, &item->group);
    if (err) return err;
    const SInt16 height = SInt16(Height(bounds) / item->valueCount);
    item->shownBlocks.clear();
    SInt16 top = bounds.top;
    for (int i = 0; i < item->valueCount; ++i) {
        MSValueBlock& block = item->blocks[size_t(i)];
        CFStringRef text = CFStringCreateWithCString(block.text.c_str(), kCFStringEncodingUTF8);
        if (!text) continue;
        Rect r{top, bounds.left, SInt16(top + height), bounds.right};
        err = CreateRadioButtonControl(window, &r, text, 0, true, &block.value);
        if (err) return err;
        EmbedControl(block.value, item->group);
        item->shownBlocks.push_back(i);
        top = SInt16(top + height);
    }
    SetControl32BitValue(item->group, 1);
    position->v = SInt16(bounds.bottom + 20);
    return 0;
}

OSStatus Edit(WindowRef window, MSControlItem* item, const MSMaskControls& masks, Point* position) {
    if (item->valueCount == 0) return -1;
    OSStatus err = Title(window, item, masks, position);
    if (err) return err;
    Rect bounds = Place(masks, kMSEditTemplateID, position->v);
    SInt16 minLength = SInt16(item->minimum), maxLength = SInt16(item->maximum);
    if (item->type == kMSControlNumeric) {
        minLength = 0;
        maxLength = NumberLength(item->minimum, item->maximum);
    }
    err = EditField(window, bounds, item->masked, item->textType, minLength, maxLength, true, &item->blocks[0]);
    if (err) return err;
    position->v = SInt16(bounds.bottom + 20);
    return 0;
}

OSStatus Static(WindowRef window, MSControlItem* item, const MSMaskControls& masks, Point* position) {
    if (item->valueCount == 0) return -1;
    OSStatus err = Title(window, item, masks, position);
    if (err) return err;
    Rect bounds = Place(masks, kMSStaticTemplateID, position->v);
    err = StaticText(window, bounds, CFSTR(""), false, &item->blocks[0].value);
    if (err) return err;
    position->v = SInt16(bounds.bottom + 20);
    return 0;
}

// One labelled clock field: the label at `labelTop`, the field at `fieldTop`.
OSStatus ClockField(WindowRef window, const MSMaskControls& masks, SInt32 labelID, const char* labelKey,
                    SInt32 fieldID, SInt16 labelTop, SInt16 fieldTop, SInt16 maxLength, MSValueBlock* block) {
    OSStatus err = StaticText(window, Place(masks, labelID, labelTop), Localized(labelKey), true, &block->label);
    if (err) return err;
    return EditField(window, Place(masks, fieldID, fieldTop), false, 1, 0, maxLength, false, block);
}

OSStatus Separator(WindowRef window, const MSMaskControls& masks, SInt32 id, const char* text, SInt16 top) {
    ControlRef unused;
    return StaticText(window, Place(masks, id, top), CFSTR(text), false, &unused);
}

OSStatus Clock(WindowRef window, MSControlItem* item, const MSMaskControls& masks, Point* position) {
    if (item->valueCount == 0) return -1;
    OSStatus err = Title(window, item, masks, position);
    if (err) return err;
    auto& b = item->blocks;
    const SInt32 type = item->clockDisplayType;
    SInt16 y = position->v;
    if (type == kMSClockDateTime || type == kMSClockDate || type == kMSClockDateTimeZone) {
        const SInt16 y2 = SInt16(y + Height(masks.at(kMSDayLabelID).bounds) + 10);
        if ((err = ClockField(window, masks, kMSYearLabelID, "NameServer2M_TitleYear", kMSYearFieldID, y, y2, 4, &b[0])) ||
            (err = Separator(window, masks, kMSDateSeparator1ID, "/", y2)) ||
            (err = ClockField(window, masks, kMSMonthLabelID, "NameServer2M_TitleMonth", kMSMonthFieldID, y, y2, 2,
                              &b[1])) ||
            (err = Separator(window, masks, kMSDateSeparator2ID, "/", y2)) ||
            (err = ClockField(window, masks, kMSDayLabelID, "NameServer2M_TitleDay", kMSDayFieldID, y, y2, 2, &b[2])))
            return err;
        y = SInt16(y2 + Height(masks.at(kMSDayFieldID).bounds) + 20);
    }
    if (type == kMSClockDateTime || type == kMSClockDateTimeZone || type == kMSClockTime) {
        // A date and time takes the time-zone row's room even without a zone.
        const bool zoneRow = type != kMSClockTime;
        const SInt16 y2 = SInt16(y + Height(masks.at(zoneRow ? kMSZoneLabelID : kMSMinuteLabelID).bounds) + 10);
        if ((err = ClockField(window, masks, kMSHourLabelID, "NameServer2M_TitleHour", kMSHourFieldID, y, y2, 2, &b[3])) ||
            (err = Separator(window, masks, kMSTimeSeparatorID, ":", y2)) ||
            (err = ClockField(window, masks, kMSMinuteLabelID, "NameServer2M_TitleMinute", kMSMinuteFieldID, y, y2, 2,
                              &b[4])))
            return err;
        if (type == kMSClockDateTimeZone) {
            err = StaticText(window, Place(masks, kMSZoneLabelID, y), Localized("NameServer2M_TitleTimeZone"), true,
                             &b[5].label);
            if (err) return err;
            Rect bounds = Place(masks, kMSZonePopupID, y2);
            err = CreatePopupButtonControl(window, &bounds, nullptr, kMSMenuID, false, 0, 0, 0, &b[5].value);
            if (err) return err;
            MSCreateTimeZoneMenuBar(b[5].value);
            SetControl32BitValue(b[5].value, 1);
        }
        y = SInt16(y2 + Height(masks.at(zoneRow ? kMSZonePopupID : kMSMinuteFieldID).bounds) + 20);
    }
    position->v = y;
    return 0;
}

}  // namespace

const MSMaskControls::Template& MSMaskControls::at(SInt32 id) const {
    for (const Template& t : templates)
        if (t.id == id && id != 0) return t;
    return kNoTemplate;
}

OSStatus MyMaskControlInit(WindowRef window, MSMaskControls* masks) {
    OSStatus result = 0;
    for (size_t i = 0; i < kTemplateIDs.size(); ++i) {
        MSMaskControls::Template& t = masks->templates[i];
        t = {};
        t.id = kTemplateIDs[i];
        if (t.id == 0) continue;
        ControlID cid{kMSSignature, t.id};
        if (GetControlByID(window, &cid, &t.control) != 0 || !t.control) {
            result = -1;
            continue;
        }
        GetControlBounds(t.control, &t.bounds);
    }
    return result;
}

void MyMaskControlAllHidden(const MSMaskControls& masks) {
    for (const auto& t : masks.templates)
        if (t.control && t.id != kMSTitleTemplateID) HideControl(t.control);
}

const std::vector<std::string>& MSTimeZoneMenuTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.push_back(CFFormat(" +%d:00", 12));
        for (int h = 11; h >= 1; --h) {
            t.push_back(CFFormat(" +%d:30", h));
            t.push_back(CFFormat(" +%d:00", h));
        }
        t.push_back(" +0:30");
        t.push_back(" 0:00");
        t.push_back(" -0:30");
        for (int h = -1; h >= -11; --h) {
            t.push_back(CFFormat(" %d:30", h));
            t.push_back(CFFormat(" %d:00", h));
        }
        t.push_back(CFFormat(" %d:00", -12));
        t.push_back(" --");
        return t;
    }();
    return texts;
}

void MSCreateTimeZoneMenuBar(ControlRef popup) {
    MenuRef menu = GetControlPopupMenuHandle(popup);
    if (!menu) {
        if (CreateNewMenu(kMSMenuID, 0, &menu) != 0) return;
        SetControlPopupMenuHandle(popup, menu);
    }
    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    for (const std::string& text : MSTimeZoneMenuTexts()) AppendMenuItemTextWithCFString(menu, CFSTR(text), 0, 0, nullptr);
    SetControl32BitMinimum(popup, 1);
    SetControl32BitMaximum(popup, SInt32(MSTimeZoneMenuTexts().size()));
}

OSStatus MSCreateControlToPDE(MSControlList* list, WindowRef window, const MSMaskControls& masks, Point* position) {
    for (auto& owned : list->items) {
        MSControlItem* item = owned.get();
        if (!item || !MSItemIsShown(*item)) continue;
        OSStatus err = 0;
        switch (item->kind) {
        case kMSKindMenu: err = Menu(window, item, masks, position); break;
        case kMSKindRadio: err = Radio(window, item, masks, position); break;
        case kMSKindEdit: err = Edit(window, item, masks, position); break;
        case kMSKindStatic: err = Static(window, item, masks, position); break;
        case kMSKindClock: err = Clock(window, item, masks, position); break;
        default: break;
        }
        if (err) return err;
    }
    return 0;
}

void MSResizeWindow(WindowRef window, Point position) {
    ControlID cid{kMSSignature, kMSBottomRuleID};
    ControlRef rule = nullptr;
    Rect ruleBounds;
    if (GetControlByID(window, &cid, &rule) != 0 || !rule || GetControlBounds(rule, &ruleBounds) != 0) return;
    if (ruleBounds.top >= position.v + 20) return;
    const SInt16 delta = SInt16(position.v - ruleBounds.top + 20);
    for (SInt32 id : kMSBottomControlIDs) {
        ControlID c{kMSSignature, id};
        ControlRef control = nullptr;
        Rect r;
        if (GetControlByID(window, &c, &control) != 0 || !control || GetControlBounds(control, &r) != 0) continue;
        MoveControl(control, r.left, SInt16(r.top + delta));
    }
    Rect structure;
    if (GetWindowBounds(window, kWindowStructureRgn, &structure) == 0) {
        structure.bottom = SInt16(structure.bottom + delta);
        SetWindowBounds(window, kWindowStructureRgn, &structure);
    }
}

OSStatus MSBuildScreen(WindowRef window, const MiddleServerSetting& screen, MSControlList* list) {
    structConvert(screen, list);
    MSMaskControls masks;
    OSStatus err = MyMaskControlInit(window, &masks);
    if (err) return err;
    MyMaskControlAllHidden(masks);
    ControlID cid{kMSSignature, kMSAnchorID};
    ControlRef anchor = nullptr;
    Rect anchorBounds;
    if (GetControlByID(window, &cid, &anchor) != 0 || !anchor || GetControlBounds(anchor, &anchorBounds) != 0)
        return -1;
    Point position{SInt16(anchorBounds.bottom + 10), 0};
    err = MSCreateControlToPDE(list, window, masks, &position);
    if (err) return err;
    MSResizeWindow(window, position);
    return 0;
}

SInt32 MSChangeControlGrayout(MSControlList* list, Boolean publicUser) {
    auto set = [publicUser](ControlRef c) {
        if (!c) return;
        if (publicUser)
            DisableControl(c);
        else
            EnableControl(c);
    };
    for (auto& owned : list->items) {
        MSControlItem* item = owned.get();
        if (!item || !MSItemIsShown(*item) || item->kind == kMSKindNone) continue;
        set(item->titleControl);
        set(item->group);
        for (MSValueBlock& block : item->blocks) {
            if (!item->group) set(block.value);
            set(block.label);
        }
    }
    return list->count;
}
