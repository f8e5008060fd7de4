// The time a picture was taken, as its XMP packet tells it.
#include "imaging/xmp_date_created.h"

#include "imaging/capture_date_text.h"

namespace tavo {

namespace {

// The writers of XMP use these prefixes for the namespaces of these properties; a packet that binds
// other prefixes to them is rare enough to read as having no date.
constexpr std::string_view kDateProperties[] = {"exif:DateTimeOriginal", "photoshop:DateCreated", "xmp:CreateDate"};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of the first attribute or element of that name: the text between the quotes after
// name= or between the element's tags.
std::optional<std::string_view> property_value(std::string_view packet, std::string_view name) {
  const auto skip_spaces = [&](size_t at) {
    while (at < packet.size() && is_space(packet[at])) ++at;
    return at;
  };
  for (size_t at = packet.find(name); at != std::string_view::npos; at = packet.find(name, at + 1)) {
    // A name inside a longer one (aux:xmp:CreateDate) or a closing tag does not count.
    if (at == 0 || !(packet[at - 1] == '<' || is_space(packet[at - 1]))) continue;
    size_t after = at + name.size();
    if (after < packet.size() && packet[after] == '>') {
      const size_t end = packet.find('<', after + 1);
      if (end == std::string_view::npos) return std::nullopt;
      return packet.substr(after + 1, end - after - 1);
    }
    after = skip_spaces(after);
    if (after >= packet.size() || packet[after] != '=') continue;
    after = skip_spaces(after + 1);
    if (after >= packet.size() || (packet[after] != '"' && packet[after] != '\'')) continue;
    const size_t end = packet.find(packet[after], after + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return packet.substr(after + 1, end - after - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<CaptureTime> xmp_date_created(std::string_view packet) {
  for (const std::string_view name : kDateProperties) {
    const auto value = property_value(packet, name);
    if (!value) continue;
    if (const auto time = iso_date_time(*value)) return time;
  }
  return std::nullopt;
}

}  // namespace tavo
