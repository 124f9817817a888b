#include "System/PFLazyLibrary.h"

#include <dlfcn.h>

void* PFLazyLibrary::symbol(const char* name) {
    std::call_once(once_, [this] {
        // Local binding: the library's symbols do not take part in the
        // lookups of code loaded later (the bundles).
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            std::lock_guard<std::mutex> guard(lock_);
            error_ = std::string("cannot load ") + soname_ + ": " + (why ? why : "unknown error");
        }
    });
    if (!handle_) return nullptr;
    void* address = ::dlsym(handle_, name);
    if (!address) {
        std::lock_guard<std::mutex> guard(lock_);
        error_ = std::string(soname_) + " has no " + name;
    }
    return address;
}

std::string PFLazyLibrary::error() {
    std::lock_guard<std::mutex> guard(lock_);
    return error_;
}
