// Which picture the image detail view shows: the view's kind from
// "DetailViewType", the picture code of the job's document type in colour
// or in grey, and the picture file of a code.
#pragma once

#include "PDECoreTypes.h"

#include <array>
#include <string_view>

struct PPDUIOption;

enum : SInt32 {
    kImageDetailViewNone = 0,
    kImageDetailViewList = 1,     // "List": a list layout
    kImageDetailViewPicture = 2,  // "Pict": a picture of the document type
};
// The view kind of a "DetailViewType" value: "Pict" or "List" in any case;
// anything else (a blank added, no value) shows nothing.
SInt32 ImageDetailViewTypeOfSetting(const CFTypeRef& value);

// The grey pictures' codes are the document type's plus this.
inline constexpr SInt32 kImagePictureGreyOffset = 256;

struct ImagePictureFile {
    SInt32 code;
    std::string_view file;
};
// In the order they are searched; the first row of a code wins.
inline constexpr std::array<ImagePictureFile, 15> kImageFileTable = {{
    {1, "Auto.tif"},    {257, "Auto_Mono.tif"},  {2, "DTP.tif"},   {258, "DTP_Mono.tif"},
    {3, "CAD.tif"},     {259, "CAD_Mono.tif"},   {4, "Photo.tif"}, {260, "Photo_Mono.tif"},
    {5, "Presen.tif"},  {261, "Presen_Mono.tif"}, {6, "Text.tif"}, {262, "Text_Mono.tif"},
    {7, "Web.tif"},     {263, "Web_Mono.tif"},   {8, "ICM.tif"},
}};
// The picture of a code; empty for a code no row has (0, 256, ...).
std::string_view ImagePictureFileOfCode(SInt32 code);

// The code of an "OriginalImageType" value, compared without regard to
// case: "Document" 1, "Photo" 4, "DTP" 2, "Web" 7, "CAD" 3, anything else 0.
SInt32 ImageDocumentTypeCode(const CFStringRef& value);
// The picture code of the job: the document type's code, plus 256 for the
// grey picture.  Each part needs its PPD option ("SelectColor",
// "OriginalImageType"): without it the part is colour, or code 0; with it,
// the ticket's value counts, or the option's default when the ticket has
// none.  Grey is "Grayscale" in any case.
SInt32 ImagePictureCode(const CFStringRef& colour, const CFStringRef& documentType, const PPDUIOption* colourOption,
                        const PPDUIOption* documentTypeOption);
