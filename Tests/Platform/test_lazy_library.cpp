// Libraries the platform loads at their first use: a process that links
// libplatform starts without libcurl and cairo, a request loads libcurl, and
// a library or symbol that is missing answers none with a reason instead of
// ending the process.
#include "Net/PFHttp.h"
#include "System/PFLazyLibrary.h"

#include <gtest/gtest.h>
#include <link.h>

#include <string>

namespace {

bool Loaded(const std::string& part) {
    struct Search {
        std::string part;
        bool found = false;
    } search{part};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::string(info->dlpi_name).find(s->part) != std::string::npos) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

TEST(LazyLibrary, TheStartLoadsNeitherHttpNorPictureLibrariesAndARequestLoadsLibcurl) {
    EXPECT_FALSE(Loaded("libcurl"));
    EXPECT_FALSE(Loaded("libcairo"));
    EXPECT_FALSE(Loaded("libfontconfig"));

    // Nothing listens on port 1 here: the request is made and refused.
    PFHttpRequest request;
    request.host = "127.0.0.1";
    request.port = 1;
    request.waitMilliseconds = 2000;
    EXPECT_EQ(PFHttpPerform(request).status, PFHttpStatus::CannotConnect);
    EXPECT_TRUE(Loaded("libcurl"));
}

TEST(LazyLibrary, AMissingLibraryOrSymbolAnswersNoneWithTheReason) {
    PFLazyLibrary missing("libpde-no-such-library.so.9");
    EXPECT_EQ(missing.symbol("anything"), nullptr);
    EXPECT_NE(missing.error().find("libpde-no-such-library.so.9"), std::string::npos) << missing.error();
    EXPECT_EQ(missing.symbol("anything"), nullptr);  // asked again: still none, no second attempt needed

    PFLazyLibrary math("libm.so.6");
    EXPECT_EQ(math.symbol("pde_no_such_function"), nullptr);
    EXPECT_NE(math.error().find("pde_no_such_function"), std::string::npos) << math.error();
    auto cosine = math.function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

}  // namespace
