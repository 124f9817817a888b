// The cairo functions the window pictures and the drawn system icons use,
// from the library loaded at the first picture: opening and using the panes
// never needs cairo, and loading it (with the many libraries it needs) at
// every start would cost more than all else the start does.
//
//   if (const CairoFunctions* c = UICairo()) c->fill(cr);  // cairo_fill(cr)
#pragma once

#include <cairo.h>

#define PDE_CAIRO_FUNCTIONS(X) \
    X(arc) \
    X(clip) \
    X(close_path) \
    X(create) \
    X(debug_reset_static_data) \
    X(destroy) \
    X(fill) \
    X(fill_preserve) \
    X(get_source) \
    X(image_surface_create) \
    X(image_surface_get_data) \
    X(image_surface_get_stride) \
    X(line_to) \
    X(move_to) \
    X(new_path) \
    X(paint) \
    X(paint_with_alpha) \
    X(pattern_set_filter) \
    X(rectangle) \
    X(restore) \
    X(save) \
    X(scale) \
    X(select_font_face) \
    X(set_font_size) \
    X(set_line_join) \
    X(set_line_width) \
    X(set_source_rgb) \
    X(set_source_rgba) \
    X(set_source_surface) \
    X(show_text) \
    X(stroke) \
    X(surface_destroy) \
    X(surface_flush) \
    X(surface_mark_dirty) \
    X(surface_write_to_png) \
    X(surface_write_to_png_stream) \
    X(translate)

// One member a function, named as the function without "cairo_".
struct CairoFunctions {
#define PDE_CAIRO_MEMBER(name) decltype(&::cairo_##name) name = nullptr;
    PDE_CAIRO_FUNCTIONS(PDE_CAIRO_MEMBER)
#undef PDE_CAIRO_MEMBER
};

// Every function found, loaded once per process; none when cairo or one of
// its functions is missing (nothing can then be drawn).
const CairoFunctions* UICairo();
