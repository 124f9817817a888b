// The pictures of the system's own icons that the panes ask for by type: the
// caution icon (a yellow triangle with an exclamation mark) drawn here, since
// this platform has no icon files of its own.
#include "UI/UICairo.h"
#include "UI/UIInternal.h"

#include <cmath>

namespace {

constexpr int kSide = 32;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void DrawCaution(const CairoFunctions& c, cairo_t* cr) {
    const double s = kSide;
    c.move_to(cr, s / 2, 2);
    c.line_to(cr, s - 2, s - 3);
    c.line_to(cr, 2, s - 3);
    c.close_path(cr);
    c.set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.set_source_rgb(cr, 0.98, 0.80, 0.10);
    c.fill_preserve(cr);
    c.set_line_width(cr, 2);
    c.set_source_rgb(cr, 0.35, 0.25, 0.0);
    c.stroke(cr);
    // The exclamation mark: a tapering bar and a dot.
    c.set_source_rgb(cr, 0.1, 0.1, 0.1);
    c.move_to(cr, s / 2 - 2, 10);
    c.line_to(cr, s / 2 + 2, 10);
    c.line_to(cr, s / 2 + 1, 21);
    c.line_to(cr, s / 2 - 1, 21);
    c.close_path(cr);
    c.fill(cr);
    c.arc(cr, s / 2, 25, 1.8, 0, 2 * M_PI);
    c.fill(cr);
}

}  // namespace

namespace uiimpl {

std::vector<uint8_t> SystemIconPNG(OSType type) {
    std::vector<uint8_t> png;
    const CairoFunctions* c = UICairo();
    if (type != kAlertCautionIcon || !c) return png;
    cairo_surface_t* surface = c->image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = c->create(surface);
    DrawCaution(*c, cr);
    c->destroy(cr);
    if (c->surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS) png.clear();
    c->surface_destroy(surface);
    return png;
}

}  // namespace uiimpl
