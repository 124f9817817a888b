// A picture of a window, drawn with cairo from its control tree: simple and
// legible, not faithful to any real appearance.
#include "UI/UIDriver.h"
#include "UI/UIInternal.h"

#include "System/PFLazyLibrary.h"
#include "UI/UICairo.h"

#include <algorithm>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <string>
#include <vector>

#ifndef PDE_FONTCONFIG_SONAME
#define PDE_FONTCONFIG_SONAME "libfontconfig.so.1"
#endif

using namespace uiimpl;

namespace {
// Converts by way of a CFString; the length passed is in UTF-16 units, not characters.
std::string U8(const std::u16string& s) {
    return CFStringUTF8(CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(s.data()), s.size()));
}

// Draws a control tree onto one cairo context. The context belongs to UISaveWindowPicture, which
// creates it before and destroys it after. Control bounds are local to the window's content, with
// the origin at the top left like the surface, so they serve as drawing coordinates unchanged;
// only drawn() has to flip y. Source colour and line width stay set in the context from one call
// to the next, so each step sets the colour it needs.
struct Painter {
    const CairoFunctions& cairo;
    cairo_t* cr;

    // Sets a grey as the source. A disabled control loses its shade altogether: colour(false,
    // 0.25) gives 0.6, not a lighter 0.25.
    void colour(bool enabled, double shade = 0.0) {
        double v = enabled ? shade : 0.6;
        cairo.set_source_rgb(cr, v, v, v);
    }
    // y is the baseline, not the top of the text. Callers place text by the toolkit's fixed
    // metric, while cairo advances by its own font, so the drawn width can differ from
    // UITextWidth.
    void text(double x, double y, const std::string& s, bool enabled, SInt16 font = 0) {
        if (s.empty()) return;
        cairo.select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // The system font's line height of 16 gives size 12, the small fonts' 14 gives 10 and the
        // mini font's 12 gives 8.
        cairo.set_font_size(cr, UITextLineHeight(font) - 4);
        colour(enabled);
        cairo.move_to(cr, x, y);
        cairo.show_text(cr, s.c_str());
    }
    void box(const Rect& r, bool enabled, double fill = -1, double radius = 0) {
        // Half-pixel offsets centre the 1-pixel outline on whole pixels and keep it inside r. With
        // left 10 and right 30 the path runs from 10.5 to 29.5, and the stroke covers exactly 10
        // to 30.
        double x = r.left + 0.5, y = r.top + 0.5, w = r.right - r.left - 1, h = r.bottom - r.top - 1;
        if (w <= 0 || h <= 0) return;
        cairo.new_path(cr);
        if (radius > 0) {
            // The arcs go clockwise from the top right corner. Cairo joins each arc to the end of
            // the one before with a straight line, and close_path adds the top side, so the sides
            // need no line_to.
            cairo.arc(cr, x + w - radius, y + radius, radius, -1.5708, 0);
            cairo.arc(cr, x + w - radius, y + h - radius, radius, 0, 1.5708);
            cairo.arc(cr, x + radius, y + h - radius, radius, 1.5708, 3.1416);
            cairo.arc(cr, x + radius, y + radius, radius, 3.1416, 4.7124);
            cairo.close_path(cr);
        } else {
            cairo.rectangle(cr, x, y, w, h);
        }
        // A negative fill leaves what lies under the box visible. fill_preserve keeps the path for
        // the stroke below; a plain fill would clear it and no outline would appear.
        if (fill >= 0) {
            cairo.set_source_rgb(cr, fill, fill, fill);
            cairo.fill_preserve(cr);
        }
        colour(enabled, 0.25);
        cairo.set_line_width(cr, 1);
        cairo.stroke(cr);
    }

    // Paints an image scaled into a rectangle of the window, with an alpha.
    void image(CGImageRef img, double x, double y, double w, double h, double alpha) {
        const int iw = int(CGImageGetWidth(img)), ih = int(CGImageGetHeight(img));
        // Empty sizes must stop here: the scale below divides by iw and ih, and a scale of zero
        // would put the cairo context into an error state that spoils all later drawing.
        if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0) return;
        cairo_surface_t* s = cairo.image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
        // Cairo requires a flush before its pixels are touched directly and surface_mark_dirty
        // afterwards.
        cairo.surface_flush(s);
        unsigned char* data = cairo.image_surface_get_data(s);
        // The stride is in bytes and may exceed iw * 4, so each row is found from the byte pointer
        // before the cast to 32-bit words.
        const int stride = cairo.image_surface_get_stride(s);
        for (int py = 0; py < ih; ++py) {
            auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
            for (int px = 0; px < iw; ++px) {
                // Straight 0xAARRGGBB to cairo's premultiplied words.
                uint32_t p = UIImageGetPixel(img, size_t(px), size_t(py)), a = p >> 24;
                // Adding 127 rounds to the nearest value: v 200 with alpha 128 gives 25727 / 255 =
                // 100. Alpha 255 leaves v as it is and alpha 0 gives 0.
                auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
                row[px] = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) | pre(p & 0xff);
            }
        }
        cairo.surface_mark_dirty(s);
        // The save and restore undo clip, translation, scale and source together. The clip is set
        // before the transform, so it is in window coordinates. Translating before scaling puts
        // image pixel (0, 0) at (x, y) and makes iw image pixels span w.
        cairo.save(cr);
        cairo.rectangle(cr, x, y, w, h);
        cairo.clip(cr);
        cairo.translate(cr, x, y);
        cairo.scale(cr, w / iw, h / ih);
        cairo.set_source_surface(cr, s, 0, 0);
        // The filter belongs to the pattern that set_source_surface has just made, so it has to be
        // set after that call.
        cairo.pattern_set_filter(cairo.get_source(cr), CAIRO_FILTER_GOOD);
        cairo.paint_with_alpha(cr, alpha);
        cairo.restore(cr);
        cairo.surface_destroy(s);
    }

    // The images and fills of the control's last drawing, in order; their
    // rectangles count from the bottom left of the window's port.  False
    // when the drawing had none.
    bool drawn(ControlRef c) {
        // Answering false lets control() fall back to the control's content.
        if (c->lastDrawn.empty()) return false;
        const double port = c->window->content.bottom - c->window->content.top;
        for (const UIDrawOp& op : c->lastDrawn) {
            const double x = op.rect.origin.x, w = op.rect.size.width, h = op.rect.size.height;
            // Turns a bottom-left origin into a top-left one: in a port 200 high, a rectangle at y
            // 10 with height 30 has its top at 200 - 10 - 30 = 160.
            const double y = port - op.rect.origin.y - h;
            if (op.kind == UIDrawOp::Image) {
                image(op.image.get(), x, y, w, h, op.alpha);
            } else {
                cairo.set_source_rgba(cr, op.red, op.green, op.blue, op.alpha);
                cairo.rectangle(cr, x, y, w, h);
                cairo.fill(cr);
            }
        }
        return true;
    }

    // An icon's or image's content scaled into the control; false when it
    // has no picture.
    bool content(ControlRef c) {
        CGImageRef img = nullptr;
        // The single release below serves both branches, so the image branch takes a count of its
        // own first. Without it the release would use up the control's count.
        if (c->content.contentType == kControlContentIconRef) img = CreateImageFromIcon(c->content.iconRef);
        else if (c->content.contentType == kControlContentCGImageRef) img = CGImageRetain(c->content.imageRef);
        if (!img) return false;
        const Rect& r = c->bounds;
        image(img, r.left, r.top, r.right - r.left, r.bottom - r.top, IsControlEnabled(c) ? 1.0 : 0.4);
        CGImageRelease(img);
        return true;
    }

    // Text cut to whole characters so that, with "...", it fits the room of
    // the fixed text metric.
    static std::string Fit(const std::string& s, int room, SInt16 font) {
        std::u16string u = CFStringGetUTF16(CFSTR(s));
        // Text that fits is returned whole, without dots.
        if (UITextWidth(u, font) <= room) return s;
        const std::u16string dots = u"...";
        std::u16string kept;
        // Each step measures the text with the dots already added. "Settings" in the system font
        // is 56 wide; in a room of 50 four characters and the dots take 49 and a fifth would make
        // 56, so the result is "Sett...".
        for (const std::u16string& ch : UITextComposedCharacters(u)) {
            if (UITextWidth(kept + ch + dots, font) > room) break;
            kept += ch;
        }
        // When not even one character fits beside the dots, the result is empty and text() draws
        // nothing. A negative room, as from a very narrow column, ends here too.
        return U8(kept.empty() ? std::u16string() : kept + dots);
    }

    // A disclosure triangle in a square of side size at (x, y): pointing
    // right when closed, down when open.
    void triangle(double x, double y, double size, bool open, bool on) {
        // For size 12, m is 6 and h is 3.6, so a closed triangle has its upright side at x + 3.84
        // and its tip at x + 9.24.
        const double m = size / 2, h = size * 0.3;
        cairo.new_path(cr);
        if (open) {
            cairo.move_to(cr, x + m - h, y + m - h * 0.6);
            cairo.line_to(cr, x + m + h, y + m - h * 0.6);
            cairo.line_to(cr, x + m, y + m + h * 0.9);
        } else {
            cairo.move_to(cr, x + m - h * 0.6, y + m - h);
            cairo.line_to(cr, x + m - h * 0.6, y + m + h);
            cairo.line_to(cr, x + m + h * 0.9, y + m);
        }
        cairo.close_path(cr);
        colour(on, 0.35);
        cairo.fill(cr);
    }

    // The rows in view: the title row, the selection, disclosure
    // triangles, icons, check boxes and cell texts, each cell clipped to its
    // column.
    void browser(ControlRef c, bool on, SInt16 font) {
        const UIBrowserPicture view = BrowserPicture(c);
        const Rect& r = c->bounds;
        // The inset of 1 keeps the list from painting over the outline that control() has drawn
        // around it.
        const double left = r.left + 1, top = r.top + 1, right = r.right - 1, bottom = r.bottom - 1;
        if (right <= left || bottom <= top) return;
        const int rh = view.rowHeight;
        // Half the row plus half the font size, raised by 1.5: a row of 18 in the system font has
        // its baseline at 9 + 6 - 1.5 = 13.5.
        const double baseline = rh / 2.0 + (UITextLineHeight(font) - 4) / 2.0 - 1.5;
        // Cairo clips intersect, so the cell clips set further down can only narrow this one.
        // Columns or rows that run past the control are cut here.
        cairo.save(cr);
        cairo.rectangle(cr, left, top, right - left, bottom - top);
        cairo.clip(cr);
        double y = top;
        if (view.titles) {
            cairo.set_source_rgb(cr, 0.88, 0.88, 0.88);
            cairo.rectangle(cr, left, y, right - left, rh);
            cairo.fill(cr);
            double x = left;
            for (const UIBrowserPictureColumn& col : view.columns) {
                text(x + 4, y + baseline, Fit(col.title, col.width - 8, font), on, font);
                x += col.width;
                // text() leaves its own colour in the context, so the divider's grey has to be set
                // again for each column.
                colour(on, 0.6);
                cairo.move_to(cr, x - 0.5, y + 2);
                cairo.line_to(cr, x - 0.5, y + rh - 2);
                cairo.stroke(cr);
            }
            colour(on, 0.5);
            cairo.move_to(cr, left, y + rh - 0.5);
            cairo.line_to(cr, right, y + rh - 0.5);
            cairo.stroke(cr);
            y += rh;
        }
        for (const UIBrowserPictureRow& row : view.rows) {
            if (row.selected) {
                if (on) cairo.set_source_rgb(cr, 0.64, 0.78, 0.96);
                else cairo.set_source_rgb(cr, 0.85, 0.85, 0.85);
                cairo.rectangle(cr, left, y, right - left, rh);
                cairo.fill(cr);
            }
            // An inactive row dims its icon, check box and text; its disclosure triangle follows
            // only the control's state.
            const bool live = on && row.active;
            double x = left;
            // The shorter of the two lists decides, so a row with fewer cells than columns leaves
            // the rest blank.
            for (size_t i = 0; i < view.columns.size() && i < row.cells.size(); ++i) {
                const UIBrowserPictureColumn& col = view.columns[i];
                const UIBrowserPictureCell& cell = row.cells[i];
                double at = x + 4;
                cairo.save(cr);
                cairo.rectangle(cr, x, y, col.width, rh);
                cairo.clip(cr);
                if (col.disclosure) {
                    // Each level indents by 12. The 14 for the triangle is added even for a row
                    // without one, so that items and containers of the same depth line up: at
                    // depth 2 both start at x + 4 + 24 + 14 = x + 42.
                    at += row.depth * 12;
                    if (row.container) triangle(at, y + (rh - 12) / 2.0, 12, row.open, on);
                    at += 14;
                }
                if (cell.icon) {
                    const double side = rh - 2;
                    image(cell.icon.get(), at, y + 1, side, side, live ? 1.0 : 0.4);
                    at += side + 4;
                }
                if (cell.hasCheck) {
                    // Rect's order is top, left, bottom, right. The 12-point box is centred in the
                    // row: with a row height of 18 it runs from y + 3 to y + 15.
                    Rect b{SInt16(y + (rh - 12) / 2), SInt16(at), SInt16(y + (rh - 12) / 2 + 12), SInt16(at + 12)};
                    box(b, live, 1.0);
                    if (cell.checked) {
                        colour(live);
                        cairo.rectangle(cr, b.left + 3, b.top + 3, 6, 6);
                        cairo.fill(cr);
                    }
                    at += 16;
                }
                // The room is what indent, icon and check box have left of the column, less a
                // margin of 4. In a column 100 wide at depth 1, without icon or check box, text
                // starts at x + 30 and has 66.
                text(at, y + baseline, Fit(cell.text, int(x + col.width - at - 4), font), live, font);
                cairo.restore(cr);
                x += col.width;
            }
            y += rh;
        }
        cairo.restore(cr);
    }

    // A tab control: its frame, and the row of tabs centred on the frame's
    // top edge (the titles, "|" between two), the chosen one darker.
    void tabs(ControlRef c, const std::string& titles, bool on, SInt16 font) {
        const Rect& r = c->bounds;
        constexpr SInt16 kTabHeight = 20;
        Rect frame = r;
        // The frame starts half a tab height down so that the tabs straddle its top edge, but not
        // below the control's bottom when the control is very short. It is drawn first, so the
        // filled tabs cover its line.
        frame.top = SInt16(std::min<int>(r.top + kTabHeight / 2, r.bottom));
        box(frame, on);
        std::vector<std::string> names;
        // Empty pieces count as tabs: "A||B" gives three names and an empty title gives one. If
        // the control's maximum is larger, the missing names become numbers: "One|Two" with
        // maximum 3 gains "3".
        for (size_t start = 0;;) {
            const size_t bar = titles.find('|', start);
            names.push_back(titles.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        while (names.size() < size_t(std::max<SInt32>(c->maximum, 0))) names.push_back(std::to_string(names.size() + 1));
        std::vector<double> widths;
        double total = 0;
        for (const std::string& name : names) {
            widths.push_back(UITextWidth(CFStringGetUTF16(CFSTR(name)), font) + 20);
            total += widths.back();
        }
        // Tabs wider than the control together start at its left edge and run over on the right.
        double x = r.left + std::max(0.0, ((r.right - r.left) - total) / 2);
        for (size_t i = 0; i < names.size(); ++i) {
            const Rect tab{r.top, SInt16(x), SInt16(r.top + kTabHeight), SInt16(x + widths[i])};
            // The control's value counts from 1; a value outside the tabs leaves none darkened.
            box(tab, on, SInt32(i) + 1 == c->value ? 0.75 : 0.95, 3);
            text(x + 10, r.top + kTabHeight / 2.0 + 4, names[i], on, font);
            x += widths[i];
        }
    }

    // A slider: its track with a tick for each value (when they are few)
    // and the thumb at the current value.
    void slider(ControlRef c, bool on) {
        const Rect& r = c->bounds;
        // The inset of 6 leaves room for the thumb, which reaches 5 to either side of its value,
        // at both ends of the track.
        const double mid = (r.top + r.bottom) / 2.0, left = r.left + 6, right = r.right - 6;
        if (right <= left) return;
        colour(on, 0.55);
        cairo.rectangle(cr, left, mid - 1.5, right - left, 3);
        cairo.fill(cr);
        // Subtracting as doubles avoids overflow when minimum and maximum lie far apart in 32
        // bits.
        const double span = double(c->maximum) - double(c->minimum);
        // With an empty range each value maps to the left end, which also avoids dividing by zero.
        // For 0 to 10 on a track from 6 to 106, the value 5 lands at 56.
        auto at = [&](double v) { return span > 0 ? left + (right - left) * (v - c->minimum) / span : left; };
        if (span > 0 && span <= 50) {
            for (SInt32 v = c->minimum; v <= c->maximum; ++v) {
                cairo.move_to(cr, at(v) + 0.5, mid + 4);
                cairo.line_to(cr, at(v) + 0.5, std::min<double>(mid + 7, r.bottom));
                cairo.stroke(cr);
            }
        }
        const double x = at(GetControl32BitValue(c));
        Rect thumb{SInt16(r.top + 1), SInt16(x - 5), SInt16(std::max<double>(r.top + 2, mid + 3)), SInt16(x + 5)};
        box(thumb, on, 0.97, 2);
    }

    // Draws a control, then recursively what it holds, so embedded controls lie on top. Their
    // bounds are window-local whatever embeds them, so no offset is added. A hidden control
    // returns early and hides its whole subtree.
    void control(ControlRef c) {
        if (!c->visible) return;
        bool on = IsControlEnabled(c);
        const Rect& r = c->bounds;
        // The baseline for text centred vertically: bounds from 10 to 30 give 24.
        double midY = (r.top + r.bottom) / 2.0 + 4;
        std::string title = c->title ? c->title->text : std::string();
        // The font field counts only when its flag is set; 0 selects the system font's metric.
        SInt16 font = (c->font.flags & kControlUseFontMask) ? c->font.font : 0;
        switch (c->kind) {
        case kControlKindPushButton:
        case kControlKindBevelButton:
        case kControlKindRoundButton: {
            bool def = c->window->defaultButton == c;
            // The default button is told apart only by its darker fill. Half the height as radius
            // gives a round button fully rounded ends.
            box(r, on, def ? 0.75 : 0.95, c->kind == kControlKindRoundButton ? (r.bottom - r.top) / 2.0 : 4);
            double w = UITextWidth(CFStringGetUTF16(c->title), font);
            text(r.left + ((r.right - r.left) - w) / 2, midY, title, on, font);
            break;
        }
        case kControlKindCheckBox:
        case kControlKindRadioButton: {
            // The 12-point box stands on the text's baseline; for a radio button the radius of 6
            // rounds it into a circle.
            Rect b{SInt16(midY - 12), r.left, SInt16(midY), SInt16(r.left + 12)};
            box(b, on, 1.0, c->kind == kControlKindRadioButton ? 6 : 0);
            // Whatever the value, if it is not zero the same mark is drawn.
            if (GetControl32BitValue(c)) {
                colour(on);
                cairo.rectangle(cr, b.left + 3, b.top + 3, 6, 6);
                cairo.fill(cr);
            }
            text(r.left + 17, midY, title, on, font);
            break;
        }
        case kControlKindPopupButton: {
            box(r, on, 0.95, 4);
            std::string chosen;
            // The value is a 1-based item number. Without a menu, or with a value of 0 or past the
            // last item, the button stays blank.
            if (c->menu && c->value >= 1 && size_t(c->value) <= c->menu->items.size())
                chosen = CFStringUTF8(c->menu->items[size_t(c->value - 1)].text);
            text(r.left + 8, midY, chosen, on, font);
            text(r.right - 14, midY, "v", on, font);
            break;
        }
        case kControlKindEditUnicodeText: {
            box(r, on, 1.0);
            // One star for each composed character: a letter with a combining accent shows one
            // star, not two.
            std::string shown = c->password ? std::string(UITextComposedCharacters(c->text).size(), '*') : U8(c->text);
            text(r.left + 4, midY, shown, on, font);
            break;
        }
        case kControlKindStaticText: {
            // Wrapped as the toolkit measures it; lines below the control's
            // bottom are not drawn (the first one always is).
            const int lineHeight = UITextLineHeight(font);
            double y = r.top + lineHeight - 3;
            // The lower limit of 1 keeps the wrapping width positive for a control with no width.
            for (const std::u16string& line : UITextWrap(c->text, font, std::max(1, r.right - r.left))) {
                // With top 0, bottom 30 and line height 16 the baselines are 13, 29 and 45, so two
                // lines are drawn.
                if (y > r.top + lineHeight && y > r.bottom) break;
                text(r.left, y, U8(line), on, font);
                y += lineHeight;
            }
            break;
        }
        case kControlKindGroupBox:
        case kControlKindPopupGroupBox:
            box(r, on);
            text(r.left + 8, r.top + 12, title, on, font);
            break;
        case kControlKindPictureControl:
        case kControlKindIcon:
        case kControlKindPicture:
            // What the handlers drew last takes precedence over the content. When both are
            // lacking, a crossed box stands in, but only for a control with a content type or of
            // the picture kind; an icon without content shows nothing.
            if (drawn(c)) break;
            if (content(c)) break;
            if (c->content.contentType || c->kind == kControlKindPicture) {
                box(r, on, 0.85);
                colour(on, 0.4);
                cairo.move_to(cr, r.left, r.top);
                cairo.line_to(cr, r.right, r.bottom);
                cairo.stroke(cr);
            }
            break;
        case kControlKindPlacard: {
            // The arrow between two names.
            double y = (r.top + r.bottom) / 2.0, x0 = r.left + 2, x1 = r.right - 2;
            colour(on, 0.3);
            cairo.set_line_width(cr, 1.5);
            cairo.move_to(cr, x0, y);
            cairo.line_to(cr, x1, y);
            cairo.move_to(cr, x1 - 4, y - 3.5);
            cairo.line_to(cr, x1, y);
            cairo.line_to(cr, x1 - 4, y + 3.5);
            cairo.stroke(cr);
            // The line width outlasts this control, so it goes back to 1 for the strokes that
            // follow.
            cairo.set_line_width(cr, 1);
            break;
        }
        case kControlKindSeparator:
            colour(on, 0.5);
            cairo.move_to(cr, r.left, (r.top + r.bottom) / 2.0 + 0.5);
            cairo.line_to(cr, r.right, (r.top + r.bottom) / 2.0 + 0.5);
            cairo.stroke(cr);
            break;
        case kControlKindLittleArrows:
            box(r, on, 0.95, 3);
            text(r.left + 2, r.top + 10, "^", on, -2);
            text(r.left + 2, r.bottom - 2, "v", on, -2);
            break;
        case kControlKindDataBrowser:
            box(r, on, 1.0);
            browser(c, on, font);
            break;
        case kControlKindSlider: slider(c, on); break;
        case kControlKindTabs: tabs(c, title, on, font); break;
        // Kinds without a case, such as user panes and radio groups, draw nothing themselves, but
        // their children are still drawn below.
        default: break;
        }
        for (ControlRef k : c->children) control(k);
    }
};
}  // namespace

// Renders the window into a memory surface and writes it as a PNG file. The window need not be
// shown, as its own visibility is not checked. An absent cairo and a failed write both answer -36.
OSStatus UISaveWindowPicture(WindowRef w, const std::string& path) {
    if (!LiveWindow(w)) return errInvalidWindowRef;
    const CairoFunctions* c = UICairo();
    if (!c) return OSStatus(-36);
    // The font caches that text drawing sets up are released at exit.
    static const bool once = [] {
        // The static initialiser runs once, so many pictures still register a single exit handler.
        // Cairo drops its caches first because they hold fontconfig objects that FcFini then
        // frees.
        std::atexit([] {
            UICairo()->debug_reset_static_data();
            static PFLazyLibrary fontconfig(PDE_FONTCONFIG_SONAME);
            if (auto fini = fontconfig.function<decltype(&::FcFini)>("FcFini")) fini();
        });
        return true;
    }();
    (void)once;
    // Bounds come from nib files: a damaged one may name a window no picture
    // could hold.
    const int width = std::clamp(w->content.right - w->content.left, 1, kUIPictureMaxSide);
    const int height = std::clamp(w->content.bottom - w->content.top, 1, kUIPictureMaxSide);
    cairo_surface_t* surface = c->image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = c->create(surface);
    c->set_source_rgb(cr, 0.93, 0.93, 0.93);
    c->paint(cr);
    Painter p{*c, cr};
    // The root control itself is skipped; drawing starts with its children.
    for (ControlRef k : w->root->children) p.control(k);
    c->destroy(cr);
    // This one status check is enough: when a surface cannot be made, cairo hands back an inert
    // one in an error state, and writing it reports that error.
    cairo_status_t st = c->surface_write_to_png(surface, path.c_str());
    c->surface_destroy(surface);
    return st == CAIRO_STATUS_SUCCESS ? kUINoErr : OSStatus(-36);
}
