// The pictures of the system's own icons that the panes ask for by type: the
// caution icon (a yellow triangle with an exclamation mark) drawn here, since
// this platform has no icon files of its own.
#include "UI/UIInternal.h"

#include <cairo.h>

#include <cmath>

namespace {

constexpr int kSide = 32;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void DrawCaution(cairo_t* cr) {
    const double s = kSide;
    cairo_move_to(cr, s / 2, 2);
    cairo_line_to(cr, s - 2, s - 3);
    cairo_line_to(cr, 2, s - 3);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.98, 0.80, 0.10);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.35, 0.25, 0.0);
    cairo_stroke(cr);
    // The exclamation mark: a tapering bar and a dot.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, s / 2 - 2, 10);
    cairo_line_to(cr, s / 2 + 2, 10);
    cairo_line_to(cr, s / 2 + 1, 21);
    cairo_line_to(cr, s / 2 - 1, 21);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, s / 2, 25, 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

namespace uiimpl {

std::vector<uint8_t> SystemIconPNG(OSType type) {
    std::vector<uint8_t> png;
    if (type != kAlertCautionIcon) return png;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    DrawCaution(cr);
    cairo_destroy(cr);
    if (cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS) png.clear();
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace uiimpl
