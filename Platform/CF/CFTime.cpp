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

static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

static void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

static constexpr int64_t kUnixTo2001 = 978307200;

std::string FormatISO8601(CFAbsoluteTime t) {
    double f = std::floor(t);
    if (!std::isfinite(f)) f = 0;
    f = std::clamp(f, -1e15, 1e15);
    const int64_t unix = int64_t(f) + kUnixTo2001;
    int64_t days = unix / 86400;
    int64_t rem = unix % 86400;
    if (rem < 0) rem += 86400, --days;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    snprintf(buf, sizeof buf, "%s%04lld-%02u-%02uT%02d:%02d:%02dZ", y < 0 ? "-" : "", (long long)(y < 0 ? -y : y), m,
             d, int(rem / 3600), int(rem / 60 % 60), int(rem % 60));
    return buf;
}

std::optional<CFAbsoluteTime> ParseISO8601(std::string_view s) {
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
    // The year: four digits, or more (and a sign) for years far away.
    const bool negativeYear = lit('-');
    if (!negativeYear) lit('+');
    {
        const size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - from < 12) Y = Y * 10 + (s[i++] - '0');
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
                frac += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start) return std::nullopt;
        }
    }
    lit('Z');
    if (i != s.size()) return std::nullopt;
    static const unsigned mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (M < 1 || M > 12 || D < 1) return std::nullopt;
    unsigned maxDay = mdays[M - 1];
    if (M == 2 && ((Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0)) maxDay = 29;
    if (D > maxDay || h > 23 || mi > 59 || sec > 60) return std::nullopt;
    const int64_t days = DaysFromCivil(Y, unsigned(M), unsigned(D));
    const int64_t unix = days * 86400 + h * 3600 + mi * 60 + sec;
    return double(unix - kUnixTo2001) + frac;
}

}  // namespace cfdetail

using namespace cfdetail;

static std::mutex& ClockMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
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
    return unix - double(kUnixTo2001);
}

void CFSetVirtualClock(std::optional<CFAbsoluteTime> t) {
    std::lock_guard<std::mutex> lock(ClockMutex());
    VirtualClock() = t;
}

uint64_t CFAbsoluteTimeToSeconds1904(CFAbsoluteTime t) {
    // 1904-01-01 to 2001-01-01: 97 years with 24 leap days.
    constexpr double kOffset = 3061152000.0;
    const double s = std::floor(t + kOffset);
    if (std::isnan(s) || s <= 0) return 0;
    if (s >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return uint64_t(s);
}
