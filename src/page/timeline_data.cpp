// The roll as data in the page made by date: a heading and a count for each day, and one short record
// for each entry, which the page's script turns into the day's figures when they come near.
#include "page/timeline_data.h"

#include <string>

#include "discovery/name_encoding.h"
#include "page/day_heading.h"

namespace tavo {

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

char kind_letter(MediaKind kind) {
  switch (kind) {
    case MediaKind::heif_photo:
      return 'h';
    case MediaKind::video:
      return 'v';
    default:
      return 'p';
  }
}

// The wall-clock time as four digits, the day's first second counted from local midnight also before 1970.
void append_hours_minutes(std::string& text, int64_t local_seconds) {
  const int64_t of_day = (local_seconds % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  const int64_t hours = of_day / 3600, minutes = of_day % 3600 / 60;
  text.push_back(static_cast<char>('0' + hours / 10));
  text.push_back(static_cast<char>('0' + hours % 10));
  text.push_back(static_cast<char>('0' + minutes / 10));
  text.push_back(static_cast<char>('0' + minutes % 10));
}

}  // namespace

void write_timeline_data(LineWriter& out, size_t count, const std::function<GalleryFile(size_t)>& file_at,
                         const Timeline& timeline, bool german) {
  out.line("<script>");
  out.line("var tage=[");
  for (const TimelineDay& day : timeline.days) {
    const std::string heading =
        day.undated ? std::string(kUndatedHeading.pick(german)) : day_heading(day.days_since_epoch, german);
    out.line("[\"" + heading + "\"," + std::to_string(day.count) + "],");
  }
  out.line("];");
  out.line("var rolle=[");
  for (const TimelineDay& day : timeline.days) {
    for (uint32_t at = day.first; at < day.first + day.count && at < timeline.entries.size(); ++at) {
      const PlacedEntry& entry = timeline.entries[at];
      if (entry.input >= count) continue;
      const GalleryFile file = file_at(entry.input);
      out.lines_in_place([&](std::string& text) {
        text.append("\"").push_back(kind_letter(file.kind));
        if (day.undated)
          text.append("----");
        else
          append_hours_minutes(text, entry.local_seconds);
        append_source_address(text, file.name);
        if (!file.clip.empty()) {
          text.push_back(' ');
          append_source_address(text, file.clip);
        }
        text.append("\",\r\n");
      });
    }
  }
  out.line("];");
  out.line("</script>");
  out.line("");
}

}  // namespace tavo
