// A form's control table checked where it is made.  VARIANT 0: right;
// 1: the second row names record 2 of a table with two records; 2: both
// rows name record 0.
#include "PDEControlTable.h"

#if VARIANT == 1
constexpr SInt32 kSecond = 2;
#elif VARIANT == 2
constexpr SInt32 kSecond = 0;
#else
constexpr SInt32 kSecond = 1;
#endif

constexpr PDEControlRow kRows[] = {
    {.controlID = 10, .record = 0, .kind = FourCC("eutx"), .key = "First"},
    {.controlID = 11},
    {.controlID = 12, .record = kSecond, .kind = FourCC("cbox"), .key = "Second"},
};
constexpr PDEControlTable kTable(kRows);
static_assert(kTable.recordCount() == 2);
