// The PDECustomize.plist variants the build makes for the Tonal pane's host
// scripts: each reads as the pane reads it, with only its one change.
#include "CF/PropertyList.h"
#include "CFHelpers.h"
#include "TestSupport.h"
#include "TonalPictureCode.h"
#include "TonalProfileContext.h"

#include <gtest/gtest.h>

namespace {

// Callers check the result before using it, so that an unreadable file ends the test there and not
// in a later lookup.
CFMutableDictionaryRef Load(const std::string& path) { return CFAsDictionary(CFPropertyListReadFile(path).value); }

std::string DialogType(const CFTypeRef& tonal, const char* group) {
    return CFStringUTF8(CFAsString(
        CFDictionaryGetValueWithType(CFDictionaryGetValueWithType(tonal, group, kCFTypeDictionary), "DialogType",
                                     kCFTypeString)));
}

}  // namespace

TEST(TonalVariants, EachChangesOneThingOfTheBundledFile) {
    const CFMutableDictionaryRef bundled = Load(std::string(PDE_SOURCE_DIR) + "/Resources/Driver/Plist/PDECustomize.plist");
    ASSERT_TRUE(bundled);
    // Each row spells out all the expected settings, though a variant changes one. The unchanged
    // values are "3M", "2M", a context that is enabled, and the picture view; "QA1M", for
    // instance, differs only in its quality dialog.
    struct Case {
        const char* variant;
        const char *main, *quality;
        bool context, enabled;
        SInt32 view;
    } cases[] = {
        {"1mp", "1mp", "2M", true, true, kImageDetailViewPicture},
        {"2M", "2M", "2M", true, true, kImageDetailViewPicture},
        {"1M", "1M", "2M", true, true, kImageDetailViewPicture},
        {"QA1M", "3M", "1M", true, true, kImageDetailViewPicture},
        {"QANone", "3M", "None", true, true, kImageDetailViewPicture},
        {"NoMIB", "3M", "2M", false, false, kImageDetailViewPicture},
        {"MIBDisabled", "3M", "2M", true, false, kImageDetailViewPicture},
        {"List", "3M", "2M", true, true, kImageDetailViewList},
        {"PictBlank", "3M", "2M", true, true, kImageDetailViewNone},
    };
    // A deep copy, so that taking the Tonal group out leaves the loaded dictionary whole. One copy
    // serves as the reference for every variant.
    CFMutableDictionaryRef others = CFDictionaryCreateDeepCopy(bundled);
    CFDictionaryRemoveValue(others, "Tonal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CFMutableDictionaryRef variant = Load(std::string(TONAL_FIXTURES) + "/PDECustomize-Tonal-" + c.variant + ".plist");
        ASSERT_TRUE(variant);
        const CFTypeRef tonal = CFDictionaryGetValue(variant, "Tonal");
        EXPECT_EQ(DialogType(tonal, "Main"), c.main);
        EXPECT_EQ(DialogType(tonal, "QualityAdjustment"), c.quality);
        // No variant touches this dialog, so the expected type is fixed and not part of the table.
        EXPECT_EQ(DialogType(tonal, "ProfileManage"), "1M");
        const std::unique_ptr<ProfileContext> context = ProfileContextCreate(tonal);
        // Without its MIB dictionary the pane gets no context at all. That is the expected result
        // for "NoMIB", whose enabled column is therefore never compared.
        ASSERT_EQ(context != nullptr, c.context);
        if (context) {
            EXPECT_EQ(context->enabled, c.enabled);
        }
        // "PictBlank" must read as the view of kind None and not fall back to the picture view.
        EXPECT_EQ(ImageDetailViewTypeOfSetting(CFDictionaryGetValue(CFAsDictionary(tonal), "DetailViewType")), c.view);
        // The other panes' groups and the shared settings are the bundled ones.
        CFDictionaryRemoveValue(variant, "Tonal");
        // Compared last, because the Tonal group that the checks above read has just been removed.
        // With it gone from both sides, a difference means that a variant changed something
        // outside its own pane.
        EXPECT_TRUE(CFEqual(variant, others));
    }
}
