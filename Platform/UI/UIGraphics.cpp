// The recording drawing context.
#include "UI/UIInternal.h"

#include <cstdio>

using namespace uiimpl;

namespace {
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
    c->ops.push_back("save");
}
void CGContextRestoreGState(CGContextRef c) {
    if (!c || c->depth == 0) return;
    --c->depth;
    c->ops.push_back("restore");
}
void CGContextSetRGBFillColor(CGContextRef c, double r, double g, double b, double a) {
    if (c) c->ops.push_back("fill-colour " + Num(r) + "," + Num(g) + "," + Num(b) + "," + Num(a));
}
void CGContextFillRect(CGContextRef c, CGRect rect) {
    if (c) c->ops.push_back("fill-rect " + RectText(rect));
}
void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image) {
    if (!c) return;
    std::string size = image ? " " + std::to_string(CGImageGetWidth(image)) + "x" + std::to_string(CGImageGetHeight(image))
                             : std::string(" (none)");
    c->ops.push_back("image " + RectText(rect) + size);
}
