// Writers of small icon and image files for the tests.
#pragma once

#include "TestSupport.h"

#include <cstring>
#include <png.h>
#include <string>
#include <tiffio.h>
#include <vector>

// A w-by-h PNG of one colour (0xAARRGGBB).
inline std::string SolidPNG(int w, int h, uint32_t argb) {
    // libpng's simplified API needs the whole structure zeroed before version is set; its opaque
    // pointer must start out null.
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(w);
    img.height = png_uint_32(h);
    // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, so the words can be
    // handed over as they are: 0xFF112233 is the bytes 33 22 11 FF.
    img.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(w) * h, argb);
    png_alloc_size_t size = 0;
    // With no buffer, this call just stores the encoded length in size; the second call then fills
    // a string of that length.
    png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr);
    return out;
}

// Appends the highest byte first, whatever the machine's byte order: 0x00000108 becomes 00 00 01
// 08.
inline void PutBE32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// An .icns file with the given chunks (type, data).
inline std::string Icns(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string body;
    for (const auto& [type, data] : chunks) {
        body += type;
        // A chunk's length counts its own 8-byte header, so 5 bytes of data are written as 13. The
        // type must be four characters long for this to hold.
        PutBE32(body, uint32_t(data.size() + 8));
        body += data;
    }
    std::string out = "icns";
    // The file length also includes its 8-byte header; with no chunks it is 8.
    PutBE32(out, uint32_t(body.size() + 8));
    return out + body;
}

// A w-by-h RGBA TIFF of one colour.
inline void WriteSolidTIFF(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // RGB accounts for three of the four samples. The fourth is declared as alpha that the colours
    // have not been multiplied by.
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    std::vector<uint8_t> row(size_t(w) * 4);
    for (int x = 0; x < w; ++x) {
        row[size_t(x) * 4] = r, row[size_t(x) * 4 + 1] = g, row[size_t(x) * 4 + 2] = b, row[size_t(x) * 4 + 3] = a;
    }
    for (int y = 0; y < h; ++y) TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    TIFFClose(tif);
}
