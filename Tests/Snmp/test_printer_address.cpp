// The queue's connection type, the printer's address and the time-out
// settings; no SNMP traffic.
#include "Net/PFNetService.h"
#include "PDECoreContextRecord.h"
#include "PDEPrinterAddress.h"
#include "SnmpDialog.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The steady clock is used because a change of the system time must not disturb the measured
// waits.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The service table lives outside the fixture, so it is cleared before and after each test;
// otherwise entries would carry over into tests that expect other services.
class BonjourTable : public ::testing::Test {
protected:
    void SetUp() override {
        PFNetServiceTableClear();
        // An IPv6 address first: only an IPv4 address may be taken.
        PFNetServiceTableSetAddresses("Q7R-3 Office", {"fe80::1", "192.168.7.21", "10.0.0.9"});
        // The dot belongs to the service name. A URI writes it as %2E, so the host has to be split
        // at its dots before it is unescaped.
        PFNetServiceTableSetAddresses("Lab.Floor 2", {"10.1.2.3"});
        PFNetServiceTableSetAddresses("Only6", {"::1"});
        // A service that is known but gives no answer when resolved, for the time-out test.
        PFNetServiceTableSetSilent("Asleep");
    }
    void TearDown() override { PFNetServiceTableClear(); }
};

}  // namespace

TEST(ConnectionType, ByTheLeadingCharactersOfTheDeviceURI) {
    const struct {
        const char* uri;
        SInt32 type;
    } cases[] = {
        {"mdns://Q7R-3%20Office._printer._tcp.local./", kPDEConnectionBonjour},
        {"lpd://127.0.0.1/Q7R-3", kPDEConnectionLPD},
        {"pap://*/Q7R-3/LaserWriter", kPDEConnectionPAP},
        {"usb://QUORVEL/Q7R-3?serial=1", kPDEConnectionUSB},
        {"LPD://127.0.0.1/Q7R-3", kPDEConnectionUnknown},  // compared exactly
        {"ipp://127.0.0.1/ipp/print", kPDEConnectionUnknown},
        {"lpd:/127.0.0.1", kPDEConnectionUnknown},
        {"", kPDEConnectionUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(iGetProtocolByUrl(CFSTR(c.uri)), c.type) << c.uri;
    EXPECT_EQ(iGetProtocolByUrl(nullptr), kPDEConnectionUnknown);

    SnmpDialog dialog("usb://QUORVEL/Q7R-3");
    EXPECT_EQ(GetConnectionType(dialog.session()), kPDEConnectionUSB);
    // The same session gives USB before and unknown after, so the type follows the current printer
    // and is not remembered from the first call.
    PMSessionSetNoCurrentPrinter(dialog.session());
    EXPECT_EQ(GetConnectionType(dialog.session()), kPDEConnectionUnknown);
    EXPECT_EQ(GetConnectionType(nullptr), kPDEConnectionUnknown);
}

TEST_F(BonjourTable, AddressOfTheQueuesPrinter) {
    const struct {
        const char* uri;
        const char* address;  // nullptr: none
    } cases[] = {
        {"lpd://127.0.0.1/Q7R-3", "127.0.0.1"},
        // The host alone: a port or a user part is not part of the address.
        {"lpd://192.168.7.21:515/Q7R-3", "192.168.7.21"},
        {"lpd://guest@printer.example:515/Q7R-3", "printer.example"},
        {"lpd:///Q7R-3", nullptr},
        {"mdns://Q7R-3%20Office._printer._tcp.local./", "192.168.7.21"},
        // An escaped dot stays inside the service name.
        {"mdns://Lab%2EFloor%202._printer._tcp.local./", "10.1.2.3"},
        {"mdns://Only6._printer._tcp.local./", nullptr},       // no IPv4 address at all
        {"mdns://Q7R-3%20Office._printer._tcp/", nullptr},     // three parts
        {"mdns://Unknown._printer._tcp.local./", nullptr},
        {"usb://QUORVEL/Q7R-3", nullptr},
        {"pap://*/Q7R-3/LaserWriter", nullptr},
        {"socket://127.0.0.1:9100", nullptr},
    };
    for (const auto& c : cases) {
        SnmpDialog dialog(c.uri);
        // The type is found first and handed in, because the address function does not work it out
        // from the URI itself.
        CFStringRef address = CopyIPAddressLpdOrBonjour(dialog.session(), GetConnectionType(dialog.session()));
        if (c.address)
            EXPECT_EQ(CFStringUTF8(address), c.address) << c.uri;
        else
            EXPECT_EQ(address, nullptr) << c.uri << " gave " << CFStringUTF8(address);
    }
    // The connection type is the caller's: an LPD queue asked as Bonjour has no address.
    SnmpDialog lpd("lpd://127.0.0.1/Q7R-3");
    // The URI holds a usable host, so a null result here comes from the type argument alone.
    EXPECT_EQ(CopyIPAddressLpdOrBonjour(lpd.session(), kPDEConnectionBonjour), nullptr);
    EXPECT_EQ(CopyIPAddressLpdOrBonjour(lpd.session(), kPDEConnectionUSB), nullptr);
    EXPECT_EQ(CopyIPAddressLpdOrBonjour(nullptr, kPDEConnectionLPD), nullptr);
}

TEST_F(BonjourTable, AnUnansweredResolutionWaitsTheConfiguredTime) {
    SnmpDialog dialog("mdns://Asleep._printer._tcp.local./",
                      [](const CFMutableDictionaryRef& root) { SetTimeout(root, "Bonjour", "MilliSecond", 300); });
    // The file holds milliseconds, the function returns seconds: 300 becomes 0.3.
    EXPECT_DOUBLE_EQ(GetBonjorTimeoutArgument(dialog.session()), 0.3);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CopyIPAddressLpdOrBonjour(dialog.session(), kPDEConnectionBonjour), nullptr);
    const double elapsed = SecondsSince(start);
    // The wait is 0.3 seconds; the bound is a little lower to allow for timer rounding. The upper
    // bound is loose so that a busy machine does not fail the test.
    EXPECT_GE(elapsed, 0.28);
    EXPECT_LT(elapsed, 2.0);
    // One resolution only: an unanswered one is counted and is not tried again.
    EXPECT_EQ(PFNetServiceTableResolveCount("Asleep"), 1);
}

TEST(TimeoutSettings, ReadFromTheCustomizationFileWithDefaults) {
    {
        SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", [](const CFMutableDictionaryRef& root) {
            SetTimeout(root, "SNMP", "Count", 0);
            SetTimeout(root, "SNMP", "MilliSecond", 1500);
            SetTimeout(root, "Bonjour", "MilliSecond", 500);
        });
        // Zero is a valid count and must not be taken for a missing setting, which would give 3.
        EXPECT_EQ(GetSnmpTimeoutCountArgument(dialog.session()), 0);
        // SNMP waits are returned in microseconds: 1500 milliseconds * 1000 = 1500000. The Bonjour
        // wait below is in seconds.
        EXPECT_EQ(GetSnmpTimeoutArgument(dialog.session()), 1500000);
        EXPECT_DOUBLE_EQ(GetBonjorTimeoutArgument(dialog.session()), 0.5);

        // Read anew at every call.
        dialog.customize([](const CFMutableDictionaryRef& root) { SetTimeout(root, "SNMP", "Count", 2); });
        EXPECT_EQ(GetSnmpTimeoutCountArgument(dialog.session()), 2);

        // A setting too large for the microsecond count stays at the largest wait.
        dialog.customize([](const CFMutableDictionaryRef& root) {
            SetTimeout(root, "SNMP", "MilliSecond", 2000000000);
        });
        // 2000000000 * 1000 is far above INT32_MAX (2147483647); a plain 32-bit product would wrap
        // to some unrelated wait.
        EXPECT_EQ(GetSnmpTimeoutArgument(dialog.session()), INT32_MAX);

        // A value that is not a number takes the default.
        dialog.customize([](const CFMutableDictionaryRef& root) {
            // Goes into the group by hand because SetTimeout can only store numbers, and this case
            // needs a text.
            CFMutableDictionaryRef snmp = CFAsDictionary(
                CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(root, "Timeout")), "SNMP"));
            CFDictionarySetValue(snmp, "Count", CFSTR("7"));
        });
        // 3 is the default; 7 would mean the text had been converted, 2 that the earlier value was
        // still in use.
        EXPECT_EQ(GetSnmpTimeoutCountArgument(dialog.session()), 3);
    }
    {
        SnmpDialog dialog("lpd://127.0.0.1/Q7R-3",
                          [](const CFMutableDictionaryRef& root) { RemoveGroup(root, "Timeout"); });
        // With the whole group gone each setting falls back by itself: three retries, 250
        // milliseconds and one second. A null session below gives the same values.
        EXPECT_EQ(GetSnmpTimeoutCountArgument(dialog.session()), 3);
        EXPECT_EQ(GetSnmpTimeoutArgument(dialog.session()), 250000);
        EXPECT_DOUBLE_EQ(GetBonjorTimeoutArgument(dialog.session()), 1.0);
    }
    EXPECT_EQ(GetSnmpTimeoutCountArgument(nullptr), 3);
    EXPECT_EQ(GetSnmpTimeoutArgument(nullptr), 250000);
    EXPECT_DOUBLE_EQ(GetBonjorTimeoutArgument(nullptr), 1.0);
}

TEST(AddressCache, SetReplacesTheCachedAddressByACopy) {
    SnmpDialog dialog("lpd://127.0.0.1/Q7R-3");
    PDECoreContext* context = dialog.context();
    // Opening a dialog looks nothing up: -1 stands for a type not yet determined, and the address
    // is still null.
    EXPECT_EQ(context->connectionType, -1);
    EXPECT_EQ(context->printerAddress, nullptr);
    CFMutableStringRef text = CFStringCreateMutableCopy(CFSTR("10.0.0.1"));
    PDECoreSetIPAddress(context, text);
    CFStringAppendUTF8(text, "9");
    EXPECT_EQ(CFStringUTF8(context->printerAddress), "10.0.0.1");
    // Null empties the cache; it is not ignored.
    PDECoreSetIPAddress(context, nullptr);
    EXPECT_EQ(context->printerAddress, nullptr);
    PDECoreSetIPAddress(nullptr, text);  // no context: nothing happens
}
