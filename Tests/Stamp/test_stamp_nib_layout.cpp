// The Stamp nib's windows as a person reads them: every control inside its
// container, every title and text within its control's room by the
// toolkit's text metric, and every pop-up the pane fills from the PPD wide
// enough for its longest choice.
#include "StampKeys.h"
#include "UI/UIToolkit.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

const std::string kNib = std::string(PDE_SOURCE_DIR) + "/Resources/Stamp/Resources/OVStamp.nib";
const std::string kPPD = std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd";

struct Box {
    int top = 0, left = 0, bottom = 0, right = 0;
    int width() const { return right - left; }
};

// Bounds are read in the order top, left, bottom, right, so "10,20,30,120" gives a width of 100.
// Where the attribute is absent or stops parsing, the remaining edges stay 0.
Box BoundsOf(const pugi::xml_node& node) {
    Box b;
    std::sscanf(node.attribute("bounds").value(), "%d,%d,%d,%d", &b.top, &b.left, &b.bottom, &b.right);
    return b;
}

// Any value other than "small", a missing attribute included, is measured in the big system font.
SInt16 FontOf(const pugi::xml_node& node) {
    const std::string font = node.attribute("font").value();
    return font == "small" ? kControlFontSmallSystemFont : kControlFontBigSystemFont;
}

int Width(const std::string& utf8, SInt16 font) { return UITextWidth(CFStringGetUTF16(CFSTR(utf8)), font); }

// The room a title needs beside the control's frame; a pop-up's arrow.
int Decoration(const std::string& kind) {
    if (kind == "cbox" || kind == "rdio") return 17;
    if (kind == "push") return 8;
    if (kind == "grpb") return 16;
    if (kind == "popb") return 24;
    return 0;
}

// The longest choice text of each option the pane fills a pop-up from, by
// the pop-up's id.
std::map<SInt32, std::string> LongestChoices() {
    std::map<SInt32, std::string> out;
    ppd_file_t* ppd = ppdOpenFile(kPPD.c_str());
    // An empty map marks a PPD that did not open; the test asserts on it, since otherwise the
    // pop-up checks would be skipped silently.
    if (!ppd) return out;
    for (const StampKeyRow& row : kStampKeyRows) {
        ppd_option_t* option = ppdFindOption(ppd, std::string(row.key).c_str());
        if (!option) continue;
        // Rows sharing a control id share this entry, so it ends as the widest choice over all
        // their options. Width is the drawn width, not the character count.
        std::string& longest = out[row.controlID];
        for (int i = 0; i < option->num_choices; ++i)
            if (Width(option->choices[i].text, kControlFontBigSystemFont) > Width(longest, kControlFontBigSystemFont))
                longest = option->choices[i].text;
    }
    // The texts were copied into strings, so the map outlives the PPD.
    ppdClose(ppd);
    return out;
}

// Walks the control tree depth first. Bounds at every depth are compared without any offset, so
// nested controls are taken to use the window's coordinates, not their parent's.
void Check(const std::string& window, const pugi::xml_node& parent, const Box& room,
           const std::map<SInt32, std::string>& choices) {
    for (pugi::xml_node c : parent.children("control")) {
        const std::string kind = c.attribute("kind").value();
        const std::string id = c.attribute("id").value();
        SCOPED_TRACE(window + " " + kind + " " + id);
        const Box b = BoundsOf(c);
        EXPECT_TRUE(b.top >= room.top && b.left >= room.left && b.bottom <= room.bottom && b.right <= room.right)
            << "outside its container";
        for (const char* attribute : {"title", "text"}) {
            const std::string s = c.attribute(attribute).value();
            if (s.empty() || kind == "tabs") continue;
            // A check box 100 wide leaves 83 for its title, as 17 go to the box.
            EXPECT_LE(Width(s, FontOf(c)) + Decoration(kind), b.width()) << "\"" << s << "\" is cut";
        }
        // The id must be non-empty before std::stoi, which throws on an empty string.
        if (kind == "popb" && !id.empty()) {
            if (auto it = choices.find(std::stoi(id)); it != choices.end()) {
                EXPECT_LE(Width(it->second, FontOf(c)) + Decoration(kind), b.width()) << "\"" << it->second << "\" is cut";
            }
        }
        // Only these kinds narrow the room to their own box; children of any other kind are held
        // to the room their parent had.
        Check(window, c, kind == "grpb" || kind == "tabs" || kind == "upan" ? b : room, choices);
    }
}

}  // namespace

TEST(StampNibLayout, TitlesTextsAndChoicesFitTheirControls) {
    pugi::xml_document nib;
    ASSERT_TRUE(nib.load_file(kNib.c_str()));
    const std::map<SInt32, std::string> choices = LongestChoices();
    ASSERT_FALSE(choices.empty());
    int windows = 0;
    for (pugi::xml_node window : nib.child("nib").children("window")) {
        const Box frame = BoundsOf(window);
        // The frame is moved to the origin: 100,50,500,650 becomes a room of 0,0,400,600.
        Check(window.attribute("name").value(), window, {0, 0, frame.bottom - frame.top, frame.right - frame.left},
              choices);
        ++windows;
    }
    // Catches a nib whose windows were not visited; adding or removing a window means changing
    // this count.
    EXPECT_EQ(windows, 7);
}

#pragma GCC diagnostic pop
