// Fuzz target: the capture time read from any bytes. Every answer is a time that can be (a kind the
// reader gives, a fraction and an offset in range, a date between the years 1800 and 9999 outside
// the empty fields' years 1904 and 1970, checked with the standard library's calendar), and the
// reader asks for a bounded number of reads and bytes whatever the bytes claim (the sanitizers watch
// the rest).
#include <chrono>
#include <cstdint>
#include <string_view>

#include "counting_range.h"
#include "imaging/capture_time_reader.h"
#include "oracles.h"

namespace {

using tavo::fuzz::check;
using tavo::fuzz::CountingRange;

int64_t seconds_of(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count() * int64_t{86400};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CountingRange file(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto time = tavo::read_capture_time(file);
  // Each walk stops after a few thousand headers; a metadata item is read in at most 64 extents.
  check(file.reads <= 6 * 4096 + 256, "a bounded number of reads");
  check(file.bytes <= 256 * uint64_t{size} + 4096, "a bounded number of bytes read");
  if (!time) return 0;
  using Kind = tavo::CaptureTime::Kind;
  check(time->kind == Kind::local || time->kind == Kind::local_zoned || time->kind == Kind::utc,
        "the file tells a local time, a zoned one or an instant");
  check(time->milliseconds >= 0 && time->milliseconds <= 999, "milliseconds within the second");
  check(time->offset_minutes >= -14 * 60 && time->offset_minutes <= 14 * 60, "an offset of at most 14 hours");
  check(time->kind == Kind::local_zoned || time->offset_minutes == 0, "an offset only with a zone");
  check(time->seconds >= seconds_of(1800, 1, 1) && time->seconds < seconds_of(10000, 1, 1), "a year from 1800 to 9999");
  for (const int empty : {1904, 1970})
    check(time->seconds < seconds_of(empty, 1, 1) || time->seconds >= seconds_of(empty + 1, 1, 1),
          "not a year that empty fields give");
  return 0;
}
