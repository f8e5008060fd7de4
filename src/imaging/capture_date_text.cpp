// Capture times from the texts that EXIF, XMP and QuickTime write them as, and the dates that cannot be.
#include "imaging/capture_date_text.h"

#include "values/local_time.h"

namespace tavo {

namespace {

// No camera predates 1800 nor writes a five-digit year. Empty fields give 1904-01-01 (the clips'
// epoch) and 1970-01-01 (the Unix epoch), so those years are taken as no time at all, and so is the
// last day before each, where a zone shifts an empty field to.
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 9999;
constexpr int kMaxOffsetMinutes = 14 * 60;

bool is_unset(int year, int month, int day) {
  return year == 1904 || year == 1970 || ((year == 1903 || year == 1969) && month == 12 && day == 31);
}

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date, after Howard Hinnant's algorithm (the inverse of utc_time_of).
int64_t days_since_epoch(int year, int month, int day) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// Reads the text from left to right; every reader leaves the position unchanged when it fails.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  // Exactly count decimal digits.
  std::optional<int> digits(size_t count) {
    if (text_.size() < count) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
      if (text_[i] < '0' || text_[i] > '9') return std::nullopt;
      value = value * 10 + (text_[i] - '0');
    }
    text_.remove_prefix(count);
    return value;
  }
  bool take(std::string_view one_of) {
    if (text_.empty() || one_of.find(text_[0]) == std::string_view::npos) return false;
    text_.remove_prefix(1);
    return true;
  }
  // The milliseconds of a run of digits that follow a decimal point, the digits past the third ignored.
  int fraction_milliseconds() {
    int milliseconds = 0, scale = 100;
    while (auto digit = digits(1)) {
      milliseconds += *digit * scale;
      scale /= 10;
    }
    return milliseconds;
  }
  void skip_blanks() {
    while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\0')) text_.remove_suffix(1);
    while (!text_.empty() && text_[0] == ' ') text_.remove_prefix(1);
  }
  bool at_end() const { return text_.empty(); }

 private:
  std::string_view text_;
};

struct Reading {
  int year, month, day, hour, minute, second;
};

// "YYYY:MM:DD HH:MM:SS" as EXIF writes it, or "YYYY-MM-DDTHH:MM[:SS]" as ISO 8601 does.
std::optional<Reading> date_and_time(TextCursor& text, bool seconds_optional) {
  const auto year = text.digits(4);
  if (!year || !text.take(":-")) return std::nullopt;
  const auto month = text.digits(2);
  if (!month || !text.take(":-")) return std::nullopt;
  const auto day = text.digits(2);
  if (!day || !text.take(" T")) return std::nullopt;
  const auto hour = text.digits(2);
  if (!hour || !text.take(":")) return std::nullopt;
  const auto minute = text.digits(2);
  if (!minute) return std::nullopt;
  std::optional<int> second = 0;
  if (text.take(":"))
    second = text.digits(2);
  else if (!seconds_optional)
    return std::nullopt;
  if (!second) return std::nullopt;
  return Reading{*year, *month, *day, *hour, *minute, *second};
}

// The local seconds of a reading that can be a capture time, or nullopt.
std::optional<int64_t> seconds_of(const Reading& r) {
  if (r.year < kFirstYear || r.year > kLastYear) return std::nullopt;
  if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > days_in_month(r.year, r.month)) return std::nullopt;
  if (r.hour > 23 || r.minute > 59 || r.second > 59 || is_unset(r.year, r.month, r.day)) return std::nullopt;
  return days_since_epoch(r.year, r.month, r.day) * 86400 + r.hour * 3600 + r.minute * 60 + r.second;
}

// "+HH:MM", "+HHMM" or "+HH" (or with '-') in minutes east of UTC; nullopt for anything else.
std::optional<int> offset_minutes(TextCursor& text) {
  int sign = 1;
  if (text.take("-"))
    sign = -1;
  else if (!text.take("+"))
    return std::nullopt;
  const auto hours = text.digits(2);
  if (!hours) return std::nullopt;
  text.take(":");
  const int minutes = text.digits(2).value_or(0);
  const int total = *hours * 60 + minutes;
  if (minutes > 59 || total > kMaxOffsetMinutes) return std::nullopt;
  return sign * total;
}

}  // namespace

std::optional<CaptureTime> exif_date_time(std::string_view date_time, std::string_view sub_second,
                                          std::string_view offset) {
  TextCursor text(date_time);
  text.skip_blanks();
  const auto reading = date_and_time(text, false);
  if (!reading || !text.at_end()) return std::nullopt;
  const auto seconds = seconds_of(*reading);
  if (!seconds) return std::nullopt;
  CaptureTime time{CaptureTime::Kind::local, *seconds, 0, 0};
  TextCursor fraction(sub_second);
  fraction.skip_blanks();
  const int milliseconds = fraction.fraction_milliseconds();
  if (fraction.at_end()) time.milliseconds = static_cast<int16_t>(milliseconds);  // digits alone
  TextCursor zone(offset);
  zone.skip_blanks();
  if (const auto minutes = offset_minutes(zone); minutes && zone.at_end()) {
    time.kind = CaptureTime::Kind::local_zoned;
    time.offset_minutes = static_cast<int16_t>(*minutes);
  }
  return time;
}

std::optional<CaptureTime> iso_date_time(std::string_view text) {
  TextCursor cursor(text);
  cursor.skip_blanks();
  const auto reading = date_and_time(cursor, true);
  if (!reading) return std::nullopt;
  const auto seconds = seconds_of(*reading);
  if (!seconds) return std::nullopt;
  CaptureTime time{CaptureTime::Kind::local, *seconds, 0, 0};
  if (cursor.take(".,")) time.milliseconds = static_cast<int16_t>(cursor.fraction_milliseconds());
  if (cursor.take("Z")) {
    time.kind = CaptureTime::Kind::utc;
  } else if (!cursor.at_end()) {
    const auto minutes = offset_minutes(cursor);
    if (!minutes) return std::nullopt;
    time.kind = CaptureTime::Kind::local_zoned;
    time.offset_minutes = static_cast<int16_t>(*minutes);
  }
  if (!cursor.at_end()) return std::nullopt;
  return time;
}

std::optional<CaptureTime> utc_instant(int64_t seconds) {
  const LocalTime t = utc_time_of(seconds);
  if (t.year < kFirstYear || t.year > kLastYear || is_unset(t.year, t.month, t.day)) return std::nullopt;
  return CaptureTime{CaptureTime::Kind::utc, seconds, 0, 0};
}

}  // namespace tavo
