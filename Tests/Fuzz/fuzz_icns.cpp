// Icon files (.icns): any bytes are registered as an icon; an icon that
// registers gives its picture, and goes again.
#include "FuzzSupport.h"
#include "UI/UIInternal.h"
#include "UI/UIToolkit.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzWriteFile(data, size, ".icns");
    constexpr OSType kCreator = FourCC("OVFz"), kType = FourCC("ICN0");
    IconRef icon = nullptr;
    if (RegisterIconRefFromIconFile(kCreator, kType, path, &icon) == 0) {
        FUZZ_CHECK(icon);
        if (CGImageRef image = uiimpl::CreateImageFromIcon(icon)) {
            const size_t w = CGImageGetWidth(image), h = CGImageGetHeight(image);
            FUZZ_CHECK(w > 0 && h > 0);
            (void)UIImageGetPixel(image, w - 1, h - 1);
            CGImageRelease(image);
        }
        ReleaseIconRef(icon);
        FUZZ_CHECK(UnregisterIconRef(kCreator, kType) == 0);
    } else {
        FUZZ_CHECK(!icon);
    }
    ::unlink(path.c_str());
    return 0;
}
