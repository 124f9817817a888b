// A system library the platform loads at its first use instead of at the
// start of every process: the HTTP layer's libcurl and the window pictures'
// cairo bring in dozens of libraries that opening the print dialog never
// needs.
//
//   PFLazyLibrary curl("libcurl.so.4");
//   auto init = curl.function<decltype(&curl_easy_init)>("curl_easy_init");
//
// The library is loaded once, the first time a symbol is asked for, and
// stays loaded for the life of the process.
#pragma once

#include <mutex>
#include <string>

class PFLazyLibrary {
public:
    explicit PFLazyLibrary(const char* soname) : soname_(soname) {}
    PFLazyLibrary(const PFLazyLibrary&) = delete;
    PFLazyLibrary& operator=(const PFLazyLibrary&) = delete;

    // The address of `name` in the library; none when the library cannot be
    // loaded or has no such symbol (error() then says why).  Safe to call
    // from several threads.
    void* symbol(const char* name);

    template <typename F>
    F function(const char* name) {
        return reinterpret_cast<F>(symbol(name));
    }

    // Why the last symbol() answered none; empty while everything loaded.
    std::string error();

private:
    const char* soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::mutex lock_;
    std::string error_;
};
