// The paper view of the embedded frame: the preview's layers and the icon
// row that the core's update draws, and the window's picture of them.
#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEPaperView.h"
#include "PrintDialog.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <map>

namespace {
void SetPlatform(PMPrintSession session, const char* ticketName, const std::string& key, const CFTypeRef& value) {
    PMTicketRef ticket = 0;
    ASSERT_EQ(GetTicket(session, ticketName, &ticket), 0);
    PMTicketSetValue(ticket, key, value);
}

// Orientation and pages per sheet (rows by columns, left to right then down).
void SetSheet(PMPrintSession s, SInt32 orientation, SInt32 rows, SInt32 columns) {
    const std::string ps = "com.apple.print.PrintSettings.";
    SetPlatform(s, kPMPageFormatTicketKey, "com.apple.print.PageFormat.PMOrientation", CFNumberCreateInt(orientation));
    SetPlatform(s, kPMPrintSettingsTicketKey, ps + "PMLayoutNUp", CFBooleanCreate(rows * columns > 1));
    SetPlatform(s, kPMPrintSettingsTicketKey, ps + "PMLayoutRows", CFNumberCreateInt(rows));
    SetPlatform(s, kPMPrintSettingsTicketKey, ps + "PMLayoutColumns", CFNumberCreateInt(columns));
    SetPlatform(s, kPMPrintSettingsTicketKey, ps + "PMLayoutDirection", CFNumberCreateInt(1));
}

// The files of the images in a control's last drawing, below `folder`.
std::vector<std::string> DrawnFiles(ControlRef control, const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& op : UICopyControlDrawing(control)) {
        size_t at = op.find(" file=\"");
        if (op.rfind("image ", 0) != 0 || at == std::string::npos) continue;
        std::string file = op.substr(at + 7, op.size() - at - 8);
        files.push_back(file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file);
    }
    return files;
}

std::string IconFile(ControlRef control, const std::string& folder) {
    ControlButtonContentInfo info{};
    if (!IsControlVisible(control) ||
        GetControlData(control, 0, kControlIconContentTag, sizeof info, &info, nullptr) != 0 ||
        info.contentType != kControlContentIconRef)
        return "";
    std::string path = UIGetIconPath(info.iconRef);
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

struct Picture {
    explicit Picture(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(s); }
    uint32_t at(int x, int y) const {
        cairo_surface_flush(s);
        const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }
    cairo_surface_t* s;
};
}  // namespace

TEST(CoreFramePreview, TheUpdateDrawsTheLayersAndTheIconRow) {
    struct Case {
        const char* name;
        SInt32 orientation, rows, columns;
        std::map<std::string, std::string> model;
        std::vector<std::string> layers;
        std::string layoutIcon, note;
        // In the window's picture: a point of the preview (image coordinates)
        // and its colour.
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        {"portrait 1-up", 1, 1, 1, {},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif",
          "Binding Position/Binding Position_V_L.tif"},
         "", "", 150, 158, 0xe8eaee},  // beside the upright sheet: the backdrop
        {"landscape 4-up", 2, 2, 2, {},
         {"Background/Background.tif", "Base/Base_H.tif", "print/Mono/H_4up.tif",
          "Binding Position/Binding Position_H_L.tif"},
         "Layout/PageLayout_H_SidewaysfromUpperLeft.icns", "4 pages per sheet", 150, 158,
         0xffffff},  // the turned sheet's paper
        {"staple and punch", 1, 1, 1,
         {{"StapleSet", "True"}, {"StapleOption", "1StapleLeft"}, {"PunchSet", "True"}, {"PunchOption", "2holes"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif",
          "Binding Position/Binding Position_V_L.tif", "Punch/Punch_V_2P_L.tif", "Staple/Staple_V_1_L.tif"},
         "", "", 35, 33, 0x5a5a64},  // the staple at the top left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDialog d;
        SetSheet(d.session(), c.orientation, c.rows, c.columns);
        CFMutableDictionaryRef model = PDECoreGetModelDictionary(d.session());
        for (const auto& [key, value] : c.model) CFDictionarySetValue(model, key, CFSTR(value.c_str()));
        UIClickControl(d.core(1100));  // the view switch: the core's update

        ControlRef picture = d.core(2100);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(d.context()->paperView, nullptr);
        EXPECT_EQ(d.context()->paperView->controls[kPaperViewPicture], picture);
        EXPECT_EQ(DrawnFiles(picture, d.root().driver() + "/Pict/pv_tif/"), c.layers);

        // The icon row: the output method always (the leftmost icon), the
        // layout and the note only with more than one page per sheet.
        const std::string icons = d.root().driver() + "/Icons/pv/";
        EXPECT_EQ(IconFile(d.core(2211), icons), "JobManage/Jobmanagement_print.icns");
        EXPECT_EQ(IconFile(d.core(2212), icons), c.layoutIcon);
        EXPECT_EQ(IsControlVisible(d.core(2205)), !c.note.empty());
        CFStringRef note = nullptr;
        GetControlData(d.core(2205), 0, kControlStaticTextCFStringTag, sizeof note, &note, nullptr);
        if (!c.note.empty()) {
            EXPECT_EQ(CFStringUTF8(note), c.note);
        }
        CFStringRef paper = nullptr;
        GetControlData(d.core(2201), 0, kControlStaticTextCFStringTag, sizeof paper, &paper, nullptr);
        EXPECT_EQ(CFStringUTF8(paper), "A4");

        // The window's picture composes the layers into the preview's
        // rectangle and shows the icons.
        const std::string path = d.root().root() + "/paper-view.png";
        ASSERT_EQ(UISaveWindowPicture(d.window(), path), 0);
        Picture p(path);
        ASSERT_EQ(cairo_surface_status(p.s), CAIRO_STATUS_SUCCESS);
        Rect r, icon;
        GetControlBounds(picture, &r);
        EXPECT_EQ(p.at(r.left + 3, r.top + 3), 0xe8eaeeu);  // the backdrop, no box and diagonal
        const uint32_t seen = p.at(r.left + c.x, r.top + c.y);
        for (int shift : {0, 8, 16})  // within a few steps: the staple's edge is smoothed
            EXPECT_NEAR(int((seen >> shift) & 0xff), int((c.colour >> shift) & 0xff), 24) << std::hex << seen;
        GetControlBounds(d.core(2211), &icon);
        EXPECT_NE(p.at((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2), 0xeeeeeeu);
        GetControlBounds(d.core(2212), &icon);
        EXPECT_EQ(p.at((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2) == 0xeeeeeeu,
                  c.layoutIcon.empty());
    }
}

TEST(CoreFramePreview, TheDetailViewHidesThePreviewAndTerminateFreesIt) {
    PrintDialog d;
    ASSERT_NE(d.context()->paperView, nullptr);
    const UInt32 draws = UIGetControlDrawCount(d.core(2100));
    SetControl32BitValue(d.core(1100), 2);
    PDECoreUpdate(d.context(), 0);
    EXPECT_FALSE(IsControlVisible(d.core(2100)));
    EXPECT_EQ(UIGetControlDrawCount(d.core(2100)), draws);
    d.terminate();
}
