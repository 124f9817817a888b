// Which picture the image detail view shows for the job's colour and
// document type, and which view "DetailViewType" asks for.
#include "TonalDialog.h"
#include "TonalPictureCode.h"

#include "PDEPPDOption.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Option = std::unique_ptr<PPDUIOption, void (*)(PPDUIOption*)>;

// Builds the option for one keyword from the session's PPD. The unique_ptr carries
// DeletePPDUIOption as its deleter, so the option is also freed when a failed ASSERT leaves the
// test early.
Option OptionOf(PMPrintSession session, const char* keyword) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return Option(CreatePPDUIOption(ppd, keyword), DeletePPDUIOption);
}

}  // namespace

// The code is the document type's number, plus 256 when the colour is grey: photo is 4, so grey
// photo gives 260, and Web is 7, so grey Web gives 263. A type that the table lacks counts as 0,
// which leaves 0 or 256 and an empty file name.
TEST(PictureCode, FromTheTicketOrThePPDDefault) {
    TonalDialog d;
    Option colour = OptionOf(d.session(), "SelectColor"), type = OptionOf(d.session(), "OriginalImageType");
    ASSERT_TRUE(colour && type);
    // A second option for the same keyword, because its default is changed next. The case that
    // expects code 1 from the PPD defaults needs the first one unchanged.
    Option greyByDefault = OptionOf(d.session(), "SelectColor");
    greyByDefault->defaultIndex = PPDUIOptionKeyToIndex(greyByDefault.get(), CFSTR("Grayscale"));
    struct Case {
        const char* what;
        CFStringRef colour, type;
        const PPDUIOption *colourOption, *typeOption;
        SInt32 code;
        const char* file;
    } cases[] = {
        {"grey photo, in any case", CFSTR("grayscale"), CFSTR("photo"), colour.get(), type.get(), 260, "Photo_Mono.tif"},
        {"colour document", CFSTR("Color"), CFSTR("Document"), colour.get(), type.get(), 1, "Auto.tif"},
        {"DTP, Web, CAD", CFSTR("Auto"), CFSTR("CAD"), colour.get(), type.get(), 3, "CAD.tif"},
        {"a type the table lacks", CFSTR("Auto"), CFSTR("Text"), colour.get(), type.get(), 0, ""},
        {"a grey type the table lacks", CFSTR("Grayscale"), CFSTR("Presen"), colour.get(), type.get(), 256, ""},
        {"nothing in the ticket: the PPD defaults", nullptr, nullptr, colour.get(), type.get(), 1, "Auto.tif"},
        {"nothing in the ticket, grey by default", nullptr, CFSTR("Web"), greyByDefault.get(), type.get(), 263,
         "Web_Mono.tif"},
        {"no colour option: colour", CFSTR("Grayscale"), CFSTR("DTP"), nullptr, type.get(), 2, "DTP.tif"},
        {"no type option: code 0", CFSTR("Grayscale"), CFSTR("DTP"), colour.get(), nullptr, 256, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A ticket value counts only together with its option. Without the colour option
        // "Grayscale" is ignored, so DTP gives 2 and not 258.
        const SInt32 code = ImagePictureCode(c.colour, c.type, c.colourOption, c.typeOption);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ImagePictureFileOfCode(code), c.file);
    }
}

// The setting must be a string that matches as a whole apart from case. A trailing space, a longer
// word or the number 2 gives 0.
TEST(PictureCode, TheViewTypeAndTheDriversPictures) {
    const std::pair<CFTypeRef, SInt32> settings[] = {
        {CFSTR("Pict"), 2},  {CFSTR("pict"), 2},   {CFSTR("LIST"), 1},           {CFSTR("Pict "), 0},
        {CFSTR("Picture"), 0}, {CFSTR(""), 0},     {CFNumberCreateInt(2), 0},    {nullptr, 0},
    };
    for (const auto& [value, type] : settings) EXPECT_EQ(ImageDetailViewTypeOfSetting(value), type) << CFCopyDescription(value);
    // Every picture of the table is in the built driver folder, and no two
    // are the same.
    std::set<std::string> contents;
    for (const ImagePictureFile& row : kImageFileTable) {
        const std::string path = std::string(PDE_DRIVER_DIR) + "/Pict/Tonal/" + std::string(row.file);
        // ASSERT ends the test at a missing picture, before ReadFile is asked for it.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // The set holds the files' bytes, not their names, so the insertion fails when two rows
        // have equal pictures.
        EXPECT_TRUE(contents.insert(ReadFile(path)).second) << row.file;
    }
}
