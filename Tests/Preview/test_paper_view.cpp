// The paper preview: which layer files an update chooses, what the picture
// control's drawing records, the paper names, the copies and the controls
// hidden before 10.4.
#include "PDECoreContextRecord.h"
#include "PDEPaperView.h"

#include "PDEConstraintPaperName.h"

#include "CF/Bundle.h"
#include "PDECustomTicket.h"
#include "PDEIconView.h"
#include "PDEPlugin.h"
#include "System/System.h"
#include "TestPane.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>

namespace {
// Sets the system version for the life of the object. The destructor puts back the fixed value
// 0x1049, not the version found before, so nested objects would not restore each other's value.
struct SystemVersion {
    explicit SystemVersion(SInt32 v) { PFSetSystemVersion(v); }
    ~SystemVersion() { PFSetSystemVersion(0x1049); }
};

// Makes a control the way the preview expects to find it, with the core's signature and the given
// id. Static text has its own creation call because it takes a string. Rect counts top, left,
// bottom, right. With a null group the control is not embedded here, and the caller has to do
// that, as Open does for the group box.
ControlRef AddControl(WindowRef w, ControlRef group, SInt32 id, OSType kind, Rect r) {
    ControlRef c = nullptr;
    if (kind == kControlKindStaticText) CreateStaticTextControl(w, &r, CFSTR(""), nullptr, &c);
    else UICreateControl(w, &r, kind, &c);
    ControlID cid{kPDECoreControlSignature, id};
    SetControlID(c, &cid);
    if (group) EmbedControl(c, group);
    return c;
}

// A dialog with the paper-view group of the core frame in a print window.
class PaperViewTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    // The ASSERTs leave only this function, but a fatal failure during SetUp also makes the test
    // body be skipped. TearDown still runs then, which is why it checks the context and the window
    // for null.
    void Open() {
        ResetTestPane();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_NE(context, nullptr);
        // The context must be initialized before the view is used: PaperViewUpdate chooses no
        // layers for a session without an initialized context, as a test below shows.
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
        model = PDECoreGetModelDictionary(dialog.session());
        // The window is 510 - 100 = 410 high. Drawing's expected vertical position depends on this
        // height, so the two change together.
        Rect bounds{100, 100, 510, 586};
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window), 0);
        ControlRef group = AddControl(window, nullptr, 2000, kControlKindGroupBox, {30, 10, 330, 190});
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        EmbedControl(group, root);
        // The rectangle is 180 - 20 = 160 wide and 250 - 40 = 210 high, the pixel size of the
        // layer pictures, so they are drawn unscaled.
        picture = AddControl(window, group, 2100, kControlKindPicture, {40, 20, 250, 180});
        paperName = AddControl(window, group, 2201, kControlKindStaticText, {252, 20, 268, 180});
        destination = AddControl(window, group, 2202, kControlKindStaticText, {268, 20, 284, 180});
        arrow = AddControl(window, group, 2203, kControlKindPlacard, {268, 4, 284, 18});
        copies = AddControl(window, group, 2204, kControlKindStaticText, {284, 20, 300, 60});
        note = AddControl(window, group, 2205, kControlKindStaticText, {284, 70, 300, 180});
        // Eight icon controls of 16 by 16, one every 20 units: id 2211 starts at 20 and id 2218 at
        // 160. The casts are needed because the braces do not allow SInt32 to narrow to SInt16.
        for (SInt32 id = 2211; id <= 2218; ++id)
            AddControl(window, group, id, kControlKindIcon, {300, SInt16(20 + (id - 2211) * 20), 316,
                                                             SInt16(36 + (id - 2211) * 20)});
        // The group is handed over through the context's frame controls, so this comes before the
        // view is initialized.
        context->frameControls[kFrameControlPaperGroup] = group;
        ShowWindow(window);
        SelectWindow(window);
        // This fills view.controls and settles which controls are visible; tests read both
        // straight after SetUp, with no update in between.
        ASSERT_EQ(PaperViewInitializeArgument(&view, dialog.session()), 0);
    }
    void TearDown() override {
        // The context's smart pointer would delete a record that is a plain member of this
        // fixture, so a lent view is released from it first.
        if (context && context->paperView.get() == &view) context->paperView.release();  // the fixture's own record
        // The view is finalized while the window and its controls still exist.
        PaperViewFinalize(&view);
        if (window) DisposeWindow(window);
    }
    // Returns a value, so it cannot use ASSERT; a failed lookup is recorded and yields 0.
    PMTicketRef ticket(const char* name) const {
        PMTicketRef t = 0;
        EXPECT_EQ(GetTicket(dialog.session(), name, &t), 0);
        return t;
    }
    // A null value removes the key, which tests a setting that is absent rather than one that is
    // empty.
    void set(const char* key, const char* value) {
        if (value) CFDictionarySetValue(model, key, CFSTR(value));
        else CFDictionaryRemoveValue(model, key);
    }
    // The N-up flag follows from the product: 1 by 1 switches it off, 1 by 2 switches it on. Rows
    // and columns are written in both cases, so nothing remains of an earlier layout.
    void setNup(SInt32 rows, SInt32 columns) {
        PMTicketRef s = ticket(kPMPrintSettingsTicketKey);
        PMTicketSetValue(s, "com.apple.print.PrintSettings.PMLayoutNUp", CFBooleanCreate(rows * columns > 1));
        PMTicketSetValue(s, "com.apple.print.PrintSettings.PMLayoutRows", CFNumberCreateInt(rows));
        PMTicketSetValue(s, "com.apple.print.PrintSettings.PMLayoutColumns", CFNumberCreateInt(columns));
    }
    // The tests use 1 and 3 for portrait and 2 and 4 for landscape.
    void setOrientation(SInt32 o) {
        PMTicketSetValue(ticket(kPMPageFormatTicketKey), "com.apple.print.PageFormat.PMOrientation",
                         CFNumberCreateInt(o));
    }
    // Type 0 means no border and clears the flag; 1 gives the Borderline1 layers and 2 the
    // Borderline2 layers.
    void setBorder(SInt32 type) {
        PMTicketRef s = ticket(kPMPrintSettingsTicketKey);
        PMTicketSetValue(s, "com.apple.print.PrintSettings.PMBorder", CFBooleanCreate(type != 0));
        PMTicketSetValue(s, "com.apple.print.PrintSettings.PMBorderType", CFNumberCreateInt(type));
    }
    // The rectangle lives in the paper info ticket nested in the page format, not in the page
    // format itself. PMRect counts top, left, bottom, right, so {0, 0, 792, 612} is 612 wide and
    // 792 high.
    void setPaperRect(const PMRect& r) {
        PMTicketRef info = 0;
        ASSERT_EQ(PMTicketGetTicket(ticket(kPMPageFormatTicketKey), kPMPaperInfoTicketKey, &info), 0);
        PMTicketSetPMRect(info, "com.apple.print.PageFormat.PMAdjustedPaperRect", r);
    }
    // The layer files of the last update, below the preview folder.
    std::vector<std::string> Layers() const {
        const std::string folder = dialog.root().driver() + "/Pict/pv_tif/";
        std::vector<std::string> out;
        for (const CFURLRef& url : view.layerFiles) {
            // Unused places are dropped, so an index into the result is a position in the drawing
            // order and not an index into view.layerFiles.
            if (!url) continue;
            std::string path = CFURLGetFileSystemPath(url).value_or("");
            // A path outside the preview folder is kept whole, so that it shows up in a failed
            // comparison.
            out.push_back(path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path);
        }
        return out;
    }
    // Both updates, as the core frame runs them.
    void Update() {
        // The paper update comes first because the icon row works from the settings held in the
        // view.
        ASSERT_EQ(PaperViewUpdate(&view), 0);
        ASSERT_EQ(IconViewUpdate(&view), 0);
    }
    // Slots 0 to 7 are offsets from kPaperViewIconSlot0, so their entries in view.controls have to
    // stay consecutive and in order.
    ControlRef Slot(int slot) const { return view.controls[size_t(kPaperViewIconSlot0 + slot)]; }
    // The icon file a slot shows, below the icon folder ("" for none).
    std::string SlotIcon(int slot) const {
        ControlButtonContentInfo info{};
        // Content of another type than an icon reference counts as no icon, and iconRef is not
        // read then.
        if (GetControlData(Slot(slot), 0, kControlIconContentTag, sizeof info, &info, nullptr) != 0 ||
            info.contentType != kControlContentIconRef)
            return "";
        const std::string folder = dialog.root().driver() + "/Icons/pv/", path = UIGetIconPath(info.iconRef);
        return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
    }
    std::string Text(ControlRef c) const {
        CFStringRef text;
        // "?" keeps a control that cannot be read apart from one whose text is empty.
        if (GetControlData(c, 0, kControlStaticTextCFStringTag, sizeof text, &text, nullptr) != 0) return "?";
        return CFStringUTF8(text);
    }

    // What the picture control's drawing records: each decoded layer (below
    // the preview folder) scaled into the control's rectangle at full alpha,
    // with its file (every layer but the backdrop has transparent pixels),
    // then the standard drawing, which the preview's handler lets run.
    std::vector<std::string> Drawing(const std::vector<std::string>& layers) const {
        std::vector<std::string> ops;
        for (const std::string& layer : layers)
            ops.push_back(std::string("image 20,160,160,210 160x210 alpha=1") +
                          (layer == "Background/Background.tif" ? "" : " transparent") + " file=\"" +
                          dialog.root().driver() + "/Pict/pv_tif/" + layer + "\"");
        ops.push_back("standard pict");
        return ops;
    }

    // Declared first and so destroyed last, after the view that uses its session.
    DialogFixture dialog;
    PDECoreContext* context = nullptr;
    CFMutableDictionaryRef model;
    WindowRef window = nullptr;
    ControlRef picture = nullptr, paperName = nullptr, destination = nullptr, arrow = nullptr, copies = nullptr;
    ControlRef note = nullptr;
    // Not allocated on its own, so nothing may delete it; see TearDown for the test that lends it
    // to the context.
    PDEPaperView view;
};
}  // namespace

TEST_F(PaperViewTest, PortraitTwoUpInColourAndThenInMono) {
    setOrientation(1);
    // Two pages on a portrait sheet turn it, hence the H names in the expected layers although the
    // orientation is portrait.
    setNup(1, 2);
    set("SelectColor", "Color");
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    const std::vector<std::string> colour = {"Background/Background.tif", "Base/Base_H.tif", "print/Color/H_2up.tif",
                                             "Binding Position/Binding Position_H_L.tif"};
    EXPECT_EQ(Layers(), colour);
    EXPECT_EQ(UICopyControlDrawing(picture), Drawing(colour));
    const UInt32 draws = UIGetControlDrawCount(picture);
    // Only a lower bound, since showing the window may draw the control as well. The checks below
    // compare with this count instead of a fixed number.
    EXPECT_GE(draws, 1u);

    // Nothing changed: no redraw.
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(UIGetControlDrawCount(picture), draws);

    // Grayscale changes only the print layer, and redraws once.
    set("SelectColor", "Grayscale");
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    std::vector<std::string> mono = colour;
    // Index 2 is the print layer, after the backdrop and the base.
    mono[2] = "print/Mono/H_2up.tif";
    EXPECT_EQ(Layers(), mono);
    EXPECT_EQ(UIGetControlDrawCount(picture), draws + 1);
    EXPECT_EQ(UICopyControlDrawing(picture), Drawing(mono));
}

TEST_F(PaperViewTest, LayersFollowTheNamingRules) {
    struct Case {
        const char* name;
        SInt32 orientation, rows, columns, border;
        std::map<std::string, std::string> settings;
        // Listed from the backdrop upwards, in the order in which they are drawn.
        std::vector<std::string> layers;
    };
    // The letter after the layer's name is the sheet's direction and not the orientation:
    // landscape 1-up gives H, landscape 2-up gives V. A combination can change the page count, so
    // 2repeatreU on a 1-up job takes the 2up border. A right-bound booklet on a turned sheet has
    // no base, as booklet bases for H exist only for T and B. Booklets and posters have no binding
    // position layer.
    const Case cases[] = {
        {"landscape 1-up is turned", 2, 1, 1, 0, {},
         {"Background/Background.tif", "Base/Base_H.tif", "print/Mono/H_1up.tif",
          "Binding Position/Binding Position_H_L.tif"}},
        {"landscape 2-up is upright", 2, 2, 1, 0, {{"SelectColor", "ColorFixed"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Color/V_2up.tif",
          "Binding Position/Binding Position_V_L.tif"}},
        {"a reversed repeat in portrait 1-up", 1, 1, 1, 1, {{"Combination", "2repeatreU"}, {"SelectColor", "Color"}},
         {"Background/Background.tif", "Base/Base_H.tif", "print/Color/H_2up2R.tif",
          "Borderline/Borderline1/Borderline1_H_2up.tif", "Binding Position/Binding Position_H_L.tif"}},
        {"a right-bound booklet on a turned sheet", 1, 1, 2, 0, {{"OVDuplex", "BookletR"}},
         {"Background/Background.tif", "print/Mono/H_2up.tif"}},
        {"a top-bound booklet on a turned sheet", 1, 1, 2, 0, {{"OVDuplex", "Booklet"}, {"Binding", "TopBinding"}},
         {"Background/Background.tif", "Base/Base_Booklet_H_T.tif", "print/Mono/H_2up.tif"}},
        {"a 3x3 poster", 1, 1, 1, 0, {{"Combination", "3x3"}, {"OVBorderLine", "True"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif", "Poster/Poster_V_3x3.tif",
          "Borderline/Borderline1/Borderline1_V_3x3.tif"}},
        {"staple on without a position", 1, 1, 1, 0, {{"StapleSet", "True"}, {"StapleOption", "None"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif",
          "Binding Position/Binding Position_V_L.tif"}},
        {"punch on without a hole count", 1, 1, 1, 0, {{"PunchSet", "True"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif",
          "Binding Position/Binding Position_V_L.tif", "Punch/Punch_V_L.tif"}},
        {"two-sided, right-bound, punched and stapled", 1, 1, 1, 0,
         {{"OVDuplex", "Double"}, {"Binding", "RightBinding"}, {"PunchSet", "True"}, {"PunchOption", "3holes"},
          {"StapleSet", "True"}, {"StapleOption", "2Staples"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif", "Duplex/Duplex_V_R.tif",
          "Binding Position/Binding Position_V_R.tif", "Punch/Punch_V_3P_R.tif", "Staple/Staple_V_2_R.tif"}},
        {"one staple at the top right", 2, 2, 3, 0, {{"StapleSet", "True"}, {"StapleOption", "1StapleRight"}},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_6up.tif",
          "Binding Position/Binding Position_V_L.tif", "Staple/Staple_V_1_R.tif"}},
        {"double borders on landscape 4-up", 4, 2, 2, 2, {},
         {"Background/Background.tif", "Base/Base_H.tif", "print/Mono/H_4up.tif",
          "Borderline/Borderline2/Borderline2_H_4up.tif", "Binding Position/Binding Position_H_L.tif"}},
        {"3-up counts as 1-up", 1, 1, 3, 0, {},
         {"Background/Background.tif", "Base/Base_V.tif", "print/Mono/V_1up.tif",
          "Binding Position/Binding Position_V_L.tif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model dictionary, so settings of the previous case must go first. A
        // case that uses a new key needs that key in this list too.
        for (const char* key : {"SelectColor", "Combination", "OVDuplex", "Binding", "OVBorderLine", "StapleSet",
                                "StapleOption", "PunchSet", "PunchOption"})
            set(key, nullptr);
        for (const auto& [key, value] : c.settings) set(key.c_str(), value.c_str());
        setOrientation(c.orientation);
        setNup(c.rows, c.columns);
        // Orientation, layout and border are written for every case, which is why they need no
        // clearing.
        setBorder(c.border);
        ASSERT_EQ(PaperViewUpdate(&view), 0);
        EXPECT_EQ(Layers(), c.layers);
        // Layers checks the choice of files, this one that the chosen files were also decoded and
        // drawn in that order.
        EXPECT_EQ(UICopyControlDrawing(picture), Drawing(c.layers));
    }
}

TEST_F(PaperViewTest, TurningRules) {
    // Portrait sheets turn for 2 and 6 pages, landscape ones for 1, 4, 9 and 16. A count outside
    // these, such as 3, turns neither.
    for (SInt32 o : {1, 3}) {
        for (SInt32 n : {2, 6}) EXPECT_TRUE(IsRotateForDirNup(o, n));
        for (SInt32 n : {1, 4, 9, 16, 3}) EXPECT_FALSE(IsRotateForDirNup(o, n));
    }
    for (SInt32 o : {2, 4}) {
        for (SInt32 n : {1, 4, 9, 16}) EXPECT_TRUE(IsRotateForDirNup(o, n));
        for (SInt32 n : {2, 6, 3}) EXPECT_FALSE(IsRotateForDirNup(o, n));
    }
    // Orientation 0 is neither portrait nor landscape and never turns here, even with 2 pages.
    EXPECT_FALSE(IsRotateForDirNup(0, 2));
    // With a combination, unknown pages per sheet turn a portrait sheet only.
    PDEPaperView v;
    v.orientation = 1;
    v.nupKnown = false;
    // The count stays 2 throughout; nupKnown alone decides whether it is taken into account.
    v.nup = 2;
    EXPECT_TRUE(IsRotateForCombination(&v));
    v.orientation = 2;
    EXPECT_FALSE(IsRotateForCombination(&v));
    v.nupKnown = true;
    // A combination puts two more halves on the page, so a known 2-up turns a landscape sheet
    // here, while IsRotateForDirNup(2, 2) is false.
    EXPECT_TRUE(IsRotateForCombination(&v));
}

TEST_F(PaperViewTest, PaperNamesAndCopies) {
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(paperName), "A4");  // the queue's default sheet
    EXPECT_EQ(Text(destination), "A4");
    EXPECT_EQ(Text(copies), "x 1");

    // 612 by 792 points is Letter. The destination is not checked here, only the name of the
    // page's own paper.
    setPaperRect({0, 0, 792, 612});
    PMTicketSetValue(ticket(kPMPrintSettingsTicketKey), "com.apple.print.PrintSettings.PMCopies", CFNumberCreateInt(3));
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(paperName), "Letter");
    EXPECT_EQ(Text(copies), "x 3");

    // A landscape sheet matches with its sides swapped.
    setOrientation(2);
    // The rectangle is 842 wide and 595 high, while A4 is 595 by 842, so only the swapped
    // comparison finds it.
    setPaperRect({0, 0, 595, 842});
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(paperName), "A4");

    // No size of the PPD and no custom size: the PageSize default's text.
    setOrientation(1);
    setPaperRect({0, 0, 500, 500});
    // A string where a number belongs makes the copies unreadable without removing the entry.
    PMTicketSetValue(ticket(kPMPrintSettingsTicketKey), "com.apple.print.PrintSettings.PMCopies", CFSTR("many"));
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(paperName), "A4");
    EXPECT_EQ(Text(copies), "x 3");  // copies that cannot be read keep the last text

    // Fit to page names the paper of the print settings.
    PMTicketRef settings = ticket(kPMPrintSettingsTicketKey);
    // Mapping type 2 is fit to page. The print settings hold no paper info yet, so the destination
    // has no name to show.
    PMTicketSetValue(settings, "com.apple.print.PageToPaperMappingType", CFNumberCreateInt(2));
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(destination), "(Unknown Paper)");
    PMTicketRef info = PMTicketCreate();
    PMTicketSetValue(info, "com.apple.print.PaperInfo.PMPaperName", CFSTR("Tabloid"));
    PMTicketSetTicket(settings, kPMPaperInfoTicketKey, info);
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(destination), "Tabloid");
    // The new paper info changes only the destination; the paper name still comes from the page
    // format.
    EXPECT_EQ(Text(paperName), "A4");
}

TEST_F(PaperViewTest, PaperNameForTheConstraintPasses) {
    // Starts as true so that the check below proves the call wrote false, even on the path that
    // returns null.
    Boolean copied = true;
    // Without the context's paper view there is no PageSize option to match.
    EXPECT_EQ(GetPaperNameByStandardTicketArgument(&copied, dialog.session()), nullptr);
    EXPECT_FALSE(copied);
    context->paperView.reset(&view);  // lent: TearDown takes it back
    const struct {
        const char* name;
        SInt32 orientation;
        PMRect rect;
        // Null stands for no fitting and selects mapping type 1 below; a name selects type 2 and
        // goes into the paper info.
        const char* destination;  // with fit to page, when set
        const char* answer;
    } cases[] = {
        {"a size of the PPD", 1, {0, 0, 792, 612}, nullptr, "Letter"},
        {"sides swapped in landscape", 2, {0, 0, 595, 842}, nullptr, "A4"},
        {"no size and no custom size: the default", 1, {0, 0, 500, 500}, nullptr, "A4"},
        {"fit to a paper the PPD names", 1, {0, 0, 792, 612}, "B4 (JIS)", "B4"},
        {"fit to a paper the PPD does not name", 1, {0, 0, 792, 612}, "Odd Sheet", "Odd Sheet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOrientation(c.orientation);
        setPaperRect(c.rect);
        PMTicketRef settings = ticket(kPMPrintSettingsTicketKey);
        // With fitting on, the destination's name wins over the rectangle: "B4 (JIS)" becomes the
        // PPD's option B4, and a name the PPD lacks, such as "Odd Sheet", is returned unchanged.
        PMTicketSetValue(settings, "com.apple.print.PageToPaperMappingType", CFNumberCreateInt(c.destination ? 2 : 1));
        // A new ticket replaces the old one in each pass, even without a name, so that the
        // destination of an earlier case is not carried over.
        PMTicketRef info = PMTicketCreate();
        if (c.destination) PMTicketSetValue(info, "com.apple.print.PaperInfo.PMPaperName", CFSTR(c.destination));
        PMTicketSetTicket(settings, kPMPaperInfoTicketKey, info);
        // Set again in each pass, for the call before has left it false.
        copied = true;
        CFStringRef answer = GetPaperNameByStandardTicketArgument(&copied, dialog.session());
        ASSERT_TRUE(answer);
        EXPECT_EQ(CFStringUTF8(answer), c.answer);
        EXPECT_FALSE(copied);
    }
}

TEST_F(PaperViewTest, AnInactivePreviewIsVeiledInWhite) {
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    DisableControl(picture);
    // Draws the control again so that the record shows its inactive state.
    Draw1Control(picture);
    std::vector<std::string> ops = UICopyControlDrawing(picture);
    // The default portrait 1-up job has four layers, at 0 to 3. The two fills of the veil follow
    // at 4 and 5, and the standard drawing makes seven.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[4], "fill-colour 1,1,1,0.3");
    // The veil covers the same rectangle as the layers.
    EXPECT_EQ(ops[5], "fill-rect 20,160,160,210");
}

TEST_F(PaperViewTest, NothingBeforeTheContextIsInitialized) {
    PDEPaperView other;
    DialogFixture second;
    // The session is set by hand, as this view does not go through PaperViewInitializeArgument and
    // its dialog has no context.
    other.session = second.session();
    // A real picture control is supplied, so a missing control cannot be the reason why nothing
    // happens.
    other.controls[kPaperViewPicture] = picture;
    // Having no context yet is not an error: the update returns 0 and leaves the layers unset.
    EXPECT_EQ(PaperViewUpdate(&other), 0);
    for (const CFURLRef& url : other.layerFiles) EXPECT_EQ(url, nullptr);
}

// Members are constructed before SetUp runs, so the older version is already set when Open builds
// the controls. It also lasts through TearDown, because members are destroyed after it.
class PantherPaperViewTest : public PaperViewTest {
protected:
    void SetUp() override { Open(); }
    SystemVersion panther{0x103F};
};

TEST_F(PantherPaperViewTest, TheDestinationAndTheArrowAreHidden) {
    // Checked before any update: the controls are hidden when the view is initialized.
    EXPECT_FALSE(IsControlVisible(destination));
    EXPECT_FALSE(IsControlVisible(arrow));
    EXPECT_TRUE(IsControlVisible(paperName));
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    EXPECT_EQ(Text(paperName), "A4");
    // The text is still the empty one the control was created with, so the update leaves the
    // hidden destination alone.
    EXPECT_EQ(Text(destination), "");
}

TEST_F(PaperViewTest, AMissingOrDamagedPictureLeavesItsLayerEmpty) {
    const std::string folder = dialog.root().driver() + "/Pict/pv_tif/";
    std::filesystem::remove(folder + "Binding Position/Binding Position_V_L.tif");
    // The length is given because the data holds zero bytes, which would end a plain C string: 4 +
    // 4 + 7 = 15. The first 8 bytes form a valid little-endian TIFF header that points to offset
    // 8, where the garbage begins, so decoding fails only after the header.
    WriteFile(folder + "Base/Base_V.tif", std::string("II*\0\x08\0\0\0garbage", 15));
    ASSERT_EQ(PaperViewUpdate(&view), 0);
    // The choice of files does not depend on their content, so both names are still listed; only
    // the drawing goes without them.
    EXPECT_EQ(Layers(), (std::vector<std::string>{"Background/Background.tif", "Base/Base_V.tif",
                                                  "print/Mono/V_1up.tif",
                                                  "Binding Position/Binding Position_V_L.tif"}));
    EXPECT_EQ(UICopyControlDrawing(picture),
              Drawing({"Background/Background.tif", "print/Mono/V_1up.tif"}));
}

// ---------------------------------------------------------------- icon row

TEST_F(PaperViewTest, TheSlotsAreTheIconControlsInTableOrder) {
    // The first two are swapped: slot 0, the layout icon, is control 2212, and slot 1, the job
    // icon, is 2211. The other slots follow the ids.
    const SInt32 ids[] = {2212, 2211, 2213, 2214, 2215, 2216, 2217, 2218};
    for (int slot = 0; slot < 8; ++slot) {
        ControlID id{};
        ASSERT_EQ(GetControlID(Slot(slot), &id), 0);
        EXPECT_EQ(id.id, ids[slot]) << slot;
    }
}

TEST_F(PaperViewTest, StoreAndPrintShowsItsIconAndLeavesNoRegistration) {
    set("OutputMethod", "StorePrint");
    Update();
    EXPECT_TRUE(IsControlVisible(Slot(1)));
    EXPECT_EQ(SlotIcon(1), "JobManage/Jobmanagement_p_HDD.icns");
    ControlButtonContentInfo info{};
    ASSERT_EQ(GetControlData(Slot(1), 0, kControlIconContentTag, sizeof info, &info, nullptr), 0);
    UInt16 owners = 0;
    ASSERT_EQ(GetIconRefOwners(info.iconRef, &owners), 0);
    // Reading the control's content adds no owner, so a count above 1 would mean that the update
    // kept a reference of its own.
    EXPECT_EQ(owners, 1u);  // only the control holds it
    // Tries a whole range of type bytes, which includes the 0x60, 0x65 and 0x6D that the namers
    // give below. Each lookup has to fail, since an icon stays registered only while it is being
    // loaded.
    for (UInt8 byte = 0x40; byte < 0x90; ++byte) {
        IconRef icon = nullptr;
        EXPECT_NE(GetIconRef(kOnSystemDisk, PDECoreGetPaneCode(), IconViewIconType(byte), &icon), 0) << int(byte);
    }

    // A file that cannot be registered leaves the last icon in place.
    std::filesystem::remove(dialog.root().driver() + "/Icons/pv/JobManage/Jobmanagement_Secure.icns");
    set("OutputMethod", "Secure");
    Update();
    EXPECT_TRUE(IsControlVisible(Slot(1)));
    EXPECT_EQ(SlotIcon(1), "JobManage/Jobmanagement_p_HDD.icns");
}

TEST_F(PaperViewTest, LayoutIconAndNoteFollowThePagesPerSheet) {
    setOrientation(2);
    setNup(2, 2);
    PMTicketSetValue(ticket(kPMPrintSettingsTicketKey), "com.apple.print.PrintSettings.PMLayoutDirection",
                     CFNumberCreateInt(5));
    Update();
    EXPECT_TRUE(IsControlVisible(Slot(0)));
    // Four pages turn a landscape sheet, which gives the H_ in the name; direction 5 gives the
    // rest.
    EXPECT_EQ(SlotIcon(0), "Layout/PageLayout_H_DownwardfromUpperLeft.icns");
    EXPECT_TRUE(IsControlVisible(note));
    // Compared with the bundle's own string for 2 x 2 = 4 pages, so the test does not depend on
    // the language.
    EXPECT_EQ(Text(note), CFStringUTF8(CFBundleCopyLocalizedString(PDECoreGetBundle(), "icon4in1", "Core")));

    // The same direction gives different icons by page count and sheet. Two pages have names of
    // their own without H_, such as LtoR for direction 1. Six pages with direction 1 on a portrait
    // sheet, which turns, give H_SidewaysfromUpperLeft, while six on a landscape sheet stay
    // upright and get no H_.
    const struct {
        SInt32 orientation, rows, columns, direction;
        const char* icon;
    } cases[] = {
        {1, 1, 2, 1, "Layout/PageLayout_LtoR.icns"},
        {1, 1, 2, 6, "Layout/PageLayout_RtoL.icns"},
        {4, 1, 2, 3, "Layout/PageLayout_TtoB.icns"},
        {1, 3, 3, 3, "Layout/PageLayout_SidewaysfromUpperRight.icns"},
        {1, 2, 3, 1, "Layout/PageLayout_H_SidewaysfromUpperLeft.icns"},
        {2, 3, 2, 6, "Layout/PageLayout_DownwardfromUpperRight.icns"},
    };
    for (const auto& c : cases) {
        setOrientation(c.orientation);
        setNup(c.rows, c.columns);
        PMTicketSetValue(ticket(kPMPrintSettingsTicketKey), "com.apple.print.PrintSettings.PMLayoutDirection",
                         CFNumberCreateInt(c.direction));
        Update();
        EXPECT_EQ(SlotIcon(0), c.icon);
    }

    // One page per sheet hides both.
    setNup(1, 1);
    Update();
    EXPECT_FALSE(IsControlVisible(Slot(0)));
    EXPECT_FALSE(IsControlVisible(note));
    // So does a direction that cannot be read.
    setNup(2, 2);
    // The layout is 2 by 2 again, so the string in place of a number is the only reason left for
    // hiding the two.
    PMTicketSetValue(ticket(kPMPrintSettingsTicketKey), "com.apple.print.PrintSettings.PMLayoutDirection",
                     CFSTR("down"));
    Update();
    EXPECT_FALSE(IsControlVisible(Slot(0)));
    EXPECT_FALSE(IsControlVisible(note));
}

TEST_F(PaperViewTest, TheOtherRowsFollowTheirSettings) {
    set("Combination", "2in1");
    set("StapleOption", "CenterStaple");
    set("Fold", "HalfFold");
    set("SelectColor", "Grayscale");
    set("OriginalImageType", "Photo");
    set("OVAuthentication", "True");
    set("CopyProtectSet", "True");
    Update();
    // Slot 0 is absent because the job has one page per sheet. The combination turns the portrait
    // sheet, hence H_2in1. The centre staple takes the fold slot although a half fold is set as
    // well, and account tracking shows its off icon without any setting.
    const std::map<int, std::string> shown = {
        {1, "JobManage/Jobmanagement_print.icns"},
        {2, "Combination/Combination_H_2in1.icns"},
        {3, "Fold/CenterStaple.icns"},
        {4, "Tonal/Mono_Photo.icns"},
        {5, "Authentication/Authentication_on.icns"},
        {6, "AccountTrack/Account_off.icns"},
        {7, "CopyProtect/CP_on_HIDE_off.icns"},
    };
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        auto it = shown.find(slot);
        // Checks both directions: a slot missing from the map must be hidden, not merely left
        // without a check.
        EXPECT_EQ(IsControlVisible(Slot(slot)), it != shown.end());
        if (it != shown.end()) {
            EXPECT_EQ(SlotIcon(slot), it->second);
        }
    }

    // A reversed repeat on a turned sheet has no icon; the fold stays.
    set("Combination", "2repeatreU");
    set("StapleOption", nullptr);
    Update();
    // The reversal upwards exists only for an upright sheet, so the slot is hidden instead of
    // asking for a file that is not there.
    EXPECT_FALSE(IsControlVisible(Slot(2)));
    // With the centre staple gone, the half fold that was set from the start comes through.
    EXPECT_EQ(SlotIcon(3), "Fold/Half_Fold.icns");

    // A hide mode that cannot be read counts as on.
    view.copyGuardHide = -1;
    // Runs the icon update alone, so that no paper update can replace the value set by hand.
    ASSERT_EQ(IconViewUpdate(&view), 0);
    EXPECT_EQ(SlotIcon(7), "CopyProtect/CP_on_HIDE_on.icns");
}

TEST_F(PaperViewTest, APathThatDiffersOnlyInCaseIsNotLoadedAgain) {
    set("OutputMethod", "Wait");
    Update();
    // The draw count shows whether an icon was set again, since the slot's file would look the
    // same either way.
    const UInt32 draws = UIGetControlDrawCount(Slot(1));
    std::string upper = CFStringUTF8(view.iconPaths[1]);
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // Plants the changed spelling as the path last shown; the update then compares it with the
    // path it builds itself.
    view.iconPaths[1] = CFSTR(upper);
    ASSERT_EQ(IconViewUpdate(&view), 0);
    EXPECT_EQ(UIGetControlDrawCount(Slot(1)), draws);
    set("OutputMethod", "ProofMode");
    Update();
    // A path that really differs is loaded and drawn exactly once.
    EXPECT_EQ(UIGetControlDrawCount(Slot(1)), draws + 1);
    EXPECT_EQ(SlotIcon(1), "JobManage/Jobmanagement_Proof.icns");
}

TEST(IconRow, SettingNamersByWhatTheJobOffers) {
    using N = PaperViewIconNamer;
    // Short names keep the table readable; wo is the one namer that serves watermark and overlay
    // together.
    const N c = GetIconName2in1, f = GetIconNameFold, w = GetIconNameWMark, o = GetIconNameForm,
            wo = GetIconNameWMarkForm, none = nullptr;
    // A combination takes the first place and a fold the second. Watermark and overlay fill what
    // is left: with both places free they take one each, with one free place they share it through
    // wo, and with none they are not shown. A single one of them goes into the first free place.
    const struct {
        bool combination, fold, watermark, overlay;
        N first, second;
    } rows[] = {
        {true, true, false, false, c, f},   {true, true, true, true, c, f},     {true, false, true, true, c, wo},
        {true, false, true, false, c, w},   {true, false, false, true, c, o},   {true, false, false, false, c, none},
        {false, true, true, true, wo, f},   {false, true, true, false, w, f},   {false, true, false, true, o, f},
        {false, true, false, false, none, f}, {false, false, true, true, w, o}, {false, false, true, false, w, none},
        {false, false, false, true, o, none}, {false, false, false, false, none, none},
    };
    for (const auto& r : rows) {
        PDEPaperView v;
        v.combinationOffered = r.combination;
        v.foldHeld = r.fold;
        v.watermarkProvided = r.watermark;
        v.overlayProvided = r.overlay;
        IconViewChooseSettingNamers(&v);
        // The message prints the four flags as digits, so 1010 means combination and watermark.
        EXPECT_EQ(v.setting1Namer, r.first) << r.combination << r.fold << r.watermark << r.overlay;
        EXPECT_EQ(v.setting2Namer, r.second) << r.combination << r.fold << r.watermark << r.overlay;
    }
    // The namers' files and types.
    PDEPaperView v;
    v.orientation = 1;
    v.nupKnown = true;
    v.nup = 2;  // upright with a combination
    OSType type = 0;
    // Type 6 is the downward reversal, which has an icon on this upright sheet.
    v.combinationType = 6;
    CFMutableStringRef path = CFSTR("");
    EXPECT_TRUE(GetIconName2in1(&v, path, &type));
    // The namer gives neither the folder nor ".icns"; those belong to the full path that a slot
    // shows.
    EXPECT_EQ(CFStringUTF8(path), "Combination/Combination_2RepeatReversalD");
    EXPECT_EQ(type, IconViewIconType(0x65));
    v.combinationType = 3;  // reversed left only on a turned sheet
    // Returning false is how a namer says that there is no icon for the setting.
    EXPECT_FALSE(GetIconName2in1(&v, CFSTR(""), &type));
    v.fold = 3;
    path = CFSTR("");
    EXPECT_TRUE(GetIconNameFold(&v, path, &type));
    EXPECT_EQ(CFStringUTF8(path), "Fold/Z_Fold");
    EXPECT_EQ(type, IconViewIconType(0x60));
    // These two flags say what is switched on, unlike watermarkProvided and overlayProvided above,
    // which decide who gets a place. With the watermark off, the shared namer falls to the
    // overlay.
    v.watermark = false;
    v.overlay = true;
    path = CFSTR("");
    EXPECT_TRUE(GetIconNameWMarkForm(&v, path, &type));
    EXPECT_EQ(CFStringUTF8(path), "Overlay/Overlay_on");
    EXPECT_EQ(type, IconViewIconType(0x6D));
    v.overlay = false;
    // With both switched off the shared namer has nothing to show, even though it holds the place.
    EXPECT_FALSE(GetIconNameWMarkForm(&v, CFSTR(""), &type));
}
