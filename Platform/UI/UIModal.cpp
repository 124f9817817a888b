// App-modal loops, standard alerts and their log, the scrap, cursors, theme
// colours and ticks.
#include "UI/UIInternal.h"

#include <algorithm>
#include <cstring>

using namespace uiimpl;

namespace {
// Called once for each input a modal loop needs; it returns true when it delivered one. An empty
// source counts as having no input left.
UIInputSource gSource;
// Lives on the stack of the function running the loop, while gLoops holds only its address. It
// must therefore be taken out of gLoops before that function returns.
struct Loop {
    WindowRef window;
    bool quit = false;
};
// The running loops, outermost first; a nested loop is pushed behind the one it interrupts.
std::vector<Loop*> gLoops;
std::string gFailure;
// Copies of alert records, one for each run. A window finds its entry through alertLogIndex, which
// is checked against the size because the log may have been cleared meanwhile.
std::vector<UIAlertRecord> gAlertLog;
// Null means that the scrap is empty.
CFStringRef gScrap;
ThemeCursor gCursor = kThemeArrowCursor;
// A counted clock: it moves only when Delay is called.
UInt32 gTicks = 0;

// Takes one input for the waiting window; false when there was none.
bool TakeInput(WindowRef w) {
    if (gSource && gSource(w)) return true;
    // The text stays until the next failure overwrites it or UIClearInputFailure empties it.
    gFailure = "no input left while " + UIDescribeWindow(w) + " waits";
    return false;
}
}  // namespace

// Tries the window's own name, then its title, then an alert's message, and takes the first that
// isn't empty. Title and message are read only from a live window; a dead one without a name gets
// the placeholder.
std::string UIDescribeWindow(WindowRef w) {
    std::string name = UIGetWindowName(w);
    if (name.empty() && LiveWindow(w)) {
        CFStringRef t;
        if (CopyWindowTitleAsCFString(w, &t) == 0) name = CFStringUTF8(t);
    }
    if (name.empty() && LiveWindow(w) && w->isAlert) name = "alert \"" + w->alert.message + "\"";
    return name.empty() ? std::string("(untitled window)") : name;
}

void UISetInputSource(UIInputSource source) { gSource = std::move(source); }

// Blocks until QuitAppModalLoopForWindow marks this loop, the window is disposed of, or the input
// runs out. Only the last of these is an error.
OSStatus RunAppModalLoopForWindow(WindowRef window) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    Loop loop{window};
    gLoops.push_back(&loop);
    OSStatus result = kUINoErr;
    // Both conditions are tested again after each input, since handling it may have quit the loop
    // or disposed of the window.
    while (!loop.quit && LiveWindow(window)) {
        if (!TakeInput(window)) {
            result = kUIInputExhaustedErr;
            break;
        }
    }
    // The normal end and the break both come here, so gLoops keeps no pointer to a Loop whose
    // stack frame is gone.
    gLoops.erase(std::find(gLoops.begin(), gLoops.end(), &loop));
    return result;
}

// Searches from the innermost loop outwards and skips loops already told to quit. When a window
// runs two nested loops, the first call marks the inner one and the second call the outer one.
// Only a flag is set, so the loop ends after the current input has been handled.
OSStatus QuitAppModalLoopForWindow(WindowRef window) {
    for (auto it = gLoops.rbegin(); it != gLoops.rend(); ++it)
        if ((*it)->window == window && !(*it)->quit) {
            (*it)->quit = true;
            return kUINoErr;
        }
    return kUIParamErr;
}

int UIModalDepth() { return int(gLoops.size()); }
// Index 0 is the outermost loop and UIModalDepth() - 1 the innermost; any other index gives null.
WindowRef UIModalWindowAt(int index) {
    return index >= 0 && index < int(gLoops.size()) ? gLoops[size_t(index)]->window : nullptr;
}
std::string UILastInputFailure() { return gFailure; }
void UIClearInputFailure() { gFailure.clear(); }

// ---------------------------------------------------------------- alerts

const CFStringRef kUIAlertDefaultText = CFSTR("(standard caption)");

// Fills in an alert with a single OK button: the default text is the standard-caption marker, the
// other two texts are null, and cancel button 0 means none.
OSStatus GetStandardAlertDefaultParams(AlertStdCFStringAlertParamRec* p, UInt32 version) {
    if (!p || version != kStdCFStringAlertVersionOne) return kUIParamErr;
    *p = AlertStdCFStringAlertParamRec{version, false, false, kUIAlertDefaultText, nullptr, nullptr,
                                       kAlertStdAlertOKButton, 0, 0, 0};
    return kUINoErr;
}

namespace {
// Null, the marker and empty text all give the standard caption. The caller tests the cancel and
// other texts for null first, so for those two null means no button, while the marker gives
// "Cancel" or "Don't Save".
std::string Caption(const CFStringRef& given, const char* standard) {
    if (!given || given == kUIAlertDefaultText || CFStringUTF8(given).empty()) return standard;
    return CFStringUTF8(given);
}
}  // namespace

// Builds the window but neither shows nor runs it; that is left to RunStandardAlert. Slots 0 to 3
// stand for the default, cancel, other and help buttons, and a slot's item number is its index
// plus one.
OSStatus CreateStandardAlert(AlertType type, const CFStringRef& message, const CFStringRef& explanation,
                             const AlertStdCFStringAlertParamRec* param, DialogRef* outAlert) {
    if (!outAlert || !message) return kUIParamErr;
    AlertStdCFStringAlertParamRec p;
    if (param) p = *param;
    else GetStandardAlertDefaultParams(&p, kStdCFStringAlertVersionOne);
    std::vector<std::string> buttons(3);
    // With no default text at all the alert still has its OK button.
    buttons[0] = Caption(p.defaultText, "OK");
    if (p.cancelText) buttons[1] = Caption(p.cancelText, "Cancel");
    if (p.otherText) buttons[2] = Caption(p.otherText, "Don't Save");
    SInt16 def = p.defaultButton, cancel = p.cancelButton;
    // A default that names a missing button falls back to button 1, which has a caption in every
    // case. For example, defaultButton 3 without an otherText becomes 1.
    if (def < 1 || def > 3 || buttons[size_t(def - 1)].empty()) def = 1;
    // A cancel button that doesn't exist becomes 0, so that Escape has no target instead of a
    // wrong one.
    if (cancel < 1 || cancel > 3 || buttons[size_t(cancel - 1)].empty()) cancel = 0;

    // Laid out as the standard alert is: 420 wide, the message and the
    // explanation wrapped at 340, the buttons along the bottom, right first.
    std::u16string msg = CFStringGetUTF16(message), expl = CFStringGetUTF16(explanation);
    // The 8 is the gap between the two texts and counts only when there is an explanation. A
    // message 16 high and an explanation 26 high give 16 + 8 + 26 = 50.
    SInt16 textH = SInt16(UITextBestHeight(msg, 0, 340) + (expl.empty() ? 0 : 8 + UITextBestHeight(expl, -2, 340)));
    // 20 above the text, 20 between text and buttons, 20 for the buttons and 20 below them. Text
    // 50 high gives 130; text 16 high gives 96, which is raised to the minimum of 100.
    SInt16 height = SInt16(std::max<int>(20 + textH + 20 + 20 + 20, 100));
    Rect bounds{100, 390, SInt16(100 + height), 810};
    WindowRef w = nullptr;
    CreateNewWindow(p.movable ? kMovableAlertWindowClass : kAlertWindowClass, 0, &bounds, &w);
    w->isAlert = true;
    // All four slots exist from the start; a null slot marks a button the alert doesn't have, so
    // readers must test for it.
    w->alertItems.assign(4, nullptr);
    ControlRef text = nullptr;
    // The column from 60 to 400 is 340 wide, the same as the wrap width used for measuring. Change
    // one and the other must follow.
    Rect tr{20, 60, SInt16(20 + UITextBestHeight(msg, 0, 340)), 400};
    CreateStaticTextControl(w, &tr, message, nullptr, &text);
    SetControlIDOf(text, ControlID{FourCC("alrt"), 10});
    if (!expl.empty()) {
        ControlFontStyleRec small{kControlUseFontMask, kControlFontSmallSystemFont, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}};
        Rect er{SInt16(tr.bottom + 8), 60, SInt16(20 + textH), 400};
        CreateStaticTextControl(w, &er, explanation, &small, &text);
        SetControlIDOf(text, ControlID{FourCC("alrt"), 11});
    }
    // The right edge for the next button; it moves left as buttons are placed.
    SInt16 right = 400, top = SInt16(height - 40);
    for (int i = 0; i < 3; ++i) {
        if (buttons[size_t(i)].empty()) continue;
        // The caption plus 20, but at least 69. A caption 30 wide gives 69, one 80 wide gives 100.
        // An OK button of 69 spans 331 to 400, and the next button then ends at 400 - 69 - 12 =
        // 319.
        SInt16 width = SInt16(std::max(69, UITextWidth(CFStringGetUTF16(CFSTR(buttons[size_t(i)])), 0) + 20));
        Rect br{top, SInt16(right - width), SInt16(top + 20), right};
        // The third button stands alone at the left margin and leaves the right edge where it was.
        if (i == 2) br = Rect{top, 20, SInt16(top + 20), SInt16(20 + width)};
        else right = SInt16(right - width - 12);
        ControlRef b = nullptr;
        CreatePushButtonControl(w, &br, CFSTR(buttons[size_t(i)]), &b);
        // The ID equals the item number reported on a hit. The texts use 10 and 11, out of reach
        // of the button numbers 1 to 4.
        SetControlIDOf(b, ControlID{FourCC("alrt"), i + 1});
        w->alertItems[size_t(i)] = b;
    }
    if (p.helpButton) {
        ControlRef b = nullptr;
        Rect hr{top, SInt16(right - 20), SInt16(top + 20), right};
        UICreateControl(w, &hr, kControlKindRoundButton, &b);
        SetControlIDOf(b, ControlID{FourCC("alrt"), 4});
        w->alertItems[3] = b;
    }
    if (def) SetWindowDefaultButton(w, w->alertItems[size_t(def - 1)]);
    if (cancel) SetWindowCancelButton(w, w->alertItems[size_t(cancel - 1)]);
    // Stored after the fallbacks, so the record holds the captions and button numbers really used.
    // UIStandardModalFilter reads its default and cancel buttons from here.
    w->alert = UIAlertRecord{type, CFStringUTF8(message), CFStringUTF8(explanation), buttons, p.helpButton, def,
                             cancel, 0};
    *outAlert = w;
    return kUINoErr;
}

// Turns a key press into an item number: Return (13) or Enter (3) hits the default button, Escape
// (27) or Command-period the cancel button. It only reports the item; storing the hit is up to the
// caller. Without a cancel button the cancel keys return false.
Boolean UIStandardModalFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit) {
    if (!LiveWindow(dialog) || !event || !itemHit) return false;
    if (event->what != keyDown && event->what != autoKey) return false;
    // The low byte of a key event's message is the character code.
    uint8_t ch = uint8_t(event->message & 0xff);
    if ((ch == 13 || ch == 3) && dialog->alert.defaultButton) {
        *itemHit = dialog->alert.defaultButton;
        return true;
    }
    if ((ch == 27 || (ch == '.' && (event->modifiers & cmdKey))) && dialog->alert.cancelButton) {
        *itemHit = dialog->alert.cancelButton;
        return true;
    }
    return false;
}

OSStatus GetStdFilterProc(ModalFilterUPP* out) {
    if (!out) return kUIParamErr;
    *out = UIStandardModalFilter;
    return kUINoErr;
}

// A running alert takes in every event, whether or not it hits something; false means only that
// the window isn't a running alert. A hit is left in alertHit, which ends the loop in
// RunStandardAlert.
bool UIAlertHandleEvent(WindowRef w, const EventRecord& event) {
    if (!LiveWindow(w) || !w->isAlert || !w->alertRunning) return false;
    // The filter gets a copy it may change, and the steps after it work on the changed event.
    EventRecord e = event;
    DialogItemIndex item = 0;
    if (w->alertFilter && w->alertFilter(w, &e, &item)) {
        // A filter may claim an event without choosing an item; the alert then goes on waiting.
        if (item) w->alertHit = item;
        return true;
    }
    // The filter is client code and may have disposed of the alert.
    if (!LiveWindow(w)) return true;
    if (e.what == mouseDown) {
        for (size_t i = 0; i < w->alertItems.size(); ++i) {
            ControlRef b = w->alertItems[i];
            // The point is compared directly with the control bounds, so it must be in window
            // coordinates. Left and top edges count as inside, right and bottom don't: a button
            // from 331 to 400 is hit from 331 to 399.
            if (b && e.where.h >= b->bounds.left && e.where.h < b->bounds.right && e.where.v >= b->bounds.top &&
                e.where.v < b->bounds.bottom) {
                w->alertHit = DialogItemIndex(i + 1);
                return true;
            }
        }
        return true;
    }
    if (UIStandardModalFilter(w, &e, &item)) w->alertHit = item;
    return true;
}

// Runs an alert once and disposes of it, also when the input runs out, so the caller must not use
// the reference afterwards.
OSStatus RunStandardAlert(DialogRef alert, ModalFilterUPP filter, DialogItemIndex* outItemHit) {
    if (outItemHit) *outItemHit = 0;
    if (!LiveWindow(alert) || !alert->isAlert) return kUIParamErr;
    // Taken before the push, so it is the index the new entry gets.
    alert->alertLogIndex = gAlertLog.size();
    gAlertLog.push_back(alert->alert);
    // Until this is set, UIAlertHandleEvent ignores the alert.
    alert->alertRunning = true;
    alert->alertFilter = filter;
    ShowWindow(alert);
    SelectWindow(alert);
    Loop loop{alert};
    gLoops.push_back(&loop);
    OSStatus result = kUINoErr;
    while (LiveWindow(alert) && alert->alertHit == 0) {
        if (!TakeInput(alert)) {
            result = kUIInputExhaustedErr;
            break;
        }
    }
    gLoops.erase(std::find(gLoops.begin(), gLoops.end(), &loop));
    // Copied out now, because the window holding it is disposed of below.
    DialogItemIndex hit = LiveWindow(alert) ? alert->alertHit : 0;
    if (alert->alertLogIndex < gAlertLog.size()) gAlertLog[alert->alertLogIndex].itemHit = hit;
    DisposeWindow(alert);
    if (outItemHit) *outItemHit = hit;
    return result;
}

OSStatus GetDialogItemAsControl(DialogRef dialog, SInt16 item, ControlRef* out) {
    if (!LiveWindow(dialog) || !out) return kUIParamErr;
    // Items count from 1. A button the alert lacks and a number out of range give the same error.
    if (item < 1 || size_t(item) > dialog->alertItems.size() || !dialog->alertItems[size_t(item - 1)])
        return errUnknownControl;
    *out = dialog->alertItems[size_t(item - 1)];
    return kUINoErr;
}

// A dialog and its window are the same object, so both conversions just hand back the pointer.
DialogRef GetDialogFromWindow(WindowRef window) { return window; }
WindowRef GetDialogWindow(DialogRef dialog) { return dialog; }
bool UIIsAlertWindow(WindowRef window) { return LiveWindow(window) && window->isAlert; }
std::vector<UIAlertRecord> UICopyAlertLog() { return gAlertLog; }
void UIClearAlertLog() { gAlertLog.clear(); }

// Returns at once: time passes only in the counter, which wraps as unsigned numbers do.
void Delay(UInt32 ticks, UInt32* finalTicks) {
    gTicks += ticks;
    if (finalTicks) *finalTicks = gTicks;
}
UInt32 TickCount() { return gTicks; }

// ---------------------------------------------------------------- scrap, cursor, colours

namespace {
// Only its address is used, as a non-null handle; the contents are in gScrap.
struct OpaqueScrapImpl {
} gScrapRef;
}  // namespace

OSStatus GetCurrentScrap(ScrapRef* out) {
    if (!out) return kUIParamErr;
    *out = reinterpret_cast<ScrapRef>(&gScrapRef);
    return kUINoErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, OSType flavor, long* outSize) {
    if (!scrap || !outSize) return kUIParamErr;
    // An empty scrap is reported before an unsupported flavor, so asking an empty scrap for any
    // flavor gives noScrapErr.
    if (!gScrap) return noScrapErr;
    if (flavor != kScrapFlavorTypeUnicode) return noTypeErr;
    *outSize = long(CFStringGetLength(gScrap) * 2);
    return kUINoErr;
}

// On entry ioSize is the room in the buffer, on return the bytes copied. Text that doesn't fit is
// cut off without an error, so a caller wanting all of it asks GetScrapFlavorSize first.
OSStatus GetScrapFlavorData(ScrapRef scrap, OSType flavor, long* ioSize, void* buffer) {
    long size = 0;
    OSStatus err = GetScrapFlavorSize(scrap, flavor, &size);
    if (err) return err;
    if (!ioSize || !buffer) return kUIParamErr;
    std::u16string s = CFStringGetUTF16(gScrap);
    // Rounded down to whole UTF-16 units: with 6 bytes of text and room for 5, 4 are copied.
    long n = std::min(*ioSize, size) & ~1L;
    std::memcpy(buffer, s.data(), size_t(n));
    *ioSize = n;
    return kUINoErr;
}

OSStatus ClearCurrentScrap() {
    gScrap.reset();
    return kUINoErr;
}

// Null empties the scrap, just as ClearCurrentScrap does.
void UISetScrapText(const CFStringRef& text) { gScrap = text ? CFStringCreateCopy(text) : nullptr; }
CFStringRef UICopyScrapText() { return gScrap ? CFStringCreateCopy(gScrap) : nullptr; }

OSStatus SetThemeCursor(ThemeCursor cursor) {
    gCursor = cursor;
    return kUINoErr;
}
ThemeCursor UIGetThemeCursor() { return gCursor; }

// The depth and colour-device arguments have no effect. An unknown colour is an error and leaves
// the result untouched.
OSStatus GetThemeTextColor(SInt16 color, SInt16, bool, RGBColor* out) {
    if (!out) return kUIParamErr;
    if (color == kThemeTextColorDialogActive) *out = RGBColor{0, 0, 0};
    else if (color == kThemeTextColorDialogInactive) *out = RGBColor{0x8080, 0x8080, 0x8080};
    else return kUIParamErr;
    return kUINoErr;
}

namespace uiimpl {
void LogAlertHit(WindowRef alert, SInt16 item) {
    if (alert && alert->alertLogIndex < gAlertLog.size()) gAlertLog[alert->alertLogIndex].itemHit = item;
}
}  // namespace uiimpl
