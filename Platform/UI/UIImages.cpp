// Icons from .icns files, and images from TIFF and PNG files.
#include "UI/UIInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <png.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <tiffio.h>

// Keeps counted icons and pixel images. Registering an icon file checks its container and keeps
// the first PNG inside; look-ups then hand out the registered icon or build a system one on
// demand, and the PNG is decoded only when a picture is asked for. Picture files go through a
// cache keyed by path to the PNG or TIFF reader, and both readers yield the same straight-alpha
// pixels. Icons and images are counted separately: whoever is handed one owns a count and gives it
// back with the matching release call.
struct OpaqueIconRef {
    std::string path;
    std::vector<uint8_t> png;  // the PNG image of the file, when it has one
    int owners = 0;
};

struct OpaqueCGImage {
    int refCount = 1;
    size_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top first
    std::string file;              // the file it was read from
    bool transparent = false;      // some pixel is not fully opaque
};

namespace {
void Drop(IconRef icon);

// Live icons are listed here, so a pointer can be checked by its address without reading through
// it.
std::set<OpaqueIconRef*> gIcons;
// This table holds no count of its own: an icon leaves it when its last owner lets go.
std::map<OSType, IconRef> gSystemIcons;
// The registrations last as long as the process: at its end each gives up
// its count (declared after the tables Drop uses, so it goes before them).
struct Registrations : std::map<std::pair<OSType, OSType>, IconRef> {
    ~Registrations() {
        for (auto& entry : *this) Drop(entry.second);
    }
};
Registrations gRegistered;

uint32_t BE32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

bool IsPNG(const uint8_t* p, size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return n >= 8 && std::memcmp(p, sig, 8) == 0;
}

// Reads and checks the container; false when it is not one.
bool ReadIcns(const std::string& path, std::vector<uint8_t>* png, OSStatus* err) {
    // A folder (or anything else that is not a plain file) opens, but reading
    // it fails, which the stream buffer reports by throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *err = std::filesystem::exists(path, ec) ? kUINoSuchIconErr : kUIFileNotFoundErr;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *err = kUIFileNotFoundErr;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *err = kUINoSuchIconErr;
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "icns", 4) != 0) return false;
    size_t total = BE32(bytes.data() + 4);
    // The header's length covers the whole file, so a cut-off file or one with extra bytes at the
    // end is refused.
    if (total != bytes.size()) return false;
    for (size_t at = 8; at < total;) {
        if (total - at < 8) return false;
        size_t len = BE32(bytes.data() + at + 4);
        // An entry's length includes its own 8-byte header: 264 means 256 bytes of data. A length
        // of 0 would keep the walk from advancing, and comparing with what is left keeps it inside
        // the buffer.
        if (len < 8 || len > total - at) return false;
        const uint8_t* data = bytes.data() + at + 8;
        // The first PNG entry in file order is kept, whatever its size, and later entries are
        // still checked. A container with no PNG is accepted and leaves png empty.
        if (png->empty() && IsPNG(data, len - 8)) png->assign(data, data + (len - 8));
        at += len;
    }
    *err = kUINoErr;
    return true;
}

// Gives up one count. The last one takes the icon out of the live set and the system table before
// it is freed, so neither can find it again. The table of registrations is left to the callers.
void Drop(IconRef icon) {
    if (--icon->owners > 0) return;
    gIcons.erase(icon);
    for (auto it = gSystemIcons.begin(); it != gSystemIcons.end(); ++it)
        if (it->second == icon) {
            gSystemIcons.erase(it);
            break;
        }
    delete icon;
}
}  // namespace

bool UIIsValidIconRef(IconRef icon) { return icon && gIcons.count(icon); }

OSStatus RegisterIconRefFromIconFile(OSType creator, OSType type, const std::string& path, IconRef* outIcon) {
    if (!outIcon) return kUIParamErr;
    *outIcon = nullptr;
    std::vector<uint8_t> png;
    OSStatus err;
    // The file is read before anything changes, so a bad file leaves an earlier registration of
    // the same pair in place.
    if (!ReadIcns(path, &png, &err)) return err;
    auto* icon = new OpaqueIconRef;
    icon->path = path;
    icon->png = std::move(png);
    icon->owners = 2;  // the registration and the caller
    gIcons.insert(icon);
    auto key = std::make_pair(creator, type);
    auto it = gRegistered.find(key);
    // Only the registration's count is given up; callers who hold the old icon can go on using it.
    if (it != gRegistered.end()) Drop(it->second);
    gRegistered[key] = icon;
    *outIcon = icon;
    return kUINoErr;
}

OSStatus UnregisterIconRef(OSType creator, OSType type) {
    auto it = gRegistered.find({creator, type});
    if (it == gRegistered.end()) return kUINoSuchIconErr;
    IconRef icon = it->second;
    gRegistered.erase(it);
    Drop(icon);
    return kUINoErr;
}

// A registration wins over the system icon, even for the system creator. Success adds a count for
// the caller.
OSStatus GetIconRef(SInt16, OSType creator, OSType type, IconRef* outIcon) {
    if (!outIcon) return kUIParamErr;
    *outIcon = nullptr;
    auto it = gRegistered.find({creator, type});
    if (it != gRegistered.end()) {
        ++it->second->owners;
        *outIcon = it->second;
        return kUINoErr;
    }
    if (creator != kSystemIconsCreator) return kUINoSuchIconErr;
    IconRef& sys = gSystemIcons[type];
    if (!sys) {
        sys = new OpaqueIconRef;
        sys->path = "system:" + FourCCString(type);
        sys->png = uiimpl::SystemIconPNG(type);
        gIcons.insert(sys);
    }
    // A new system icon starts at 0, so this makes the caller its only owner. Once that count is
    // released, the next request builds the icon again.
    ++sys->owners;
    *outIcon = sys;
    return kUINoErr;
}

OSStatus AcquireIconRef(IconRef icon) {
    if (!UIIsValidIconRef(icon)) return kUIParamErr;
    ++icon->owners;
    return kUINoErr;
}

OSStatus ReleaseIconRef(IconRef icon) {
    if (!UIIsValidIconRef(icon)) return kUIParamErr;
    Drop(icon);
    return kUINoErr;
}

OSStatus GetIconRefOwners(IconRef icon, UInt16* out) {
    if (!UIIsValidIconRef(icon) || !out) return kUIParamErr;
    *out = UInt16(icon->owners);
    return kUINoErr;
}

std::string UIGetIconPath(IconRef icon) { return UIIsValidIconRef(icon) ? icon->path : std::string(); }

// ---------------------------------------------------------------- images

namespace {
// A picture of 8192 by 8192 pixels is exactly at this limit; at 4 bytes each that is 256 MB.
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 26;  // a picture file
constexpr uint64_t kMaxIconPixels = uint64_t(1) << 22;   // the PNG image of an icon file

CGImageRef ReadTIFF(const std::string& path) {
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) return nullptr;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    CGImageRef image = nullptr;
    // The sides are multiplied in 64 bits so that a huge size cannot wrap round and slip under the
    // limit, and the test comes before the memory is taken.
    if (w > 0 && h > 0 && uint64_t(w) * h <= kMaxImagePixels) {
        std::vector<uint32_t> raster(size_t(w) * h);
        // The orientation puts the top row first, as pixels requires; libtiff's plain call puts
        // the bottom row first. The last 0 lets it carry on after a read error.
        if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            image = new OpaqueCGImage;
            image->width = w, image->height = h;
            image->pixels.resize(raster.size());
            for (size_t i = 0; i < raster.size(); ++i) {
                // libtiff hands out premultiplied ABGR; images keep straight alpha.
                uint32_t p = raster[i], a = TIFFGetA(p);
                // Undoes the multiplication by alpha, rounding to nearest: c 64 with a 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, so it gives 0, and the
                // cap at 255 keeps a channel from spilling into its neighbour.
                auto straight = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
                image->pixels[i] =
                    (a << 24) | (straight(TIFFGetR(p)) << 16) | (straight(TIFFGetG(p)) << 8) | straight(TIFFGetB(p));
                image->transparent = image->transparent || a != 0xff;
            }
        }
    }
    TIFFClose(tif);
    return image;
}

// The image PNG bytes hold; none when they hold no PNG image, or one without
// pixels or with more than maxPixels.  Pixels come out with straight alpha.
CGImageRef DecodePNG(const std::vector<uint8_t>& bytes, uint64_t maxPixels) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
    img.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // take memory.
    if (img.width == 0 || img.height == 0 || uint64_t(img.width) * img.height > maxPixels) {
        png_image_free(&img);
        return nullptr;
    }
    auto* image = new OpaqueCGImage;
    image->width = img.width, image->height = img.height;
    image->pixels.resize(size_t(img.width) * img.height);
    // A row stride of 0 means tightly packed rows, top first, which is how pixels is laid out.
    if (!png_image_finish_read(&img, nullptr, image->pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        delete image;
        return nullptr;
    }
    image->transparent =
        std::any_of(image->pixels.begin(), image->pixels.end(), [](uint32_t p) { return (p >> 24) != 0xff; });
    return image;
}
}  // namespace

namespace {

// Decoded pictures by path, while the file stays as it was (same size and
// modification time): a pane's preview draws the same layers at every
// update.  Images are never changed once made, so one is shared.
struct CachedImage {
    off_t size = 0;
    struct timespec mtime {};
    CGImageRef image = nullptr;
};
constexpr size_t kImageCacheLimit = 256;

struct ImageCacheMap : std::map<std::string, CachedImage> {
    ~ImageCacheMap() {
        for (auto& entry : *this) CGImageRelease(entry.second.image);
    }
};

ImageCacheMap& ImageCache() {
    static ImageCacheMap cache;
    return cache;
}

CGImageRef DecodeImageFile(const std::string& path);

}  // namespace

CGImageRef UICreateImageFromFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // Size and time are taken before decoding: if the file is rewritten meanwhile, the entry
    // carries the old stamp, and the changed one makes the next call decode again.
    const off_t size = st.st_size;
    const struct timespec mtime = st.st_mtim;
    auto& cache = ImageCache();
    auto hit = cache.find(path);
    if (hit != cache.end()) {
        const CachedImage& kept = hit->second;
        if (kept.size == size && kept.mtime.tv_sec == mtime.tv_sec && kept.mtime.tv_nsec == mtime.tv_nsec)
            return CGImageRetain(kept.image);
        // Only the cache's count goes; drawings that hold the old image keep its pixels.
        CGImageRelease(hit->second.image);
        cache.erase(hit);
    }
    CGImageRef image = DecodeImageFile(path);
    if (!image) return nullptr;
    // A full cache is emptied whole: with 256 paths kept, the next new one clears them all and
    // starts afresh.
    if (cache.size() >= kImageCacheLimit) {
        for (auto& entry : cache) CGImageRelease(entry.second.image);
        cache.clear();
    }
    // The image now has two counts: the first passes to the caller, the second is the cache's.
    // Failed reads are not kept, so they are tried again at the next call.
    cache[path] = CachedImage{size, mtime, CGImageRetain(image)};
    return image;
}

namespace {
CGImageRef DecodeImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return nullptr;
    CGImageRef image = nullptr;
    if (IsPNG(head, sizeof head)) {
        // The stream is already 8 bytes in, so those bytes are put back in front for the decoder.
        std::vector<uint8_t> bytes(head, head + sizeof head);
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        image = DecodePNG(bytes, kMaxImagePixels);
    } else if ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M')) {
        image = ReadTIFF(path);
    }
    if (image) image->file = path;
    return image;
}
}  // namespace

namespace uiimpl {
std::shared_ptr<OpaqueCGImage> HoldImage(CGImageRef image) {
    if (!image) return nullptr;
    // The pointer's deleter is the release call, so its copies share one count and the last to go
    // gives it up.
    return std::shared_ptr<OpaqueCGImage>(CGImageRetain(image), CGImageRelease);
}
std::string ImageFile(CGImageRef image) { return image ? image->file : std::string(); }
bool ImageHasTransparency(CGImageRef image) { return image && image->transparent; }
// Decodes anew at each call, without the cache; the caller owns the result, which has no file
// name.
CGImageRef CreateImageFromIcon(IconRef icon) {
    if (!UIIsValidIconRef(icon) || icon->png.empty()) return nullptr;
    return DecodePNG(icon->png, kMaxIconPixels);
}
}  // namespace uiimpl

CGImageRef CGImageRetain(CGImageRef image) {
    if (image) ++image->refCount;
    return image;
}
void CGImageRelease(CGImageRef image) {
    if (image && --image->refCount == 0) delete image;
}
size_t CGImageGetWidth(CGImageRef image) { return image ? image->width : 0; }
size_t CGImageGetHeight(CGImageRef image) { return image ? image->height : 0; }
uint32_t UIImageGetPixel(CGImageRef image, size_t x, size_t y) {
    if (!image || x >= image->width || y >= image->height) return 0;
    // In an image 10 pixels wide, x 3 and y 2 give index 23.
    return image->pixels[y * image->width + x];
}
