// Fuzz target: the order of a folder's pictures. The input is split at '/' into up to 16 names, each
// ending in a picture extension picked by its first byte. Whatever order the folder lists them in, the
// page holds the same names in the same order, and that order agrees with a reference that compares
// the pattern, then the names' UTF-16 units upper-cased after the Unicode Character Database, then
// their bytes: a strict total order.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "discovery/picture_listing.h"
#include "discovery/picture_patterns.h"
#include "fake_platform.h"
#include "oracles.h"
#include "unicode_upper_case.h"

namespace {

using tavo::fuzz::check;

constexpr std::string_view kExtensions[] = {".jpg", ".JPEG", ".jfif", ".Svg", ".png", ".GIF", ".webp", ".ico"};

// The UTF-16 units a case-blind file system compares: each well-formed character's units, upper-cased
// unit by unit, and each byte of an ill-formed sequence as one unit 0xDC00 + byte.
std::u16string compared_units(std::string_view name) {
  std::u16string units;
  size_t i = 0;
  while (i < name.size()) {
    size_t length = 0;
    for (size_t candidate = 1; candidate <= 4 && i + candidate <= name.size(); ++candidate) {
      const auto one = tavo::fuzz::decode_strict_utf8(name.substr(i, candidate));
      if (one && one->size() == 1) {
        length = candidate;
        break;
      }
    }
    if (length == 0) {
      units.push_back(static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(name[i])));
      ++i;
      continue;
    }
    const char32_t c = tavo::fuzz::decode_strict_utf8(name.substr(i, length))->front();
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(tavo::fuzz::unicode_upcase_unit(static_cast<char16_t>(c)));
    }
    i += length;
  }
  return units;
}

std::vector<std::string> page_order(const std::vector<std::string>& listed) {
  tavo::FakePlatform platform;
  platform.add_folder("p/");
  for (const auto& name : listed) platform.add_file("p/", name);
  tavo::PictureListing listing;
  check(listing.scan(platform, "p/").ok(), "the listing failed");
  std::vector<std::string> order;
  for (size_t i = 0; i < listing.size(); ++i) order.emplace_back(listing.name(i));
  return order;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names;
  for (size_t start = 0; start <= input.size() && names.size() < 16;) {
    const size_t end = std::min(input.find('/', start), input.size());
    const std::string_view piece = input.substr(start, end - start);
    if (!piece.empty() && piece.find('\0') == std::string_view::npos) {
      const std::string name = std::string(piece.substr(1)) + std::string(kExtensions[piece[0] & 7]);
      if (tavo::picture_pattern(name) && !tavo::is_thumbnail(name)) names.push_back(name);
    }
    start = end + 1;
  }

  const std::vector<std::string> order = page_order(names);
  std::vector<std::string> sorted_input = names, sorted_order = order;
  std::sort(sorted_input.begin(), sorted_input.end());
  std::sort(sorted_order.begin(), sorted_order.end());
  check(sorted_order == sorted_input, "the page does not hold exactly the folder's pictures");

  const auto reference_key = [](const std::string& name) {
    return std::make_tuple(*tavo::picture_pattern(name), compared_units(name), name);
  };
  for (size_t i = 1; i < order.size(); ++i)
    check(reference_key(order[i - 1]) <= reference_key(order[i]), "two neighbours on the page are out of order");

  // Any order of listing gives the same page.
  std::vector<std::string> shuffled = names;
  std::reverse(shuffled.begin(), shuffled.end());
  check(page_order(shuffled) == order, "the reversed listing gives another order");
  std::shuffle(shuffled.begin(), shuffled.end(), std::minstd_rand(static_cast<unsigned>(size)));
  check(page_order(shuffled) == order, "a shuffled listing gives another order");
  return 0;
}
