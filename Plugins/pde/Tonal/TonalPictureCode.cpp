/*
 * Turns the job's ticket values and PPD options into the numbers that choose what the image detail
 * view shows. ImagePictureCode settles each value first, ticket before option default, then maps
 * the document type through kDocumentTypes and adds the grey offset; ImagePictureFileOfCode looks
 * such a code up in the header's table.
 */
#include "TonalPictureCode.h"

#include "PDEPPDOption.h"

namespace {

struct DocumentType {
    std::string_view value;
    SInt32 code;
};
// In the order the values are tested.
constexpr std::array<DocumentType, 5> kDocumentTypes = {{
    {"Document", 1}, {"Photo", 4}, {"DTP", 2}, {"Web", 7}, {"CAD", 3},
}};

CFStringRef TicketOrDefault(const CFStringRef& ticket, const PPDUIOption* option) {
    return ticket ? ticket : PPDUIOptionGetDefaultKey(option);
}

}  // namespace

SInt32 ImageDetailViewTypeOfSetting(const CFTypeRef& value) {
    const CFStringRef text = CFAsString(value);
    if (!text) return kImageDetailViewNone;
    if (CFStringEqualsIgnoringCase(CFStringUTF8(text), "Pict")) return kImageDetailViewPicture;
    if (CFStringEqualsIgnoringCase(CFStringUTF8(text), "List")) return kImageDetailViewList;
    return kImageDetailViewNone;
}

std::string_view ImagePictureFileOfCode(SInt32 code) {
    for (const ImagePictureFile& row : kImageFileTable)
        if (row.code == code) return row.file;
    return {};
}

SInt32 ImageDocumentTypeCode(const CFStringRef& value) {
    if (!value) return 0;
    for (const DocumentType& row : kDocumentTypes)
        if (CFStringEqualsIgnoringCase(CFStringUTF8(value), row.value)) return row.code;
    return 0;
}

SInt32 ImagePictureCode(const CFStringRef& colour, const CFStringRef& documentType, const PPDUIOption* colourOption,
                        const PPDUIOption* documentTypeOption) {
    const CFStringRef chosenColour = colourOption ? TicketOrDefault(colour, colourOption) : nullptr;
    const bool grey = chosenColour && CFStringEqualsIgnoringCase(CFStringUTF8(chosenColour), "Grayscale");
    // The two parts are settled independently and simply added: "Web" with "Grayscale" gives 7 +
    // 256 = 263, the row of "Web_Mono.tif". A type outside kDocumentTypes in grey gives 0 + 256 =
    // 256, which has no row and so no picture file.
    const SInt32 type = documentTypeOption ? ImageDocumentTypeCode(TicketOrDefault(documentType, documentTypeOption)) : 0;
    return type + (grey ? kImagePictureGreyOffset : 0);
}
