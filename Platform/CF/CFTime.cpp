// Absolute time: the clock (and a virtual clock for tests), ISO 8601 texts
// and the 1904-based seconds.
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

namespace cfdetail {

namespace {

using std::chrono::sys_days;
using std::chrono::sys_seconds;

// The dates a text may name: the years std::chrono::year holds (-32767 to
// 32767), to the second.
constexpr sys_seconds kEarliest = sys_days{std::chrono::year::min() / std::chrono::January / 1};
// The last second of the final day, so both limits are themselves valid dates.
constexpr sys_seconds kLatest =
    sys_days{std::chrono::year::max() / std::chrono::December / 31} + std::chrono::seconds(86399);
// Absolute time 0: midnight UTC at the start of 2001. The conversions in both directions subtract
// or add this point.
constexpr sys_seconds kReference = sys_days{std::chrono::year(2001) / std::chrono::January / 1};

}  // namespace

// Writes whole seconds in UTC; a fraction is dropped by rounding down, so -0.5 gives
// 2000-12-31T23:59:59Z.
std::string FormatISO8601(CFAbsoluteTime t) {
    using namespace std::chrono;
    double f = std::floor(t);
    // NaN and the infinities become 0, the reference date. This has to come before the clamp,
    // which cannot order NaN, and before the cast to an integer.
    if (!std::isfinite(f)) f = 0;
    // Beyond the dates a text can name: the nearest one, which reads back.
    f = std::clamp(f, double((kEarliest - kReference).count()), double((kLatest - kReference).count()));
    const sys_seconds at = kReference + seconds(int64_t(f));
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{at - day};
    const int y = int(ymd.year());
    char buf[64];
    // The sign is written apart from the digits so that the zero padding applies to the year
    // alone: year -5 becomes "-0005".
    snprintf(buf, sizeof buf, "%s%04d-%02u-%02uT%02d:%02d:%02dZ", y < 0 ? "-" : "", y < 0 ? -y : y,
             unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
             int(time.seconds().count()));
    return buf;
}

// Reads a date, an optional time with optional fraction, and an optional final Z. The index i
// moves through the text as the lambdas succeed; a failed match leaves it where it was. A date
// alone means midnight.
std::optional<CFAbsoluteTime> ParseISO8601(std::string_view s) {
    using namespace std::chrono;
    while (!s.empty() && isspace((unsigned char)s.front())) s.remove_prefix(1);
    while (!s.empty() && isspace((unsigned char)s.back())) s.remove_suffix(1);
    size_t i = 0;
    auto num = [&](size_t digits, int64_t& out) {
        if (i + digits > s.size()) return false;
        out = 0;
        for (size_t k = 0; k < digits; ++k) {
            char c = s[i + k];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        i += digits;
        return true;
    };
    auto lit = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int64_t Y = 0, M, D, h = 0, mi = 0, sec = 0;
    // The year: four digits, or more (and a sign) for years far away; one
    // past the years a date can hold is refused.
    const bool negativeYear = lit('-');
    if (!negativeYear) lit('+');
    {
        const size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            Y = Y * 10 + (s[i++] - '0');
            // Checked after each digit, so a long run of digits is refused before Y can overflow.
            if (Y > int(year::max())) return std::nullopt;
        }
        if (i - from < 4) return std::nullopt;
        if (negativeYear) Y = -Y;
    }
    if (!lit('-') || !num(2, M) || !lit('-') || !num(2, D)) return std::nullopt;
    double frac = 0;
    if (lit('T')) {
        if (!num(2, h) || !lit(':') || !num(2, mi) || !lit(':') || !num(2, sec)) return std::nullopt;
        if (lit('.')) {
            double scale = 0.1;
            size_t start = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                // Each digit adds its tenth, hundredth and so on: ".25" gives 2 * 0.1 + 5 * 0.01.
                frac += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start) return std::nullopt;
        }
    }
    lit('Z');
    // Leftover characters, such as a numeric zone offset, make the whole text invalid.
    if (i != s.size()) return std::nullopt;
    const year_month_day ymd{year(int(Y)), month(unsigned(M)), day(unsigned(D))};
    // ok() refuses days such as February 30. Second 60 is let through, and the sum below carries
    // it into the next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 60) return std::nullopt;
    const sys_seconds at = sys_days{ymd} + hours(h) + minutes(mi) + seconds(sec);
    return double((at - kReference).count()) + frac;
}

}  // namespace cfdetail

using namespace cfdetail;

// The mutex and the optional below are created on first use and not destroyed, so the clock still
// works while other static objects are being torn down.
static std::mutex& ClockMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
// To be touched only with ClockMutex held, as both users below do.
static std::optional<CFAbsoluteTime>& VirtualClock() {
    static std::optional<CFAbsoluteTime>* t = new std::optional<CFAbsoluteTime>;
    return *t;
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent() {
    {
        std::lock_guard<std::mutex> lock(ClockMutex());
        if (VirtualClock()) return *VirtualClock();
    }
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    // The system clock counts from 1970; taking off the 978307200 seconds up to 2001 gives
    // absolute time.
    return unix - double(kReference.time_since_epoch().count());
}

// A value freezes the clock at that time until the next call; none returns to the system clock.
void CFSetVirtualClock(std::optional<CFAbsoluteTime> t) {
    std::lock_guard<std::mutex> lock(ClockMutex());
    VirtualClock() = t;
}

uint64_t CFAbsoluteTimeToSeconds1904(CFAbsoluteTime t) {
    // 1904-01-01 to 2001-01-01: 97 years with 24 leap days.
    constexpr double kOffset = 3061152000.0;
    // Absolute time 0 gives 3061152000, which is 35430 days of 86400 seconds.
    const double s = std::floor(t + kOffset);
    if (std::isnan(s) || s <= 0) return 0;
    // The double constant rounds to 2^64, so at this point and above the cast would be out of
    // range. Positive infinity ends here too, while NaN and times before 1904 have already given
    // 0.
    if (s >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return uint64_t(s);
}
