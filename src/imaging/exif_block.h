// How EXIF and XMP blocks are marked inside the containers that carry them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavo {

// A JPEG's APP1 segment holds EXIF after this header, or XMP after kXmpHeader; PNG, WebP and HEIF
// writers put the EXIF header before the TIFF structure or leave it out.
inline constexpr uint8_t kApp1Marker = 0xE1;
inline constexpr std::string_view kExifHeader{"Exif\0\0", 6};
inline constexpr std::string_view kXmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};

// The TIFF structure of an EXIF block, with or without the EXIF header before it.
inline std::string_view tiff_of_exif_block(std::string_view block) {
  return block.starts_with(kExifHeader) ? block.substr(kExifHeader.size()) : block;
}

}  // namespace tavo
