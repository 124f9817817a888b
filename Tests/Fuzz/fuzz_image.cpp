// Picture files (TIFF and PNG): any bytes as a picture file; an image that
// reads has pixels, each of them readable.
#include "FuzzSupport.h"
#include "UI/UIToolkit.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzWriteFile(data, size, ".img");
    if (CGImageRef image = UICreateImageFromFile(path)) {
        const size_t w = CGImageGetWidth(image), h = CGImageGetHeight(image);
        FUZZ_CHECK(w > 0 && h > 0);
        uint32_t all = 0;
        for (size_t y = 0; y < h; y += (h + 7) / 8)
            for (size_t x = 0; x < w; x += (w + 7) / 8) all |= UIImageGetPixel(image, x, y);
        (void)all;
        CGImageRelease(image);
    }
    ::unlink(path.c_str());
    return 0;
}
