// The capture time read from a file's own bytes: EXIF, XMP and QuickTime dates in every container,
// the dates that cannot be, hostile and cut files, and how little of a file is read.
#include "imaging/capture_time_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "imaging/byte_range_reading.h"
#include "imaging/capture_date_text.h"

namespace tavo {
namespace {

using Kind = CaptureTime::Kind;

// The seconds of a civil date and time counted as if it were UTC, by the standard library's calendar.
int64_t civil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / month / day};
  // Days since 1970-01-01 times 86400, plus the time of day. For example, civil(1970, 1, 2, 1) is
  // 86400 + 3600 = 90000, and dates before 1970 give negative counts.
  return date.time_since_epoch().count() * int64_t{86400} + hour * 3600 + minute * 60 + second;
}

// The aggregate's order is kind, seconds, milliseconds, offset. In these tests the offset is in
// minutes: "+02:00" is expected as 120 and "-03:30" as -210.
CaptureTime local(int64_t seconds, int16_t milliseconds = 0) { return {Kind::local, seconds, milliseconds, 0}; }
CaptureTime zoned(int64_t seconds, int16_t offset, int16_t milliseconds = 0) {
  return {Kind::local_zoned, seconds, milliseconds, offset};
}
CaptureTime utc(int64_t seconds, int16_t milliseconds = 0) { return {Kind::utc, seconds, milliseconds, 0}; }

std::string number(uint64_t value, int size, bool big_endian = true) {
  std::string bytes(size, '\0');
  // Walks the value from its least significant byte upward; big-endian puts byte i at the far end
  // and little-endian at the near end, so number(0x1234, 2) is "\x12\x34" and number(0x1234, 2,
  // false) is "\x34\x12". A byte beyond size is dropped.
  for (int i = 0; i < size; ++i) bytes[big_endian ? size - 1 - i : i] = char(value >> (8 * i) & 0xFF);
  return bytes;
}

// --- TIFF and the containers' fixtures -----------------------------------------------------------

struct Tag {
  // The TIFF field type; 2 (ASCII) and 4 (LONG) are the only ones these fixtures use.
  uint16_t tag;
  uint16_t type;
  std::string value;  // as stored; ASCII with its NUL
  // The count of values, not of bytes. For ASCII it is the text length plus its NUL.
  uint32_t count;
};
// Because the count includes the NUL, text of up to three characters fits inline in the entry's
// four value bytes. Longer text goes to the data area: "+02:00" is seven bytes with its NUL.
Tag ascii(uint16_t tag, const std::string& text) { return {tag, 2, text + '\0', uint32_t(text.size() + 1)}; }

// A TIFF structure with IFD0 and, when exif has entries, an EXIF directory that IFD0 points to.
std::string tiff(const std::vector<Tag>& ifd0_tags, const std::vector<Tag>& exif_tags, bool big_endian = false) {
  std::vector<Tag> ifd0 = ifd0_tags;
  // A directory is a 2-byte entry count, 12 bytes per entry and a 4-byte next-directory offset.
  // One entry gives 2 + 12 + 4 = 18 bytes.
  const auto directory_size = [](size_t entries) { return 2 + entries * 12 + 4; };
  // Counts the 0x8769 pointer entry before it is appended, because the pointer's own value depends
  // on this size.
  const size_t ifd0_size = directory_size(ifd0.size() + (exif_tags.empty() ? 0 : 1));
  // The EXIF directory starts right after IFD0, which starts at byte 8. With only the pointer in
  // IFD0, ifd0_size is 18, so the EXIF directory is at 26.
  if (!exif_tags.empty()) ifd0.push_back({0x8769, 4, number(8 + ifd0_size, 4, big_endian), 1});
  // The byte-order mark and the magic 42, in the chosen byte order.
  std::string out = big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  // IFD0's offset, always 8, directly after the header.
  out += number(8, 4, big_endian);
  // Values that do not fit in four bytes are laid out after both directories, in the order the
  // entries are written.
  size_t data_at = 8 + ifd0_size + (exif_tags.empty() ? 0 : directory_size(exif_tags.size()));
  std::string data;
  // IFD0 must be written before the EXIF directory for the offsets computed above to hold.
  // std::as_const makes both pointers const so the initializer list has one element type.
  for (const std::vector<Tag>* tags : {&std::as_const(ifd0), &exif_tags}) {
    if (tags->empty()) continue;
    out += number(tags->size(), 2, big_endian);
    for (const Tag& t : *tags) {
      out += number(t.tag, 2, big_endian) + number(t.type, 2, big_endian) + number(t.count, 4, big_endian);
      // Values of four bytes or fewer sit in the entry itself, padded with NULs to four bytes.
      if (t.value.size() <= 4) {
        out += t.value + std::string(4 - t.value.size(), '\0');
      } else {
        // Otherwise the entry holds the value's offset from the TIFF start, and the value is
        // queued in the data area.
        out += number(data_at + data.size(), 4, big_endian);
        data += t.value;
      }
    }
    // The next-directory offset is zero, which has the same bytes in either byte order, so the
    // big-endian default is harmless.
    out += number(0, 4);
  }
  return out + data;
}

std::string exif_original(const std::string& date, const std::string& sub_second = "", const std::string& offset = "",
                          bool big_endian = false) {
  // 0x9003 carries the date. The fraction (0x9291) and the offset (0x9011) become entries only
  // when given, so an empty argument leaves the tag out rather than storing empty text.
  std::vector<Tag> exif{ascii(0x9003, date)};
  if (!sub_second.empty()) exif.push_back(ascii(0x9291, sub_second));
  if (!offset.empty()) exif.push_back(ascii(0x9011, offset));
  // IFD0 is empty here, so it holds only the pointer to the EXIF directory.
  return tiff({}, exif, big_endian);
}

std::string xmp_packet(const std::string& properties) {
  // The properties are spliced into the rdf:Description start tag, so the caller must close that
  // tag with '>'. A caller can end its attributes with '>' or begin with '>' and then give
  // elements.
  return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><rdf:"
         "Description " +
         properties + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

std::string jpeg_segment(uint8_t marker, const std::string& payload) {
  // The two-byte big-endian length counts itself but not the marker. A 10-byte payload gets length
  // 12.
  return std::string("\xFF") + char(marker) + number(payload.size() + 2, 2) + payload;
}

// SOI, a JFIF APP0, the EXIF block and the XMP packet where given, then image data.
std::string jpeg(const std::string& tiff_bytes, const std::string& xmp = "") {
  // SOI, then an APP0 segment whose 14-byte payload is given with its embedded NULs by explicit
  // length.
  std::string out = "\xFF\xD8" + jpeg_segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
  // The APP1 EXIF payload is the six-byte identifier followed by the TIFF structure. An empty
  // tiff_bytes adds no segment at all.
  if (!tiff_bytes.empty()) out += jpeg_segment(0xE1, std::string("Exif\0\0", 6) + tiff_bytes);
  // The XMP namespace identifier is 29 bytes including its terminating NUL, and it precedes the
  // packet.
  if (!xmp.empty()) out += jpeg_segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + xmp);
  // Image data begins at the SOS segment (0xDA). The reader is expected to stop there, so metadata
  // placed after it goes unseen.
  return out + jpeg_segment(0xDA, std::string(10, '\x11')) + "\xFF\xD9";
}

std::string png_chunk(const std::string& type, const std::string& data) {
  // Big-endian data length, the four-byte type, the data, then four zero bytes where the CRC
  // belongs.
  return number(data.size(), 4) + type + data + number(0, 4);  // the reader does not check the CRC
}
std::string png(const std::string& chunks_before_data, const std::string& chunks_after_data = "") {
  // Signature, a 13-byte IHDR, then the caller's chunks on either side of IDAT, so a test can
  // place metadata before or after the image data.
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", std::string(13, '\1')) + chunks_before_data +
         png_chunk("IDAT", "pixels") + chunks_after_data + png_chunk("IEND", "");
}
// ImageMagick's raw profile: name, length and the bytes as hex digits in lines.
std::string raw_profile(const std::string& bytes) {
  // The layout is a newline, the profile name, a newline, the byte count in decimal, a newline,
  // then the hex digits.
  std::string text = "\nexif\n" + std::to_string(bytes.size()) + "\n";
  const char* hex = "0123456789abcdef";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // High nibble first, so the byte 0xAB becomes "ab".
    text += hex[uint8_t(bytes[i]) >> 4];
    text += hex[uint8_t(bytes[i]) & 15];
    // A line break after every 36th byte, which makes 72 hex digits per line.
    if (i % 36 == 35) text += '\n';
  }
  return text + '\n';
}

std::string riff_chunk(const std::string& type, const std::string& data) {
  // The size is little-endian and excludes the pad byte. Odd-sized data gets one NUL so the next
  // chunk starts at an even offset.
  return type + number(data.size(), 4, false) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string webp(const std::string& chunks) {
  // The three-byte "VP8 " chunk is padded to four bytes, so any metadata chunk after it must be
  // found past a pad byte.
  const std::string body = "WEBP" + riff_chunk("VP8X", std::string(10, '\0')) + riff_chunk("VP8 ", "odd") + chunks;
  // The RIFF size counts everything after itself, including the "WEBP" form type.
  return "RIFF" + number(body.size(), 4, false) + body;
}

std::string box(const std::string& type, const std::string& content) {
  // A 32-bit big-endian size that includes the 8-byte header, then the four-character type.
  return number(content.size() + 8, 4) + type + content;
}
std::string full_box(const std::string& type, uint8_t version, const std::string& content) {
  // One version byte and three zero flag bytes come before the content.
  return box(type, char(version) + std::string(3, '\0') + content);
}
// The major brand, a zero minor version, then two compatible brands.
const std::string kHeicBrand = box("ftyp", "heic" + number(0, 4) + "mif1heic");

// A HEIC whose Exif item (and XMP item, where given) lies in the media data after the meta box, or
// in the meta box's own item data.
std::string heic(const std::string& tiff_bytes, const std::string& xmp = "", bool in_item_data = false) {
  // Four big-endian bytes giving the distance from the item's start to the TIFF header, here 6,
  // past the "Exif\0\0" identifier.
  const std::string exif_item = number(6, 4) + std::string("Exif\0\0", 6) + tiff_bytes;
  // Builds the meta box for given item offsets. Every offset and length field is four bytes wide,
  // so the box's size does not depend on the values passed.
  const auto meta_with = [&](uint64_t exif_at, uint64_t xmp_at) {
    // Version-2 item infos hold an item ID, a protection index of 0, the item type and an empty
    // name. ID 1 is the picture and ID 2 the Exif item.
    std::string infos = full_box("infe", 2, number(1, 2) + number(0, 2) + "hvc1" + std::string(1, '\0')) +
                        full_box("infe", 2, number(2, 2) + number(0, 2) + "Exif" + std::string(1, '\0'));
    // The XMP item is ID 3, of type "mime", with its content type as a NUL-terminated string.
    if (!xmp.empty())
      infos += full_box(
          "infe", 2,
          number(3, 2) + number(0, 2) + "mime" + std::string(1, '\0') + "application/rdf+xml" + std::string(1, '\0'));
    const int items = xmp.empty() ? 1 : 2;
    // Version 1: sizes 4, 4, 0, 0; per item an ID, the construction method, a data reference, one extent.
    std::string locations = number(0x4400, 2) + number(items, 2);
    // Item 2 uses construction method 0 (an offset in the file) or 1 (an offset into idat). Then
    // come data reference 0, one extent, and the extent's offset and length.
    locations += number(2, 2) + number(in_item_data ? 1 : 0, 2) + number(0, 2) + number(1, 2) + number(exif_at, 4) +
                 number(exif_item.size(), 4);
    if (!xmp.empty())
      locations +=
          number(3, 2) + number(0, 2) + number(0, 2) + number(1, 2) + number(xmp_at, 4) + number(xmp.size(), 4);
    // A handler of "pict" precedes the item info, whose 16-bit entry count is 2 or 3 depending on
    // the XMP item, and then the locations.
    std::string content = full_box("hdlr", 0, number(0, 4) + "pict" + std::string(13, '\0')) +
                          full_box("iinf", 0, number(xmp.empty() ? 2 : 3, 2) + infos) + full_box("iloc", 1, locations);
    // With item data, the Exif item lives inside the meta box, and its extent offset of 0 is
    // relative to idat's content.
    if (in_item_data) content += box("idat", exif_item);
    return full_box("meta", 0, content);
  };
  // The meta box is built once with zero offsets only to learn its size. The mdat content then
  // starts after ftyp, meta and mdat's 8-byte header.
  const size_t data_at = kHeicBrand.size() + meta_with(0, 0).size() + 8;
  const uint64_t exif_at = in_item_data ? 0 : data_at;
  // The XMP item follows the Exif item in mdat. When the Exif item sits in idat, mdat holds only
  // XMP, which then starts at data_at.
  return kHeicBrand + meta_with(exif_at, data_at + (in_item_data ? 0 : exif_item.size())) +
         box("mdat", (in_item_data ? "" : exif_item) + xmp);
}

// Version 0 stores the creation and modification times as 32-bit seconds since 1904, and version 1
// as 64-bit. A timescale of 600 and 80 zero bytes fill the rest of the header.
std::string movie_header(uint8_t version, uint64_t since_1904) {
  return full_box("mvhd", version,
                  number(since_1904, version ? 8 : 4) + number(since_1904, version ? 8 : 4) + number(600, 4) +
                      std::string(80, '\0'));
}
constexpr int64_t k1904 = -2082844800;  // 1904-01-01 in seconds since 1970

// QuickTime metadata with the creation date as the second key; ISO-style (version and flags) or not.
std::string creation_date_meta(const std::string& date, bool with_version) {
  // Two keys follow. Each key's size is 8 (its size and "mdta" namespace) plus the name: 24
  // characters for the make key and 32 for the creation-date key.
  const std::string keys = full_box("keys", 0,
                                    number(2, 4) + number(8 + 24, 4) + "mdtacom.apple.quicktime.make" +
                                        number(8 + 32, 4) + "mdtacom.apple.quicktime.creationdate");
  // Each item box is typed by its 1-based key index as four bytes. Its data box holds a type
  // indicator of 1 and a locale of 0 before the value, so index 2 carries the date.
  const std::string items = box("ilst", box(number(1, 4), box("data", number(1, 4) + number(0, 4) + "Apple")) +
                                            box(number(2, 4), box("data", number(1, 4) + number(0, 4) + date)));
  const std::string content = full_box("hdlr", 0, number(0, 4) + "mdta" + std::string(13, '\0')) + keys + items;
  // with_version gives the ISO-style meta full box. Without it, meta is a plain box with no
  // version and flags.
  return with_version ? full_box("meta", 0, content) : box("meta", content);
}

const std::string kMovieBrand = box("ftyp", "qt  " + number(0, 4) + "qt  ");
std::string clip(const std::string& movie_content) {
  // The media data comes first and the movie box last, so the reader must skip mdat to find moov.
  return kMovieBrand + box("mdat", std::string(64, '\x55')) + box("moov", movie_content);
}

// --- Readers --------------------------------------------------------------------------------------

std::optional<CaptureTime> read(const std::string& bytes) {
  // Wraps the string as an in-memory byte range; the reader sees exactly these bytes.
  MemoryByteRange file(bytes);
  return read_capture_time(file);
}

TEST(CaptureDateText, ExifDatesAndTheirFractionsAndOffsets) {
  // The expected milliseconds come from the fraction's leading digits: "25" becomes 250, "5"
  // becomes 500, "123456" becomes 123, and " 07 " becomes 70. Offsets are expected in minutes:
  // "+0530" becomes 330. A malformed fraction or offset keeps the date as Kind::local, while a
  // date the table treats as impossible yields nullopt.
  const struct {
    const char* date;
    const char* sub_second;
    const char* offset;
    std::optional<CaptureTime> time;
  } cases[] = {
      {"2025:06:14 18:00:00", "", "", local(civil(2025, 6, 14, 18))},
      {"2025:06:14 18:00:00", "25", "+02:00", zoned(civil(2025, 6, 14, 18), 120, 250)},
      {"2025:06:14 18:00:00", "5", "-03:30", zoned(civil(2025, 6, 14, 18), -210, 500)},
      {"2025:06:14 18:00:00", "123456", "+14:00", zoned(civil(2025, 6, 14, 18), 840, 123)},
      {"2025:06:14 18:00:00 ", " 07 ", " +0530", zoned(civil(2025, 6, 14, 18), 330, 70)},
      {"2025-06-14 18:00:00", "", "", local(civil(2025, 6, 14, 18))},  // dashes, as some phones write
      {"2024:02:29 23:59:59", "", "", local(civil(2024, 2, 29, 23, 59, 59))},
      {"1969:12:30 10:00:00", "", "", local(civil(1969, 12, 30, 10))},
      // A malformed fraction or offset is left out, the date kept.
      {"2025:06:14 18:00:00", "1a", "+2:00", local(civil(2025, 6, 14, 18))},
      {"2025:06:14 18:00:00", "", "+15:00", local(civil(2025, 6, 14, 18))},
      {"2025:06:14 18:00:00", "", "+02:60", local(civil(2025, 6, 14, 18))},
      {"2025:06:14 18:00:00", "", "   :  ", local(civil(2025, 6, 14, 18))},
      // Dates that cannot be.
      {"0000:00:00 00:00:00", "", "", std::nullopt},
      {"    :  :     :  :  ", "", "", std::nullopt},
      {"", "", "", std::nullopt},
      {"2025:13:01 12:00:00", "", "", std::nullopt},
      {"2025:00:10 12:00:00", "", "", std::nullopt},
      {"2025:06:32 12:00:00", "", "", std::nullopt},
      {"2025:02:29 12:00:00", "", "", std::nullopt},
      {"2025:06:14 25:00:00", "", "", std::nullopt},
      {"2025:06:14 18:60:00", "", "", std::nullopt},
      {"2025:06:14 18:00:60", "", "", std::nullopt},
      {"1970:01:01 00:00:00", "", "", std::nullopt},
      {"1970:07:01 12:00:00", "", "", std::nullopt},
      {"1969:12:31 19:00:00", "", "", std::nullopt},  // 1970 shifted by a zone west of UTC
      {"1904:01:01 00:00:00", "", "", std::nullopt},
      {"1799:12:31 12:00:00", "", "", std::nullopt},
      {"2025:06:14", "", "", std::nullopt},
      {"2025:06:14 18:00", "", "", std::nullopt},
      {"2025:06:14 18:00:00x", "", "", std::nullopt},
      {"2025:6:14 18:00:00", "", "", std::nullopt},
  };
  // The streamed text names the failing row, because EXPECT_EQ alone would not show which case it
  // came from.
  for (const auto& c : cases)
    EXPECT_EQ(exif_date_time(c.date, c.sub_second, c.offset), c.time)
        << c.date << " / " << c.sub_second << " / " << c.offset;
}

TEST(CaptureDateText, IsoDatesAsXmpAndQuickTimeWriteThem) {
  // 'Z' is expected to give a UTC time, an explicit offset a zoned time, and no zone a local time.
  // Both "+0200" and "-07:00" forms are accepted, and so is EXIF's colon-separated date.
  const struct {
    const char* text;
    std::optional<CaptureTime> time;
  } cases[] = {
      {"2025-06-14T18:05:00+0200", zoned(civil(2025, 6, 14, 18, 5), 120)},
      {"2025-06-14T18:05:00-07:00", zoned(civil(2025, 6, 14, 18, 5), -420)},
      {"2025-06-14T18:05:00.25+02:00", zoned(civil(2025, 6, 14, 18, 5), 120, 250)},
      {"2025-06-14T16:05:00Z", utc(civil(2025, 6, 14, 16, 5))},
      {"2025-06-14T16:05Z", utc(civil(2025, 6, 14, 16, 5))},
      {"2025-06-14T18:05:07", local(civil(2025, 6, 14, 18, 5, 7))},
      {"2025:06:14 18:05:07", local(civil(2025, 6, 14, 18, 5, 7))},
      {"2025-06-14", std::nullopt},  // a day without a time places nothing in it
      {"2025-06-14T18:05:00+02:00junk", std::nullopt},
      {"2025-06-14T18:05:00+2", std::nullopt},
      {"1904-01-01T00:00:00Z", std::nullopt},
      {"2025-13-14T18:05:00Z", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(iso_date_time(c.text), c.time) << c.text;
}

TEST(CaptureTimeReader, PicturesInEveryContainer) {
  // The fraction "123" and the offset "+02:00" are expected as 123 ms and 120 minutes.
  const std::string phone = exif_original("2025:06:14 18:00:00", "123", "+02:00");
  const CaptureTime phone_time = zoned(civil(2025, 6, 14, 18), 120, 123);
  // An attribute-form property; the trailing '>' closes the rdf:Description start tag.
  const std::string xmp = xmp_packet("xmp:CreateDate='2025-06-14T09:30:00+01:00'>");
  const CaptureTime xmp_time = zoned(civil(2025, 6, 14, 9, 30), 60);
  // Carries only CreateDate (0x9004) with its own offset (0x9012) and no original date. In the
  // HEIC case it shows EXIF taking precedence over XMP.
  const std::string both_created = tiff({}, {ascii(0x9004, "2025:06:13 08:00:00"), ascii(0x9012, "-05:00")});
  const struct {
    const char* what;
    std::string bytes;
    std::optional<CaptureTime> time;
  } cases[] = {
      {"JPEG: the original date, its fraction and offset", jpeg(phone), phone_time},
      {"JPEG, big-endian EXIF without offset", jpeg(exif_original("2019:01:02 03:04:05", "", "", true)),
       local(civil(2019, 1, 2, 3, 4, 5))},
      {"JPEG: the original date cannot be, so CreateDate with its own offset",
       jpeg(tiff({}, {ascii(0x9003, "2025:13:01 00:00:00"), ascii(0x9011, "+02:00"),
                      ascii(0x9004, "2025:06:13 08:00:00"), ascii(0x9012, "-05:00")})),
       zoned(civil(2025, 6, 13, 8), -300)},
      {"JPEG: ModifyDate in IFD0 with OffsetTime in the EXIF directory",
       jpeg(tiff({ascii(0x0132, "2021:11:05 07:08:09")}, {ascii(0x9010, "+09:00"), ascii(0x9011, "+01:00")})),
       zoned(civil(2021, 11, 5, 7, 8, 9), 540)},
      {"JPEG: EXIF without dates, then XMP", jpeg(tiff({ascii(0x010F, "Maker")}, {}), xmp), xmp_time},
      {"JPEG: zeroed EXIF date, then XMP", jpeg(exif_original("0000:00:00 00:00:00"), xmp), xmp_time},
      {"JPEG: EXIF before XMP", jpeg(phone, xmp), phone_time},
      {"JPEG: XMP's original date before its other dates",
       jpeg("", xmp_packet("xmp:CreateDate='2020-01-01T00:00:00'>"
                           "<exif:DateTimeOriginal>2019-05-05T05:05:05.5Z</exif:DateTimeOriginal>")),
       utc(civil(2019, 5, 5, 5, 5, 5), 500)},
      {"JPEG: XMP's photoshop:DateCreated as an element",
       jpeg("", xmp_packet("><photoshop:DateCreated>2018-02-03T04:05:06</photoshop:DateCreated>")),
       local(civil(2018, 2, 3, 4, 5, 6))},
      {"JPEG: a longer name that only ends like the property",
       jpeg("", xmp_packet("foo:xmp:CreateDate='2020-01-01T00:00:00'>")), std::nullopt},
      {"JPEG without metadata", jpeg(""), std::nullopt},
      {"JPEG cut inside the EXIF block", jpeg(phone).substr(0, 60), std::nullopt},
      {"EXIF after the image data is not read", "\xFF\xD8" + jpeg_segment(0xDA, "x") + jpeg(phone).substr(2),
       std::nullopt},
      {"PNG: eXIf chunk", png(png_chunk("eXIf", phone)), phone_time},
      {"PNG: eXIf chunk with the EXIF header", png(png_chunk("eXIf", std::string("Exif\0\0", 6) + phone)), phone_time},
      {"PNG: raw profile in a text chunk",
       png(png_chunk("tEXt",
                     std::string("Raw profile type exif\0", 22) + raw_profile("Exif" + std::string(2, '\0') + phone))),
       phone_time},
      {"PNG: XMP in an international text chunk",
       png(png_chunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp)), xmp_time},
      {"PNG: compressed XMP is not read", png(png_chunk("iTXt", std::string("XML:com.adobe.xmp\0\1\0\0\0", 22) + xmp)),
       std::nullopt},
      {"PNG: metadata after the image data is not read", png("", png_chunk("eXIf", phone)), std::nullopt},
      {"PNG screenshot without metadata", png(""), std::nullopt},
      {"WebP: EXIF chunk after the image", webp(riff_chunk("EXIF", phone)), phone_time},
      {"WebP: EXIF chunk with the EXIF header, of odd size",
       webp(riff_chunk("EXIF", std::string("Exif\0\0", 6) + phone + "!")), phone_time},
      {"WebP: XMP chunk", webp(riff_chunk("XMP ", xmp)), xmp_time},
      {"HEIC: Exif item in the media data", heic(phone), phone_time},
      {"HEIC: Exif item in the meta box's item data", heic(phone, "", true), phone_time},
      {"HEIC: Exif item without dates, then the XMP item", heic(tiff({ascii(0x010F, "Maker")}, {}), xmp), xmp_time},
      {"HEIC: both, EXIF first", heic(both_created, xmp), zoned(civil(2025, 6, 13, 8), -300)},
      {"unknown container", "GIF89a" + phone, std::nullopt},
      {"empty file", "", std::nullopt},
  };
  // The expected times show an order of precedence: within EXIF, the original date before
  // CreateDate and ModifyDate; EXIF before XMP; and nothing read after the image data starts.
  for (const auto& c : cases) EXPECT_EQ(read(c.bytes), c.time) << c.what;
}

TEST(CaptureTimeReader, ClipsByTheirLocalTimeElseTheMovieHeader) {
  // The same instant is expected back as a UTC time when only the movie header supplies it.
  const int64_t june = civil(2025, 6, 14, 16, 5);
  // The movie header counts seconds from 1904, so k1904 is subtracted to turn Unix seconds into
  // that count.
  const std::string header = movie_header(0, june - k1904);
  const struct {
    const char* what;
    std::string bytes;
    std::optional<CaptureTime> time;
  } cases[] = {
      {"iPhone: the creation date in the movie's metadata",
       clip(header + creation_date_meta("2025-06-14T18:05:00+0200", false)), zoned(civil(2025, 6, 14, 18, 5), 120)},
      {"the creation date in the user data's ISO metadata box",
       clip(header + box("udta", creation_date_meta("2025-06-14T18:05:00+0200", true))),
       zoned(civil(2025, 6, 14, 18, 5), 120)},
      {"Android: the movie header alone", clip(header), utc(june)},
      {"the movie header of version 1, 64-bit", clip(movie_header(1, june - k1904)), utc(june)},
      {"the movie header of version 1 past 2040", clip(movie_header(1, civil(2045, 1, 1) - k1904)),
       utc(civil(2045, 1, 1))},
      {"a creation date that cannot be, then the movie header",
       clip(header + creation_date_meta("0000-00-00T00:00:00+0000", false)), utc(june)},
      {"an empty movie header (1904)", clip(movie_header(0, 0)), std::nullopt},
      {"a movie header of the Unix epoch", clip(movie_header(0, -k1904)), std::nullopt},
      {"the movie before its data, as for streaming",
       kMovieBrand + box("moov", header) + box("mdat", std::string(64, '\x55')), utc(june)},
      {"an old movie without a file type box", box("wide", "") + box("mdat", "x") + box("moov", header), utc(june)},
      {"a last box of size 0, which runs to the end", kMovieBrand + number(0, 4) + "moov" + header, utc(june)},
      {"a movie header cut short", clip(header).substr(0, clip(header).size() - 90), std::nullopt},
      {"media data claiming more than the file", kMovieBrand + number(1u << 30, 4) + "mdat" + box("moov", header),
       std::nullopt},
  };
  // The cases show metadata's creation date preferred over the movie header, and the 1904 zero and
  // the Unix epoch rejected as dates that cannot be.
  for (const auto& c : cases) EXPECT_EQ(read(c.bytes), c.time) << c.what;
}

// A file of any size, mostly zeros: the given parts at their offsets. Counts what is read.
class SparseFile : public ByteRange {
 public:
  // Parts are keyed by offset. Overlapping parts are copied in offset order, so a later part wins
  // where they overlap.
  SparseFile(uint64_t size, std::map<uint64_t, std::string> parts) : size_(size), parts_(std::move(parts)) {}
  uint64_t size() const override { return size_; }
  // Every call counts as a read, even one past the end. That read returns 0 bytes rather than
  // failing.
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    ++reads;
    if (offset >= size_) return 0;
    // Clamped to what remains of the file, so a read near the end returns fewer bytes than asked.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(into.size(), size_ - offset));
    bytes_read += count;
    // Zero-fills first, so every byte not covered by a part reads as zero.
    std::memset(into.data(), 0, count);
    for (const auto& [at, bytes] : parts_) {
      // The overlap of this part with the requested window. A part at 100 of 10 bytes, read from
      // offset 105 for 20 bytes, gives begin 105 and end 110, so 5 bytes are copied from the
      // part's byte 5 into the buffer's byte 0.
      const uint64_t begin = std::max(at, offset), end = std::min(at + bytes.size(), offset + count);
      if (begin < end) std::memcpy(into.data() + (begin - offset), bytes.data() + (begin - at), end - begin);
    }
    return count;
  }
  // Public so tests can check how much was read. bytes_read counts only bytes within the file.
  uint64_t bytes_read = 0, reads = 0;

 private:
  uint64_t size_;
  std::map<uint64_t, std::string> parts_;
};

TEST(CaptureTimeReader, ReadsTheMovieAtTheEndOfAHugeClipAndLittleElse) {
  // 6 GB of media data with a 64-bit size, then the movie: its header, a track's large tables that
  // must not be read, and the metadata.
  const uint64_t data_size = 6'000'000'000;
  // A size field of 1 means a 64-bit size follows the type. That size, data_size, counts mdat's
  // own 16-byte header.
  const std::string start = kMovieBrand + number(1, 4) + "mdat" + number(data_size, 8);
  // A megabyte of sample tables that the reader must skip by its size rather than read.
  const std::string tables = box("trak", box("stbl", std::string(1'000'000, '\0')));
  const std::string movie = box("moov", movie_header(0, civil(2025, 6, 14) - k1904) + tables +
                                            creation_date_meta("2025-06-14T18:05:00+0200", false));
  // The mdat header starts 16 bytes before the end of start, and mdat runs data_size bytes from
  // there. The movie is placed exactly where mdat ends, which puts it over six gigabytes in.
  SparseFile file(start.size() - 16 + data_size + movie.size(), {{0, start}, {start.size() - 16 + data_size, movie}});
  EXPECT_EQ(read_capture_time(file), zoned(civil(2025, 6, 14, 18, 5), 120));
  // These bounds are met only if the reader skips mdat and the tables by their sizes instead of
  // scanning them.
  EXPECT_LT(file.bytes_read, 4096u);
  EXPECT_LT(file.reads, 20u);
}

TEST(CaptureTimeReader, ReadsAJpegsMetadataNotItsImageData) {
  const std::string head = jpeg(exif_original("2025:06:14 18:00:00"));
  // Twelve megabytes of zeros follow the metadata, standing for image data the reader must not
  // touch.
  SparseFile file(12'000'000, {{0, head}});
  EXPECT_EQ(read_capture_time(file), local(civil(2025, 6, 14, 18)));
  // The reader may read a little past the head, up to 64 bytes, but not into the rest of the file.
  EXPECT_LT(file.bytes_read, head.size() + 64);
}

// Hostile files end without a time and without reading much: boxes and segments that claim more than
// the file, that point at themselves, or that are too small to move on.
TEST(CaptureTimeReader, HostileFilesEndCheaply) {
  const std::string header = movie_header(0, civil(2025, 6, 14) - k1904);
  // Built the same way as the Exif item in heic(): a 4-byte TIFF offset, the identifier, then
  // TIFF.
  const std::string exif_item = number(6, 4) + std::string("Exif\0\0", 6) + exif_original("2025:06:14 18:00:00");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a box smaller than its header", kMovieBrand + number(4, 4) + "moov" + header},
      {"a 64-bit size below the header", kMovieBrand + number(1, 4) + "moov" + number(8, 8) + header},
      {"a movie header claiming 4 GB", kMovieBrand + box("moov", number(0xFFFFFFFF, 4) + "mvhd")},
      {"a metadata box claiming 4 GB", kMovieBrand + box("moov", number(0xFFFFFFF0, 4) + "meta" + std::string(8, 0))},
      {"keys counting 4 billion",
       clip(box("meta", full_box("keys", 0, number(0xFFFFFFFF, 4) + number(8, 4) + "mdta")))},
      {"a HEIF meta box of 4 GB", kHeicBrand + number(0xFFFFFFFF, 4) + "meta" + std::string(64, '\0')},
      {"an item location of 4 billion items and extents",
       kHeicBrand +
           full_box("meta", 0,
                    full_box("iinf", 0, number(1, 2) + full_box("infe", 2, number(1, 2) + number(0, 2) + "Exif\0")) +
                        full_box("iloc", 2,
                                 number(0, 2) + number(0xFFFFFFFF, 4) + number(1, 4) + number(0, 2) + number(0, 2) +
                                     number(0xFFFF, 2)))},
      {"an Exif item of 4 GB",
       kHeicBrand +
           full_box("meta", 0,
                    full_box("iinf", 0, number(1, 2) + full_box("infe", 2, number(1, 2) + number(0, 2) + "Exif\0")) +
                        full_box("iloc", 0,
                                 number(0x4400, 2) + number(1, 2) + number(1, 2) + number(0, 2) + number(1, 2) +
                                     number(0, 4) + number(0xFFFFFFFF, 4)))},
      {"an Exif item whose TIFF offset is past its end",
       kHeicBrand +
           full_box("meta", 0,
                    full_box("iinf", 0, number(1, 2) + full_box("infe", 2, number(1, 2) + number(0, 2) + "Exif\0")) +
                        full_box("iloc", 0,
                                 number(0x4400, 2) + number(1, 2) + number(1, 2) + number(0, 2) + number(1, 2) +
                                     number(0, 4) + number(4, 4)))},
      {"a JPEG of fill bytes", "\xFF\xD8" + std::string(100'000, '\xFF')},
      {"a JPEG segment of length 0", "\xFF\xD8\xFF\xE1" + std::string(2, '\0') + exif_item},
      {"an EXIF directory pointing at itself",
       jpeg(std::string("II*\0", 4) + number(8, 4, false) + number(1, 2, false) + number(0x8769, 2, false) +
            number(4, 2, false) + number(1, 4, false) + number(8, 4, false) + number(0, 4))},
      {"a PNG chunk claiming 4 GB", png(number(0xFFFFFFFF, 4) + "eXIf")},
      {"a WebP chunk claiming 4 GB", webp("EXIF" + number(0xFFFFFFFF, 4, false))},
  };
  for (const auto& c : cases) {
    SparseFile file(c.bytes.size(), {{0, c.bytes}});
    EXPECT_EQ(read_capture_time(file), std::nullopt) << c.what;
    // Each case must both fail and stay within twice its own size plus 4 KB read. A reader that
    // looped or believed a claimed size would pass this bound.
    EXPECT_LT(file.bytes_read, 2 * c.bytes.size() + 4096) << c.what;
  }
}

// A file that cannot be read at all, or whose reads fail past its first bytes.
class FailingFile : public ByteRange {
 public:
  FailingFile(std::string bytes, uint64_t readable) : bytes_(std::move(bytes)), readable_(readable) {}
  uint64_t size() const override { return bytes_.size(); }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    // A read fails if any part of it reaches past readable_. A read past the file's end but below
    // readable_ is still passed to the in-memory range.
    if (offset + into.size() > readable_) return std::nullopt;
    // Builds a fresh in-memory range over the bytes on every read.
    MemoryByteRange memory(bytes_);
    return memory.read_at(offset, into);
  }

 private:
  std::string bytes_;
  uint64_t readable_;
};

TEST(CaptureTimeReader, AFileThatCannotBeReadTellsNoTime) {
  const std::string photo = jpeg(exif_original("2025:06:14 18:00:00"));
  // The photo's EXIF segment starts at byte 20, after the 2-byte SOI and the 18-byte APP0. So 12
  // fails inside APP0, 40 fails just past the TIFF header, and 0 fails on the first read.
  for (const uint64_t readable : {uint64_t{0}, uint64_t{12}, uint64_t{40}}) {
    FailingFile file(photo, readable);
    EXPECT_EQ(read_capture_time(file), std::nullopt) << readable;
  }
  // readable lies past the end, so no read fails; this shows the failures above come from the read
  // errors alone.
  FailingFile whole(photo, photo.size() + 1'000'000);
  EXPECT_EQ(read_capture_time(whole), local(civil(2025, 6, 14, 18)));
}

}  // namespace
}  // namespace tavo
