// The time a picture was taken, as its EXIF block tells it.
#include "imaging/exif_capture_time.h"

#include <cstdint>

#include "imaging/capture_date_text.h"
#include "imaging/tiff_structure.h"

namespace tavo {

namespace {

constexpr uint16_t kExifDirectoryTag = 0x8769;  // in IFD0: where the EXIF directory lies

// One of EXIF's dates with the tags of its fraction of a second and its offset from UTC.
struct DateTags {
  uint16_t date_time, sub_second, offset;
};

// The date the shutter was pressed, the one the picture was stored, and the one it was last changed.
constexpr DateTags kOriginal{0x9003, 0x9291, 0x9011};
constexpr DateTags kCreated{0x9004, 0x9292, 0x9012};
constexpr DateTags kModified{0x0132, 0x9290, 0x9010};

// The text of a tag in a directory, or an empty text where it is absent or unreadable.
std::string_view text_of(const TiffStructure& tiff, std::optional<uint32_t> directory, uint16_t tag) {
  if (!directory) return {};
  const auto entry = tiff.find(*directory, tag);
  if (!entry) return {};
  return tiff.text(*entry).value_or(std::string_view{});
}

}  // namespace

std::optional<CaptureTime> exif_capture_time(std::string_view bytes) {
  const auto tiff = TiffStructure::of(bytes);
  if (!tiff) return std::nullopt;
  const auto first = tiff->first_directory();
  if (!first) return std::nullopt;
  std::optional<uint32_t> exif;
  if (const auto pointer = tiff->find(*first, kExifDirectoryTag);
      pointer && pointer->count == 1 && (pointer->type == kTiffLongType || pointer->type == 13))
    exif = tiff->read(pointer->value_offset, 4);
  // ModifyDate lies in IFD0 itself, its fraction and offset in the EXIF directory.
  const struct {
    DateTags tags;
    std::optional<uint32_t> directory;
  } dates[] = {{kOriginal, exif}, {kCreated, exif}, {kModified, first}};
  for (const auto& date : dates) {
    const std::string_view date_time = text_of(*tiff, date.directory, date.tags.date_time);
    if (date_time.empty()) continue;
    const auto time =
        exif_date_time(date_time, text_of(*tiff, exif, date.tags.sub_second), text_of(*tiff, exif, date.tags.offset));
    if (time) return time;
  }
  return std::nullopt;
}

}  // namespace tavo
