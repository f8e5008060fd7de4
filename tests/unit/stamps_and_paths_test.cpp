// The page's stamps and the path helpers of the platforms.
#include <gtest/gtest.h>

#include "page/stamps.h"
#include "text/paths.h"

namespace tavo {
namespace {

TEST(Stamps, FixedShapeWithLeadingZeros) {
  struct Case {
    LocalTime time;
    const char* stamp;
  };
  const Case cases[] = {{{2024, 1, 1, 0, 5}, "2024-01-01, 00:05h"},
                        {{2024, 3, 5, 9, 7}, "2024-03-05, 09:07h"},
                        {{2023, 12, 31, 23, 59}, "2023-12-31, 23:59h"}};
  for (const auto& c : cases) {
    EXPECT_EQ(date_time_stamp(c.time), c.stamp);
    EXPECT_EQ(date_stamp(c.time), std::string(c.stamp).substr(0, 10));
  }
}

TEST(Stamps, SecondsSinceTheEpochInUtc) {
  struct Case {
    int64_t seconds;
    const char* stamp;
  };
  const Case cases[] = {{0, "1970-01-01, 00:00h"},          {-1, "1969-12-31, 23:59h"},
                        {951782400, "2000-02-29, 00:00h"},  {1709647620, "2024-03-05, 14:07h"},
                        {4102444799, "2099-12-31, 23:59h"}, {253402300799, "9999-12-31, 23:59h"}};
  for (const auto& c : cases) EXPECT_EQ(date_time_stamp(utc_time_of(c.seconds)), c.stamp) << c.seconds;
}

// The value is taken only when it is a number of seconds that fits, as reproducible-build tools
// read it; strtoll would have clamped an overflow to a time hundreds of billions of years away.
TEST(Stamps, SourceDateEpochIsTakenOnlyAsAWholeNumberThatFits) {
  struct Case {
    const char* value;
    const char* stamp;  // nullptr: not taken
  };
  const Case cases[] = {
      {"1709647620", "2024-03-05, 14:07h"},
      {"-1", "1969-12-31, 23:59h"},
      {"-62167219200", "0000-01-01, 00:00h"},
      {"253402300799", "9999-12-31, 23:59h"},
      {"-62167219201", nullptr},
      {"253402300800", nullptr},
      {"99999999999999999999", nullptr},
      {"-99999999999999999999", nullptr},
      {"9223372036854775807", nullptr},
      {"", nullptr},
      {"1709647620s", nullptr},
      {" 1709647620", nullptr},
      {"+1709647620", nullptr},
      {"1709647620.5", nullptr},
      {"0x65e72704", nullptr},
      {"now", nullptr},
  };
  for (const auto& c : cases) {
    const auto time = source_date_epoch_time(c.value);
    if (c.stamp)
      EXPECT_EQ(time ? date_time_stamp(*time) : "not taken", c.stamp) << c.value;
    else
      EXPECT_FALSE(time) << c.value << " gave " << date_time_stamp(*time);
  }
}

TEST(Paths, DirectoryPartAndTrailingSeparator) {
  EXPECT_EQ(directory_part("C:\\Tools\\gallery.exe", '\\'), "C:\\Tools");
  EXPECT_EQ(directory_part("C:\\Pictures\\", '\\'), "C:\\Pictures");
  EXPECT_EQ(directory_part("gallery.exe", '\\'), "gallery.exe");
  EXPECT_EQ(directory_part("\\", '\\'), "\\");
  EXPECT_EQ(with_trailing_separator("C:\\Pics", '\\'), "C:\\Pics\\");
  EXPECT_EQ(with_trailing_separator("D:\\", '\\'), "D:\\");  // a drive root keeps one backslash
  EXPECT_EQ(with_trailing_separator("/srv/pics", '/'), "/srv/pics/");
}

}  // namespace
}  // namespace tavo
