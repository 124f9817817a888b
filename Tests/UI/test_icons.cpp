/*
 * Writes small icon and image files into a temporary folder and checks how they are read,
 * registered, shared and released. The icon tests follow a reference through registration, use in
 * a control, replacement and disposal, counting its owners on the way. Registrations belong to the
 * process and not to a window, so tests that make one take it back themselves. The image tests
 * compare sizes and single pixels, and check when a file that was read before is decoded again.
 */
#include "IconFiles.h"
#include "UITestUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

#include <filesystem>

TEST(Icons, IcnsFilesAreCheckedAndRegisteredProcessWide) {
    TempRoot root;
    // The good file and the one without a PNG pass, so the check concerns the structure and not
    // the picture. The cut file ends after 12 bytes, before its first chunk header is complete. In
    // the hand-written one the total of 16 is right, but the chunk claims 4 bytes, less than its
    // own 8-byte header. That string is built with an explicit length because it contains zero
    // bytes.
    const struct {
        const char* name;
        std::string bytes;
        OSStatus result;
    } cases[] = {
        {"good", Icns({{"ic07", SolidPNG(4, 4, 0xff00ff00)}}), 0},
        {"no png is still an icon file", Icns({{"ICN#", std::string(256, '\0')}}), 0},
        {"wrong magic", "xcns" + Icns({}).substr(4), kUINoSuchIconErr},
        {"length beyond the file", Icns({{"ic07", "abc"}}).substr(0, 12), kUINoSuchIconErr},
        {"chunk shorter than its header", std::string("icns\0\0\0\x10ic07\0\0\0\x04", 16), kUINoSuchIconErr},
        {"empty", "", kUINoSuchIconErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same path, so a result has to come from the present contents.
        std::string path = root.root() + "/x.icns";
        WriteFile(path, c.bytes);
        IconRef icon = nullptr;
        EXPECT_EQ(RegisterIconRefFromIconFile(FourCC("OVOu"), FourCC("ICN\x01"), path, &icon), c.result);
        // A successful registration leaves two owners, the registration and the caller, and both
        // have to be given up before the next case.
        if (icon) {
            UnregisterIconRef(FourCC("OVOu"), FourCC("ICN\x01"));
            ReleaseIconRef(icon);
        }
    }
    IconRef none;
    // A missing file has an error code of its own, distinct from the one for a file that is no
    // icon.
    EXPECT_EQ(RegisterIconRefFromIconFile(1, 2, root.root() + "/missing.icns", &none), kUIFileNotFoundErr);
    // A folder is no icon file: it fails without registering anything.
    std::filesystem::create_directories(root.root() + "/folder.icns");
    // A dummy value that is not null, so the null expected below shows that the failed call
    // cleared it. It is never used as an icon.
    none = reinterpret_cast<IconRef>(1);
    EXPECT_EQ(RegisterIconRefFromIconFile(1, 2, root.root() + "/folder.icns", &none), kUINoSuchIconErr);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(GetIconRef(kOnSystemDisk, 1, 2, &none), 0);
    EXPECT_EQ(UICreateImageFromFile(root.root() + "/folder.icns"), nullptr);
}

TEST(Icons, OwnerCountsAndReplacement) {
    TempRoot root;
    std::string a = root.root() + "/a.icns", b = root.root() + "/b.icns";
    WriteFile(a, Icns({{"ic07", SolidPNG(2, 2, 0xffff0000)}}));
    WriteFile(b, Icns({{"ic07", SolidPNG(2, 2, 0xff0000ff)}}));
    IconRef first, second;
    ASSERT_EQ(RegisterIconRefFromIconFile(FourCC("OVOu"), FourCC("ICNB"), a, &first), 0);
    UInt16 owners = 0;
    GetIconRefOwners(first, &owners);
    // One owner is the registration and the other is the caller.
    EXPECT_EQ(owners, 2);
    ScopedWindow w;
    ControlRef c;
    Rect r{0, 0, 32, 32};
    UICreateControl(w, &r, kControlKindIcon, &c);
    ControlButtonContentInfo info{kControlContentIconRef, first, nullptr};
    EXPECT_EQ(SetControlData(c, 0, kControlIconContentTag, sizeof info, &info), 0);
    GetIconRefOwners(first, &owners);
    // The control holds the icon too, as the third owner.
    EXPECT_EQ(owners, 3);
    // The same pair again replaces the first registration for everyone.
    ASSERT_EQ(RegisterIconRefFromIconFile(FourCC("OVOu"), FourCC("ICNB"), b, &second), 0);
    GetIconRefOwners(first, &owners);
    // The replaced registration let go of the first icon, leaving the caller and the control.
    EXPECT_EQ(owners, 2);
    IconRef looked = nullptr;
    GetIconRef(kOnSystemDisk, FourCC("OVOu"), FourCC("ICNB"), &looked);
    EXPECT_EQ(looked, second);
    // The lookup handed out a reference of its own, which is released apart from second.
    ReleaseIconRef(looked);
    // From here on the control is the last owner, so disposing its window is what ends the icon.
    ReleaseIconRef(first);
    // The control still shows the first icon until the window goes.
    EXPECT_NE(UIDumpWindow(w).find("a.icns"), std::string::npos);
    DisposeWindow(w);
    EXPECT_FALSE(UIIsValidIconRef(first));
    UnregisterIconRef(FourCC("OVOu"), FourCC("ICNB"));
    ReleaseIconRef(second);
    EXPECT_FALSE(UIIsValidIconRef(second));

    IconRef caution;
    EXPECT_EQ(GetIconRef(kOnSystemDisk, kSystemIconsCreator, kAlertCautionIcon, &caution), 0);
    EXPECT_EQ(UIGetIconPath(caution), "system:caut");
    ReleaseIconRef(caution);
    EXPECT_EQ(GetIconRef(kOnSystemDisk, FourCC("OVOu"), FourCC("none"), &caution), kUINoSuchIconErr);
}

TEST(Images, TiffAndPngWithAlpha) {
    TempRoot root;
    std::string tiff = root.root() + "/p.tif", png = root.root() + "/p.png", junk = root.root() + "/j.tif";
    WriteSolidTIFF(tiff, 3, 2, 10, 20, 30, 128);
    WriteFile(png, SolidPNG(5, 4, 0x80112233));
    WriteFile(junk, "II*\0garbage");
    CGImageRef t = UICreateImageFromFile(tiff);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CGImageGetWidth(t), 3u);
    EXPECT_EQ(CGImageGetHeight(t), 2u);
    // Pixels read as alpha, red, green, blue: 128, 10, 20, 30 become 80, 0a, 14, 1e. The colours
    // are not scaled by the alpha. The point 2, 1 is the last pixel of a 3 by 2 image, so the row
    // layout is tested too.
    EXPECT_EQ(UIImageGetPixel(t, 2, 1), 0x800a141eu);
    CGImageRef p = UICreateImageFromFile(png);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CGImageGetWidth(p), 5u);
    EXPECT_EQ(UIImageGetPixel(p, 4, 3), 0x80112233u);
    EXPECT_EQ(UICreateImageFromFile(junk), nullptr);
    EXPECT_EQ(UICreateImageFromFile(root.root() + "/missing.tif"), nullptr);
    CGImageRelease(t);
    CGImageRelease(p);
}

// A picture read again while its file is unchanged is the same image; a
// file written anew (same size, other pixels) is decoded again, and a file
// that went away reads as none.
TEST(Images, ReadingAgainFollowsTheFile) {
    TempRoot root;
    const std::string png = root.root() + "/p.png";
    WriteFile(png, SolidPNG(4, 4, 0xff112233));
    CGImageRef first = UICreateImageFromFile(png);
    CGImageRef again = UICreateImageFromFile(png);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    // Both reads gave the same pointer, yet each one is released once: this release pairs with the
    // second read, and first stays usable until the end.
    CGImageRelease(again);
    WriteFile(png, SolidPNG(4, 4, 0xff445566));
    // The first entry leaves the access time alone and the second sets the modification time far
    // from the present one. Two writes in quick succession could otherwise carry the same time
    // and, with the same size, look like an unchanged file.
    struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, png.c_str(), later, 0), 0);
    CGImageRef changed = UICreateImageFromFile(png);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(UIImageGetPixel(changed, 0, 0), 0xff445566u);
    EXPECT_EQ(UIImageGetPixel(first, 0, 0), 0xff112233u);  // what was handed out stays as it was
    std::filesystem::remove(png);
    // Images from this path are still held here, but the read follows the file and gives null.
    EXPECT_EQ(UICreateImageFromFile(png), nullptr);
    CGImageRelease(changed);
    CGImageRelease(first);
}
