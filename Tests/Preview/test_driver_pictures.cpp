// The driver folder's preview layers and feature icons: every file that the
// preview's and the icon row's naming rules can ask for is in the built
// driver folder, decodes, and has the shape the preview relies on.
#include "TestSupport.h"
#include "UI/UIToolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
// Layer files are looked up below Pict/pv_tif of this folder, icon files below Icons/pv.
const std::string kDriver = PDE_DRIVER_DIR;

// Names are relative to Pict/pv_tif and lack the ".tif" that Layer adds. Each sheet direction, H
// and V, gives 1 base, 16 print, 6 poster, 12 page border, 21 edge and 2 single-staple names, 58
// together. Twice 58 plus the backdrop and the 4 booklet bases makes the 121 that the first test
// asserts, so a new name needs both its file and a new count there.
std::vector<std::string> LayerNames() {
    std::vector<std::string> names = {"Background/Background"};
    const std::vector<std::string> nup = {"1up", "2up", "4up", "6up", "9up", "16up"};
    const std::vector<std::string> posters = {"2x2", "3x3", "4x4"};
    for (std::string d : {"H", "V"}) {
        names.push_back("Base/Base_" + d);
        for (std::string colour : {"Color/", "Mono/"}) {
            for (const std::string& n : nup) names.push_back("print/" + colour + d + "_" + n);
            for (std::string c : {"2up2R", "2upRR"}) names.push_back("print/" + colour + d + "_" + c);
        }
        for (const std::string& p : posters) {
            names.push_back("Poster/Poster_" + d + "_" + p);
            names.push_back("Borderline/Borderline1/Borderline1_" + d + "_" + p);
        }
        for (const std::string& n : nup) {
            names.push_back("Borderline/Borderline1/Borderline1_" + d + "_" + n);
            names.push_back("Borderline/Borderline2/Borderline2_" + d + "_" + n);
        }
        for (std::string b : {"L", "R", "T"}) {
            names.push_back("Duplex/Duplex_" + d + "_" + b);
            names.push_back("Binding Position/Binding Position_" + d + "_" + b);
            // The empty entry gives a name without a hole count, such as Punch/Punch_V_L, which
            // the preview asks for when punching is on but no count is set.
            for (std::string holes : {"2P_", "3P_", "4P_", ""}) names.push_back("Punch/Punch_" + d + "_" + holes + b);
            names.push_back("Staple/Staple_" + d + "_2_" + b);
        }
        // A single staple has a left and a right form but no top one, unlike the pairs above.
        names.push_back("Staple/Staple_" + d + "_1_L");
        names.push_back("Staple/Staple_" + d + "_1_R");
    }
    // Booklet bases are not a full cross product: a turned sheet (H) has only top and bottom
    // binding, an upright one (V) only right and left.
    for (std::string b : {"H_T", "H_B", "V_R", "V_L"}) names.push_back("Base/Base_Booklet_" + b);
    return names;
}

// Names are relative to Icons/pv, without ".icns". The groups add up to 11 + 7 + 8 + 5 + 2 + 16 +
// 4 + 3 = 56, the count asserted by the icon test.
std::vector<std::string> IconNames() {
    std::vector<std::string> names;
    for (std::string p : {"LtoR", "RtoL", "TtoB", "SidewaysfromUpperLeft", "SidewaysfromUpperRight",
                          "DownwardfromUpperLeft", "DownwardfromUpperRight", "H_SidewaysfromUpperLeft",
                          "H_SidewaysfromUpperRight", "H_DownwardfromUpperLeft", "H_DownwardfromUpperRight"})
        names.push_back("Layout/PageLayout_" + p);
    for (std::string p : {"print", "Secure", "HDD", "p_HDD", "Temporary", "Proof", "AuthPrint"})
        names.push_back("JobManage/Jobmanagement_" + p);
    // The reversed repeats depend on the sheet: L and R exist only with the H_ of a turned sheet,
    // U and D only without it.
    for (std::string p : {"H_2in1", "H_2Repeat", "H_2RepeatReversalL", "H_2RepeatReversalR", "2in1", "2Repeat",
                          "2RepeatReversalU", "2RepeatReversalD"})
        names.push_back("Combination/Combination_" + p);
    for (std::string p : {"CenterStaple", "Z_Fold", "CenterStapleandFold", "Half_Fold", "LetterFoldIn"})
        names.push_back("Fold/" + p);
    names.push_back("Overlay/Watermark_transparent_on");
    names.push_back("Overlay/Overlay_on");
    for (std::string c : {"Color_", "Mono_"})
        for (std::string t : {"Auto", "CAD", "Custom", "DTP", "Photo", "Presen", "Text", "Web"})
            names.push_back("Tonal/" + c + t);
    for (std::string s : {"off", "on"}) {
        names.push_back("Authentication/Authentication_" + s);
        names.push_back("AccountTrack/Account_" + s);
    }
    for (std::string s : {"CP_off", "CP_on_HIDE_off", "CP_on_HIDE_on"}) names.push_back("CopyProtect/" + s);
    return names;
}

std::string Layer(const std::string& name) { return kDriver + "/Pict/pv_tif/" + name + ".tif"; }

// Owns the decoded image and releases it at the end of its life. Pass it by reference, as Opaque
// does, because a copy would hold the same ref and release it too.
struct Image {
    explicit Image(const std::string& path) : ref(UICreateImageFromFile(path)) {}
    ~Image() { CGImageRelease(ref); }
    // A pixel is packed as alpha, red, green, blue from the top byte down, so the shift leaves
    // alpha as 0 to 255.
    uint32_t alpha(size_t x, size_t y) const { return UIImageGetPixel(ref, x, y) >> 24; }
    CGImageRef ref;
};

// The opaque pixels' bounding box.
struct Box {
    // The start values are inverted so that the first opaque pixel replaces all four. An image
    // without one keeps left and top at SIZE_MAX and right and bottom at 0.
    size_t left = SIZE_MAX, top = SIZE_MAX, right = 0, bottom = 0;
};
Box Opaque(const Image& image) {
    Box b;
    for (size_t y = 0; y < CGImageGetHeight(image.ref); ++y)
        for (size_t x = 0; x < CGImageGetWidth(image.ref); ++x)
            if (image.alpha(x, y) > 128) {
                // The edges are coordinates of opaque pixels themselves, so right - left is one
                // less than the width in pixels.
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}
}  // namespace

TEST(DriverPictures, EveryLayerTheNamingRulesGiveDecodesAtThePreviewsSize) {
    const std::vector<std::string> names = LayerNames();
    ASSERT_EQ(names.size(), 121u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Image image(Layer(name));
        // Has to be fatal, since the size calls below need an image.
        ASSERT_NE(image.ref, nullptr);
        EXPECT_EQ(CGImageGetWidth(image.ref), 160u);
        EXPECT_EQ(CGImageGetHeight(image.ref), 210u);
    }
    // Nothing else lies in the folder.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kDriver + "/Pict/pv_tif"))
        if (entry.is_regular_file()) ++files;
    // The names are distinct and each has just been decoded, so an equal count leaves no room for
    // a further file.
    EXPECT_EQ(files, names.size());
}

TEST(DriverPictures, LayersAreTransparentWhereTheLowerLayersShow) {
    // The backdrop covers everything; every other layer leaves the corners clear.
    Image back(Layer("Background/Background"));
    EXPECT_EQ(back.alpha(0, 0), 255u);
    EXPECT_EQ(back.alpha(80, 105), 255u);
    for (const std::string& name : LayerNames()) {
        if (name == "Background/Background") continue;
        Image image(Layer(name));
        EXPECT_EQ(image.alpha(0, 0), 0u) << name;
        EXPECT_EQ(image.alpha(159, 209), 0u) << name;
    }
    // An upright sheet is taller than wide, a turned one wider than tall,
    // both about as long as A-series paper.
    Box upright = Opaque(Image(Layer("Base/Base_V")));
    // The temporary Image lives until the end of this statement; the Box holds plain numbers and
    // may outlast it.
    Box turned = Opaque(Image(Layer("Base/Base_H")));
    // The sides become doubles before the division, as size_t would cut 1.41 down to 1.
    const double w = double(upright.right - upright.left), h = double(upright.bottom - upright.top);
    EXPECT_NEAR(h / w, 1.41, 0.08);
    EXPECT_NEAR(double(turned.right - turned.left) / double(turned.bottom - turned.top), 1.41, 0.08);

    // Marks sit on the binding side: staples and holes of a right binding in
    // the right half, of a top binding in the top half.
    for (std::string name : {"Staple/Staple_V_2_R", "Staple/Staple_V_1_R", "Punch/Punch_V_3P_R"}) {
        Box b = Opaque(Image(Layer(name)));
        // The leftmost opaque pixel is the one tested, so the whole mark lies beyond the middle of
        // the 160 pixel width.
        EXPECT_GT(b.left, 80u) << name;
    }
    for (std::string name : {"Staple/Staple_H_2_T", "Punch/Punch_H_4P_T"}) {
        Box b = Opaque(Image(Layer(name)));
        EXPECT_LT(b.bottom, 105u) << name;
    }
    Box left = Opaque(Image(Layer("Staple/Staple_V_1_L")));
    EXPECT_LT(left.right, 80u);
    EXPECT_LT(left.bottom, 105u);
}

TEST(DriverPictures, ColourAndMonoPagesDifferOnlyInTheirColours) {
    Image colour(Layer("print/Color/H_2up")), mono(Layer("print/Mono/H_2up"));
    bool tinted = false;
    for (size_t y = 0; y < 210; ++y)
        for (size_t x = 0; x < 160; ++x) {
            uint32_t c = UIImageGetPixel(colour.ref, x, y), m = UIImageGetPixel(mono.ref, x, y);
            // Fatal, so that a mismatch stops at its first pixel instead of reporting up to 33600
            // of them.
            ASSERT_EQ(c >> 24, m >> 24) << x << "," << y;  // the same shapes
            const int r = (m >> 16) & 0xff, g = (m >> 8) & 0xff, b = m & 0xff;
            EXPECT_TRUE(r == g && g == b) << "mono pixel " << x << "," << y;
            // One pixel whose red and blue differ is enough to show that the colour page is not
            // gray throughout.
            if (((c >> 16) & 0xff) != (c & 0xff)) tinted = true;
        }
    EXPECT_TRUE(tinted);
}

TEST(DriverPictures, EveryIconRegistersWithItsPNGImage) {
    const std::vector<std::string> names = IconNames();
    ASSERT_EQ(names.size(), 56u);
    // One creator and type pair serves all the icons in turn, which is why each pass unregisters
    // it before the next file.
    OSType type = FourCC("ICN\x01");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = kDriver + "/Icons/pv/" + name + ".icns";
        IconRef icon = nullptr;
        ASSERT_EQ(RegisterIconRefFromIconFile(FourCC("OVTs"), type, path, &icon), 0);
        EXPECT_EQ(UIGetIconPath(icon), path);
        ReleaseIconRef(icon);
        EXPECT_EQ(UnregisterIconRef(FourCC("OVTs"), type), 0);
        // The PNG inside is a 32 by 32 image.
        const std::string bytes = ReadFile(path);
        // The last read below is the IHDR height at offset 36, which ends with byte 39.
        ASSERT_GT(bytes.size(), 40u);
        // An icns file starts with an 8 byte header, then the element's type at 8 and its length
        // at 12; the PNG data follows at 16.
        EXPECT_EQ(bytes.substr(8, 4), "icp5");
        EXPECT_EQ(bytes.substr(16, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // Each byte goes through uint8_t first, because a negative char such as 0x89 would
        // otherwise spread its sign over the upper bits. Bytes 00 00 00 20 give 32.
        const auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
        };
        EXPECT_EQ(be32(4), bytes.size());
        // Inside the PNG, 8 signature bytes, 4 of chunk length and 4 of chunk type come before the
        // width, so it lies at 16 in the PNG and at 32 in the file.
        EXPECT_EQ(be32(16 + 16), 32u);  // IHDR width
        EXPECT_EQ(be32(16 + 20), 32u);  // IHDR height
    }
    // No two icons look the same.
    std::set<std::string> images;
    // Skips the 16 bytes of icns headers and the 8 of the PNG signature, leaving the picture's own
    // data to compare. The size check in the loop above guarantees that offset 24 exists.
    for (const std::string& name : names) images.insert(ReadFile(kDriver + "/Icons/pv/" + name + ".icns").substr(24));
    EXPECT_EQ(images.size(), names.size());
}
