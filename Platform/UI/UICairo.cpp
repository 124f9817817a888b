/*
 * The first call fills a static table by name from the lazily opened library; a single function
 * not found makes the result null, and that result is kept for the whole process.
 */
#include "UI/UICairo.h"

#include "System/PFLazyLibrary.h"

#ifndef PDE_CAIRO_SONAME
#define PDE_CAIRO_SONAME "libcairo.so.2"
#endif

const CairoFunctions* UICairo() {
    static const CairoFunctions* loaded = []() -> const CairoFunctions* {
        static PFLazyLibrary library(PDE_CAIRO_SONAME);
        static CairoFunctions f;
        bool all = true;
#define PDE_CAIRO_LOAD(name)                                          \
    f.name = library.function<decltype(f.name)>("cairo_" #name); \
    all = all && f.name;
        PDE_CAIRO_FUNCTIONS(PDE_CAIRO_LOAD)
#undef PDE_CAIRO_LOAD
        return all ? &f : nullptr;
    }();
    return loaded;
}
