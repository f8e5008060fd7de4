// The time a photo or clip was taken, read from its own bytes, by the container its first bytes show.
#include "imaging/capture_time_reader.h"

#include "imaging/byte_range_reading.h"
#include "imaging/heif_metadata.h"
#include "imaging/iso_media_boxes.h"
#include "imaging/jpeg_metadata.h"
#include "imaging/png_metadata.h"
#include "imaging/quicktime_capture_time.h"
#include "imaging/webp_metadata.h"

namespace tavo {

namespace {

// A HEIF picture's metadata lies in its top-level meta box, a clip's in its movie box, which a
// recorder writes after the media data unless the file was made for streaming. A HEIF image
// sequence has both; its pictures' metadata comes first.
std::optional<CaptureTime> iso_media_capture_time(ByteRange& file) {
  std::optional<IsoBox> meta, moov;
  walk_boxes(file, 0, file.size(), [&](const IsoBox& box) {
    if (box.type == box_type("meta") && !meta) meta = box;
    if (box.type == box_type("moov") && !moov) moov = box;
    return !meta || !moov;
  });
  if (meta)
    if (const auto time = capture_time_of(heif_metadata(file, *meta))) return time;
  return moov ? quicktime_capture_time(file, *moov) : std::nullopt;
}

}  // namespace

std::optional<CaptureTime> read_capture_time(ByteRange& file) {
  const auto head = read_bytes(file, 0, 12);
  if (!head) return std::nullopt;
  if (head->starts_with("\xFF\xD8")) return capture_time_of(jpeg_metadata(file));
  if (head->starts_with(kPngSignature)) return capture_time_of(png_metadata(file));
  if (head->starts_with("RIFF") && head->size() == 12 && head->ends_with("WEBP"))
    return capture_time_of(webp_metadata(file));
  if (starts_iso_media(*head)) return iso_media_capture_time(file);
  return std::nullopt;
}

}  // namespace tavo
