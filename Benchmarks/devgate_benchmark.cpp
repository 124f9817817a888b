// The DevGate configuration check's reading of a device description of
// about 1 MiB (the most it takes: thousands of SupportVersion entries, the
// last one current), beside pugixml parsing the same bytes.  The check parses
// the document once and walks it once, so the ratio stays near 1 whatever
// the document's length.
//
//   devgate_benchmark [--benchmark_min_time=0.2] [other Google Benchmark flags]
#include "DevGate.h"
#include "TimesReporter.h"

#include <pugixml.hpp>

#include <string>

namespace {

const std::string& Description() {
    static const std::string text = [] {
        const std::string entry =
            "<SupportVersion><DevGateVersion><Major>1</Major><Minor>0</Minor></DevGateVersion></SupportVersion>";
        const size_t count = (kDVGTDescriptionMaxBytes - 512) / entry.size();
        std::string body;
        for (size_t i = 1; i < count; ++i) body += entry;
        body += "<SupportVersion><DevGateVersion><Major>3</Major><Minor>1</Minor></DevGateVersion></SupportVersion>";
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DeviceDescription><SupportVersionList><ArraySize>" +
               std::to_string(count) + "</ArraySize>" + body +
               "</SupportVersionList><DevGateConfiguration><Ssl>true</Ssl><PortNo>443</PortNo>"
               "</DevGateConfiguration></DeviceDescription>\n";
    }();
    return text;
}

void BM_CheckDeviceDescription(benchmark::State& state) {
    const std::string& text = Description();
    for (auto _ : state) {
        DVGTConfiguration configuration{80, false};
        if (DVGTCheckDeviceDescription(text.data(), text.size(), 3.1, &configuration) != kDVGTNoErr ||
            configuration.port != 443) {
            state.SkipWithError("the check did not pass");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& text = Description();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size(), pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol)) {
            state.SkipWithError("pugixml refused the document");
            return;
        }
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_CheckDeviceDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& r) {
        std::printf("\nReading a 1 MiB device description as a ratio of parsing it:\n");
        r.PrintRatio("BM_CheckDeviceDescription", "BM_PugixmlParse", 26);
    });
}
