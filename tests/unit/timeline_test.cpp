// The timeline of a folder: the order its entries were taken in, each under the local day it was taken
// on, shown in its own zone, one borrowed from the zoned entries around it, or the computer's.
#include "timeline/timeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "fake_zone_rules.h"
#include "values/civil_date.h"

namespace tavo {
namespace {

// "2025-06-14 10:00:05" as seconds counted as if it were UTC.
int64_t seconds_of(const char* when) {
  // Fields the text leaves out stay zero, so a date alone reads as its midnight.
  CivilDate date;
  int hour = 0, minute = 0, second = 0;
  std::sscanf(when, "%d-%d-%d %d:%d:%d", &date.year, &date.month, &date.day, &hour, &minute, &second);
  // days_from_civil counts days from 1970-01-01, and the int64_t keeps the product from
  // overflowing. For "2025-06-14 10:00:05" the time of day adds 10*3600 + 0*60 + 5 = 36005 to that
  // day's start.
  return int64_t{days_from_civil(date)} * 86400 + hour * 3600 + minute * 60 + second;
}

// An entry as the tests name it. A nullopt time is an entry with no time at all, which the
// expectations show closing the timeline under "undated".
struct Named {
  const char* name;
  std::optional<CaptureTime> time;
};

// The file tells its wall-clock reading and its zone (a phone's EXIF with its offset, an iPhone clip).
Named zoned(const char* name, const char* when, int offset_minutes, int milliseconds = 0) {
  // The reading is counted as if it were UTC, and the offset is in minutes east, so 120 is +02:00
  // and -240 is -04:00.
  return {name, CaptureTime{CaptureTime::Kind::local_zoned, seconds_of(when), static_cast<int16_t>(milliseconds),
                            static_cast<int16_t>(offset_minutes)}};
}
// The file tells its wall-clock reading only (a camera's EXIF).
Named local(const char* name, const char* when, int milliseconds = 0) {
  // The offset stays 0 because the reading carries no zone. The expectations show the timeline
  // borrowing one from zoned entries nearby, or taking the computer's.
  return {name, CaptureTime{CaptureTime::Kind::local, seconds_of(when), static_cast<int16_t>(milliseconds), 0}};
}
// The file tells an instant, given here in UTC (an Android clip).
Named utc(const char* name, const char* when) {
  return {name, CaptureTime{CaptureTime::Kind::utc, seconds_of(when), 0, 0}};
}
// The file tells nothing; its modification time, in UTC.
Named file_time(const char* name, const char* when) {
  // Like utc, the seconds are an instant and not a reading. The whole-roll test checks both kinds
  // the same way.
  return {name, CaptureTime{CaptureTime::Kind::file_time, seconds_of(when), 0, 0}};
}
Named undated(const char* name) { return {name, std::nullopt}; }

// The timeline in one line: each day with its entries, as shown, in order.
std::string shown(const Timeline& timeline, const std::vector<Named>& inputs) {
  // Days are joined by " | ". Each starts with "YYYY-MM-DD:" or "undated:" and lists its entries
  // by name, each dated one followed by its local time, any milliseconds and its offset.
  std::string text;
  char buffer[64];
  for (const TimelineDay& day : timeline.days) {
    if (!text.empty()) text += " | ";
    if (day.undated) {
      text += "undated:";
    } else {
      const CivilDate date = civil_from_days(day.days_since_epoch);
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d:", date.year, date.month, date.day);
      text += buffer;
    }
    // A day owns the contiguous slice of entries from first to first + count.
    for (uint32_t i = day.first; i < day.first + day.count; ++i) {
      const PlacedEntry& entry = timeline.entries[i];
      text += ' ';
      text += inputs[entry.input].name;
      // Undated entries show only their name and are not checked.
      if (day.undated) continue;
      // Each dated entry's local seconds must fall on the day it stands under. So 00:30 at +02:00
      // belongs to the later day even though its instant is on the day before.
      EXPECT_EQ(days_since_epoch_of(entry.local_seconds), day.days_since_epoch) << inputs[entry.input].name;
      // Seconds since local midnight. For 10:05:00 that is 36300, printed as 36300/3600 = 10,
      // 36300/60%60 = 5 and 36300%60 = 0.
      const int64_t of_day = entry.local_seconds - int64_t{day.days_since_epoch} * 86400;
      // The sign is printed on its own, so the magnitude is split into hours and minutes. For -240
      // that is 240/60 = 4 and 240%60 = 0, giving "-04:00".
      const int offset = entry.offset_minutes < 0 ? -entry.offset_minutes : entry.offset_minutes;
      std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", static_cast<int>(of_day / 3600),
                    static_cast<int>(of_day / 60 % 60), static_cast<int>(of_day % 60));
      text += buffer;
      // Milliseconds are printed only when nonzero, so ".250" marks the entries that carry them.
      if (entry.milliseconds) {
        std::snprintf(buffer, sizeof buffer, ".%03d", entry.milliseconds);
        text += buffer;
      }
      std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", entry.offset_minutes < 0 ? '-' : '+', offset / 60,
                    offset % 60);
      text += buffer;
    }
  }
  return text;
}

// Each Named becomes an input at the same index, and that index is what PlacedEntry::input refers
// back to. The expectations show the fake computer zone as +01:00 in January and +02:00 in July.
std::string ordered(const std::vector<Named>& named) {
  std::vector<TimelineInput> inputs;
  for (const Named& entry : named) inputs.push_back({entry.time});
  CentralEuropeanZone computer_zone;
  const Timeline timeline = order_timeline(inputs, computer_zone);
  // Every input yields exactly one entry, undated ones included.
  EXPECT_EQ(timeline.entries.size(), inputs.size());
  return shown(timeline, named);
}

TEST(Timeline, OrdersByTheInstantTakenUnderTheLocalDayWhereTaken) {
  struct Case {
    const char* why;
    std::vector<Named> inputs;  // in name order
    const char* expected;
  };
  // In the first case IMG_0001 at 09:00+02:00 is 07:00 UTC, and IMG_0004 at 08:05+01:00 is 07:05
  // UTC. So IMG_0001 leads although its reading is the latest. In the burst case, B_0004 through
  // B_0007 all come to 08:00:00 UTC. Those without milliseconds come first, in input order, then
  // .250 and then .500.
  const Case cases[] = {
      {"a phone's photos across zones go by instant, not by reading; an iPhone clip by its own zone",
       {zoned("IMG_0001.JPG", "2025-06-14 09:00:00", 120), zoned("IMG_0002.HEIC", "2025-06-14 08:30:00", 60),
        zoned("IMG_0003.MOV", "2025-06-14 08:10:00", 60), zoned("IMG_0004.JPG", "2025-06-14 08:05:00", 60)},
       "2025-06-14: IMG_0001.JPG 09:00:00+02:00 IMG_0004.JPG 08:05:00+01:00 IMG_0003.MOV 08:10:00+01:00 "
       "IMG_0002.HEIC 08:30:00+01:00"},
      {"an Android clip with UTC only lands between the photos around it, shown in their zone",
       {zoned("IMG_0001.JPG", "2025-06-14 10:00:00", 540), zoned("IMG_0002.JPG", "2025-06-14 10:10:00", 540),
        utc("VID_20250614_010500.mp4", "2025-06-14 01:05:00")},
       "2025-06-14: IMG_0001.JPG 10:00:00+09:00 VID_20250614_010500.mp4 10:05:00+09:00 IMG_0002.JPG 10:10:00+09:00"},
      {"a UTC clip takes the zone of the zoned photo nearest in time, before or after it",
       {zoned("A.JPG", "2025-06-14 08:00:00", 540), zoned("B.JPG", "2025-06-14 14:00:00", 120),
        utc("C.mp4", "2025-06-14 00:00:00"), utc("D.mp4", "2025-06-14 11:00:00")},
       "2025-06-14: A.JPG 08:00:00+09:00 C.mp4 09:00:00+09:00 D.mp4 13:00:00+02:00 B.JPG 14:00:00+02:00"},
      {"a camera JPEG without a zone takes the zone of that day's zoned photos, not the computer's",
       {zoned("IMG_0001.JPG", "2025-06-14 10:00:00", 540), zoned("IMG_0002.JPG", "2025-06-14 10:10:00", 540),
        local("DSC_0001.JPG", "2025-06-14 10:05:00"), local("DSC_0002.JPG", "2025-06-15 10:05:00")},
       "2025-06-14: IMG_0001.JPG 10:00:00+09:00 DSC_0001.JPG 10:05:00+09:00 IMG_0002.JPG 10:10:00+09:00 | "
       "2025-06-15: DSC_0002.JPG 10:05:00+02:00"},
      {"on a day of two zones a camera JPEG takes the zone of the zoned photo nearest in wall-clock time",
       {zoned("A.JPG", "2025-06-14 07:00:00", 540), zoned("B.JPG", "2025-06-14 18:00:00", 120),
        local("DSC_0001.JPG", "2025-06-14 09:00:00"), local("DSC_0002.JPG", "2025-06-14 17:00:00"),
        zoned("E.JPG", "2025-06-15 00:20:00", 180), local("DSC_0003.JPG", "2025-06-14 23:50:00")},
       "2025-06-14: A.JPG 07:00:00+09:00 DSC_0001.JPG 09:00:00+09:00 DSC_0002.JPG 17:00:00+02:00 "
       "B.JPG 18:00:00+02:00 DSC_0003.JPG 23:50:00+02:00 | 2025-06-15: E.JPG 00:20:00+03:00"},
      {"a screenshot with only a file time is shown in the zone of the photos near it, or the computer's",
       {zoned("IMG_0001.JPG", "2025-06-14 10:00:00", -240), file_time("Screenshot_1.png", "2025-06-14 14:30:00"),
        file_time("Screenshot_2.png", "2025-06-14 13:30:00")},
       "2025-06-14: Screenshot_2.png 09:30:00-04:00 IMG_0001.JPG 10:00:00-04:00 Screenshot_1.png 10:30:00-04:00"},
      {"without a zoned entry, a file time and a camera's reading are shown in the computer's zone",
       {file_time("Screenshot_1.png", "2025-06-14 08:30:00"), local("DSC_0001.JPG", "2025-06-14 10:00:00")},
       "2025-06-14: DSC_0001.JPG 10:00:00+02:00 Screenshot_1.png 10:30:00+02:00"},
      {"a wrapped counter: IMG_9999 before IMG_0001, which was taken later",
       {zoned("IMG_0001.JPG", "2025-01-01 00:01:00", 60), zoned("IMG_0002.JPG", "2025-01-01 00:02:00", 60),
        zoned("IMG_9998.JPG", "2024-12-31 23:58:00", 60), zoned("IMG_9999.JPG", "2024-12-31 23:59:00", 60)},
       "2024-12-31: IMG_9998.JPG 23:58:00+01:00 IMG_9999.JPG 23:59:00+01:00 | "
       "2025-01-01: IMG_0001.JPG 00:01:00+01:00 IMG_0002.JPG 00:02:00+01:00"},
      {"a burst of equal times keeps name order; milliseconds order within the second",
       {zoned("B_0001.JPG", "2025-06-14 10:00:00", 120, 500), zoned("B_0002.JPG", "2025-06-14 10:00:00", 120, 250),
        zoned("B_0003.JPG", "2025-06-14 10:00:00", 120, 250), zoned("B_0004.JPG", "2025-06-14 10:00:00", 120),
        local("B_0005.JPG", "2025-06-14 10:00:00"), utc("B_0006.mp4", "2025-06-14 08:00:00"),
        zoned("B_0007.JPG", "2025-06-14 09:00:00", 60)},
       "2025-06-14: B_0004.JPG 10:00:00+02:00 B_0005.JPG 10:00:00+02:00 B_0006.mp4 10:00:00+02:00 "
       "B_0007.JPG 09:00:00+01:00 B_0002.JPG 10:00:00.250+02:00 B_0003.JPG 10:00:00.250+02:00 "
       "B_0001.JPG 10:00:00.500+02:00"},
      {"a zone carries an entry across midnight: 00:30 at +02:00 stands under its own day, as does a UTC clip "
       "beside it",
       {zoned("IMG_0001.JPG", "2025-06-15 00:30:00", 120), utc("VID_0001.mp4", "2025-06-14 22:40:00"),
        local("DSC_0001.JPG", "2025-06-15 00:20:00"), zoned("IMG_0002.JPG", "2025-06-14 23:50:00", 120)},
       "2025-06-14: IMG_0002.JPG 23:50:00+02:00 | "
       "2025-06-15: DSC_0001.JPG 00:20:00+02:00 IMG_0001.JPG 00:30:00+02:00 VID_0001.mp4 00:40:00+02:00"},
      {"westwards over the date line the later photos stand under the day before, which comes first",
       {zoned("IMG_0001.JPG", "2025-06-15 10:00:00", 540), zoned("IMG_0002.JPG", "2025-06-14 22:00:00", -600)},
       "2025-06-14: IMG_0002.JPG 22:00:00-10:00 | 2025-06-15: IMG_0001.JPG 10:00:00+09:00"},
      {"summer time of the computer's zone: readings by the offset of that reading, instants by that instant",
       {local("DSC_0001.JPG", "2025-01-15 12:00:00"), local("DSC_0002.JPG", "2025-07-15 12:00:00"),
        local("DSC_0003.JPG", "2025-03-30 02:30:00"), local("DSC_0004.JPG", "2025-03-30 03:00:00"),
        local("DSC_0005.JPG", "2025-10-26 02:30:00"), utc("VID_0001.mp4", "2025-03-30 00:59:59"),
        utc("VID_0002.mp4", "2025-03-30 01:00:00"), utc("VID_0003.mp4", "2025-10-26 01:30:00")},
       "2025-01-15: DSC_0001.JPG 12:00:00+01:00 | 2025-03-30: VID_0001.mp4 01:59:59+01:00 DSC_0004.JPG "
       "03:00:00+02:00 VID_0002.mp4 03:00:00+02:00 DSC_0003.JPG 02:30:00+01:00 | 2025-07-15: DSC_0002.JPG "
       "12:00:00+02:00 | 2025-10-26: DSC_0005.JPG 02:30:00+02:00 VID_0003.mp4 02:30:00+01:00"},
      {"entries without any time close the timeline in name order",
       {undated("a.avi"), zoned("b.JPG", "2025-06-14 10:00:00", 120), undated("c.gif"),
        file_time("d.png", "2025-06-14 07:00:00")},
       "2025-06-14: d.png 09:00:00+02:00 b.JPG 10:00:00+02:00 | undated: a.avi c.gif"},
      {"a folder of undated entries only", {undated("a.avi"), undated("b.gif")}, "undated: a.avi b.gif"},
      {"an empty folder", {}, ""},
  };
  // The case's description goes into any failure message, so a failing case is identified.
  for (const auto& c : cases) EXPECT_EQ(ordered(c.inputs), c.expected) << c.why;
}

// A phone's whole roll: every kind of time over two years in many zones, in random order. Each entry
// stands once, the days go forward, and within a day the instants do, ties in input order.
TEST(Timeline, AWholeRollKeepsItsOrderEverywhere) {
  // A fixed seed makes the roll the same on every run, so a failure can be reproduced.
  std::mt19937 random(32);
  // Offsets in minutes from -10:00 to +09:00, including the half-hour +05:30.
  const int offsets[] = {-600, -300, 0, 60, 120, 330, 540};
  std::vector<TimelineInput> inputs(100'000);
  for (TimelineInput& input : inputs) {
    // Values 0 to 3 are cast straight to CaptureTime::Kind, and 4 leaves the input without a time.
    // That makes roughly a fifth of the roll undated.
    const auto kind = static_cast<int>(random() % 5);
    if (kind == 4) continue;  // undated
    // Two years from 2024 in steps of ten minutes, so that many entries share a second.
    const int64_t seconds = 1704067200 + static_cast<int64_t>(random() % (2 * 365 * 144)) * 600;
    // Milliseconds are 0 or 500. The offset is set for every kind, but only local_zoned entries
    // are checked to keep it.
    input.time = CaptureTime{static_cast<CaptureTime::Kind>(kind), seconds, static_cast<int16_t>(random() % 2 * 500),
                             static_cast<int16_t>(offsets[random() % std::size(offsets)])};
  }
  CentralEuropeanZone computer_zone;
  const Timeline timeline = order_timeline(inputs, computer_zone);

  ASSERT_EQ(timeline.entries.size(), inputs.size());
  // Every input must be placed exactly once; a repeat fails at its second occurrence.
  std::vector<bool> seen(inputs.size());
  for (const PlacedEntry& entry : timeline.entries) {
    ASSERT_FALSE(seen[entry.input]);
    seen[entry.input] = true;
  }
  // next is where the following day must begin. The days must cover the entries with no gap or
  // overlap, and none may be empty.
  uint32_t next = 0;
  for (size_t d = 0; d < timeline.days.size(); ++d) {
    const TimelineDay& day = timeline.days[d];
    ASSERT_EQ(day.first, next);
    ASSERT_GT(day.count, 0u);
    next += day.count;
    // The undated group must be the last day, and its entries must be in increasing input order.
    if (day.undated) {
      ASSERT_EQ(d + 1, timeline.days.size());
      for (uint32_t i = day.first; i < next; ++i) {
        ASSERT_FALSE(inputs[timeline.entries[i].input].time);
        if (i > day.first) {
          ASSERT_LT(timeline.entries[i - 1].input, timeline.entries[i].input);
        }
      }
      continue;
    }
    // Dated days must strictly increase, so no day appears twice.
    if (d > 0) {
      ASSERT_LT(timeline.days[d - 1].days_since_epoch, day.days_since_epoch);
    }
    for (uint32_t i = day.first; i < next; ++i) {
      const PlacedEntry& entry = timeline.entries[i];
      const CaptureTime& time = *inputs[entry.input].time;
      ASSERT_EQ(days_since_epoch_of(entry.local_seconds), day.days_since_epoch);
      ASSERT_EQ(entry.milliseconds, time.milliseconds);
      // The instant is recovered from the local time. For example, 10:00 at +120 minutes gives
      // 10:00 - 7200 s = 08:00 UTC.
      const int64_t instant = entry.local_seconds - entry.offset_minutes * 60;
      // Instant kinds must keep their instant, whatever offset was chosen. Reading kinds must keep
      // their wall-clock reading.
      if (time.kind == CaptureTime::Kind::utc || time.kind == CaptureTime::Kind::file_time) {
        ASSERT_EQ(instant, time.seconds);
      } else {
        ASSERT_EQ(entry.local_seconds, time.seconds);
      }
      if (time.kind == CaptureTime::Kind::local_zoned) {
        ASSERT_EQ(entry.offset_minutes, time.offset_minutes);
      }
      // Order is checked only within a day. Across days, only the ascending day numbers are
      // required.
      if (i == day.first) continue;
      const PlacedEntry& before = timeline.entries[i - 1];
      // Entries within a day are compared by instant, then milliseconds, then input index. The
      // comparison is strict because input indices are unique, which also forces ties to keep
      // input order.
      const auto key = [](const PlacedEntry& e) {
        return std::tuple(e.local_seconds - e.offset_minutes * 60, e.milliseconds, e.input);
      };
      ASSERT_LT(key(before), key(entry));
    }
  }
  // The days together must account for every entry.
  ASSERT_EQ(next, timeline.entries.size());
}

}  // namespace
}  // namespace tavo
