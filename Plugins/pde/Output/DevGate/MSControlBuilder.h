// Building the intermediate server's screen into the window "Intermediate2M":
// the window holds one hidden template per kind of control; each shown item
// gets its controls stacked from the top of the free space below control
// 9600, taking the templates' left and right edges and heights, and the
// window grows to fit (it never shrinks).
#pragma once

#include "MSControlList.h"

#include <array>
#include <string>
#include <vector>

// Control ids of the window.
enum : SInt32 {
    kMSAnchorID = 9600,        // the screen starts 10 below its bottom
    kMSBottomRuleID = 9601,    // the first of the controls below the screen
    kMSPublicBoxID = 9802,
    kMSTitleTemplateID = 9820,
    kMSEditTemplateID = 9821,
    kMSRadioTemplateID = 9822,
    kMSPopupTemplateID = 9823,
    kMSStaticTemplateID = 9824,
    kMSYearLabelID = 9830,
    kMSMonthLabelID = 9831,
    kMSDayLabelID = 9832,
    kMSHourLabelID = 9833,
    kMSMinuteLabelID = 9834,
    kMSZoneLabelID = 9835,
    kMSDateSeparator1ID = 9836,
    kMSDateSeparator2ID = 9837,
    kMSTimeSeparatorID = 9838,
    kMSSpareTemplateID = 9839,
    kMSYearFieldID = 9840,
    kMSMonthFieldID = 9841,
    kMSDayFieldID = 9842,
    kMSHourFieldID = 9843,
    kMSMinuteFieldID = 9844,
    kMSZonePopupID = 9845,
};
// The controls below the screen that move down when it needs room.
inline constexpr std::array<SInt32, 5> kMSBottomControlIDs = {9601, 9812, 9811, 9813, 9814};
// The menu id of every pop-up the screen makes (a menu of its own).
inline constexpr MenuID kMSMenuID = -12345;
inline constexpr OSType kMSSignature = FourCC("OVOu");

// The templates, found by id, with their bounds.
struct MSMaskControls {
    struct Template {
        SInt32 id = 0;
        ControlRef control = nullptr;
        Rect bounds{};
    };
    std::array<Template, 22> templates{};
    // The template of that id (an empty one for an id that is none).
    const Template& at(SInt32 id) const;
};

// Records every template; -1 when one of them is missing from the window.
OSStatus MyMaskControlInit(WindowRef window, MSMaskControls* masks);
// Hides the templates 9821-9824 and 9830-9845 (the title template stays as
// the layout has it).
void MyMaskControlAllHidden(const MSMaskControls& masks);

// The 50 texts of the time-zone menu, top to bottom: " +12:00", " +11:30",
// " +11:00", ... " +1:00", " +0:30", " 0:00", " -0:30", " -1:30", " -1:00",
// ... " -11:00", " -12:00", " --" (no zone).  On both sides each half hour
// stands before the full hour of the same number.
const std::vector<std::string>& MSTimeZoneMenuTexts();
// Replaces the pop-up's items by the time-zone menu (minimum 1, maximum 50).
void MSCreateTimeZoneMenuBar(ControlRef popup);

// Creates the controls of every shown item in list order, from position's
// vertical down; leaves there the top of the free space below them.  Stops
// at the first error: -1 for an item without values, or the toolkit's.
OSStatus MSCreateControlToPDE(MSControlList* list, WindowRef window, const MSMaskControls& masks, Point* position);
// Moves the controls below the screen and the window's bottom down when the
// screen ends less than 20 above control 9601.
void MSResizeWindow(WindowRef window, Point position);
// The whole building: the list from the screen, the templates recorded and
// hidden, the controls, the window's growth.  0 or the first error (the
// dialog then does not open).
OSStatus MSBuildScreen(WindowRef window, const MiddleServerSetting& screen, MSControlList* list);
// Greys (public on) or enables every shown item's title, fields, labels and
// pop-ups; separators keep their state.  Answers the item count.
SInt32 MSChangeControlGrayout(MSControlList* list, Boolean publicUser);
