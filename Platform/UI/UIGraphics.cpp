// The recording drawing context.
#include "UI/UIInternal.h"

#include <algorithm>
#include <cstdio>

using namespace uiimpl;

namespace {
// Nothing is painted here: calls are noted in a context, as text lines in ops and, for fills and
// images, also as entries in drawn. Save, restore, alpha and colour calls change the state that
// later fills and images copy into their entries, so the order of calls decides the result. The
// drawing calls ignore a null context, and the copy functions return lists of their own that later
// drawing does not change.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string RectText(CGRect r) {
    return Num(r.origin.x) + "," + Num(r.origin.y) + "," + Num(r.size.width) + "," + Num(r.size.height);
}
}  // namespace

CGContextRef UICreateRecordingContext() { return new OpaqueCGContext; }
void UIReleaseRecordingContext(CGContextRef context) { delete context; }
std::vector<std::string> UICopyContextOps(CGContextRef context) {
    return context ? context->ops : std::vector<std::string>{};
}
std::vector<std::string> UICopyControlDrawing(ControlRef control) {
    return LiveControl(control) ? control->lastDrawing : std::vector<std::string>{};
}

void CGContextSaveGState(CGContextRef c) {
    if (!c) return;
    ++c->depth;
    // The colour and the alpha go on the stack together, in step with depth, so a restore brings
    // back both.
    c->saved.push_back({{c->fill[0], c->fill[1], c->fill[2], c->fill[3]}, c->alpha});
    c->ops.push_back("save");
}
void CGContextRestoreGState(CGContextRef c) {
    // A restore without a matching save changes nothing and leaves no line in ops.
    if (!c || c->depth == 0) return;
    --c->depth;
    if (!c->saved.empty()) {
        for (int i = 0; i < 4; ++i) c->fill[i] = c->saved.back().first[size_t(i)];
        c->alpha = c->saved.back().second;
        c->saved.pop_back();
    }
    c->ops.push_back("restore");
}
void CGContextSetAlpha(CGContextRef c, double alpha) {
    if (!c) return;
    // An alpha of 1.5 is kept and logged as 1.
    c->alpha = std::clamp(alpha, 0.0, 1.0);
    c->ops.push_back("alpha " + Num(c->alpha));
}
void CGContextSetRGBFillColor(CGContextRef c, double r, double g, double b, double a) {
    if (!c) return;
    c->fill[0] = r, c->fill[1] = g, c->fill[2] = b, c->fill[3] = a;
    c->ops.push_back("fill-colour " + Num(r) + "," + Num(g) + "," + Num(b) + "," + Num(a));
}
void CGContextFillRect(CGContextRef c, CGRect rect) {
    if (!c) return;
    UIDrawOp op;
    op.kind = UIDrawOp::Fill;
    op.rect = rect;
    op.red = c->fill[0], op.green = c->fill[1], op.blue = c->fill[2];
    // The colour's alpha and the context's multiply: 0.5 and 0.5 give 0.25.
    op.alpha = c->fill[3] * c->alpha;
    c->drawn.push_back(op);
    c->ops.push_back("fill-rect " + RectText(rect));
}
// "image X,Y,W,H WxH alpha=A [transparent] [file="PATH"]": the rectangle,
// the image's size, the drawing's alpha, whether the image has pixels that
// are not fully opaque, and the file it was read from.
void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image) {
    if (!c) return;
    if (!image) {
        // A missing image leaves a line of text but no entry in drawn.
        c->ops.push_back("image " + RectText(rect) + " (none)");
        return;
    }
    std::string text = "image " + RectText(rect) + " " + std::to_string(CGImageGetWidth(image)) + "x" +
                       std::to_string(CGImageGetHeight(image)) + " alpha=" + Num(c->alpha);
    if (ImageHasTransparency(image)) text += " transparent";
    const std::string file = ImageFile(image);
    if (!file.empty()) text += " file=\"" + file + "\"";
    c->ops.push_back(text);
    UIDrawOp op;
    op.rect = rect;
    // The entry holds its own count, so the caller may release the image right after drawing.
    op.image = HoldImage(image);
    op.alpha = c->alpha;
    c->drawn.push_back(op);
}
