// Text rules of the Windows platform: the core's UTF-8 against the UTF-16 of the W functions, and the
// extended-length form of paths.
#include "platform/win32/win32_text.h"

#include "text/utf8.h"

namespace tavo {

namespace {

// A UTF-8 continuation byte has the bit pattern 10xxxxxx.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void append_utf16(std::wstring& out, unsigned code_point) {
  if (code_point < 0x10000) {
    out.push_back(static_cast<wchar_t>(code_point));
  } else {
    // Above the BMP a pair is needed: U+1F600 less 0x10000 is 0xF600, giving 0xD800+0x3D = 0xD83D
    // and 0xDC00+0x200 = 0xDE00.
    code_point -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code_point >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF)));
  }
}

}  // namespace

std::string to_utf8(std::wstring_view text) {
  std::string out;
  // The wide text is copied into a u16string because the shared converter takes char16_t; keep
  // writes each lone surrogate rather than losing it.
  utf16_to_utf8(std::u16string(text.begin(), text.end()), out, LoneSurrogate::keep);
  return out;
}

bool entry_name_to_utf8(std::u16string_view name, std::string& out) {
  return utf16_to_utf8(name, out, LoneSurrogate::drop);
}

std::wstring to_wide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    // ED A0..BF xx is a surrogate in the generalized form that to_utf8 writes for unpaired ones.
    if (byte(i) == 0xED && i + 2 < text.size() && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF &&
        is_continuation(byte(i + 2))) {
      // The top bits D come from ED, then six bits from each continuation byte: ED A0 80 gives
      // 0xD800 and ED BF BF gives 0xDFFF.
      out.push_back(static_cast<wchar_t>(0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F)));
      i += 3;
      continue;
    }
    // Starts at one so that a bad byte always moves the scan forward; the length check may widen
    // it to cover the whole ill-formed sequence.
    size_t bad_length = 1;
    const size_t length = utf8_sequence_length(text.substr(i), bad_length);
    if (length == 0) {
      out.push_back(L'\uFFFD');
      i += bad_length;
      continue;
    }
    append_utf16(out, decode_utf8(text.substr(i, length)));
    i += length;
  }
  return out;
}

std::wstring box_text(std::string_view text) {
  std::wstring out = to_wide(text);
  for (auto& unit : out) {
    if (unit == L'\n') unit = L'\r';
  }
  return out;
}

std::wstring extended_length_path(std::wstring path) {
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
  // The two leading backslashes are dropped, so \\server\share becomes \\?\UNC\server\share.
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  // Only "X:\" counts; "C:foo" and relative paths keep the system's parsing.
  const bool drive_path = path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
                          ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
  return drive_path ? L"\\\\?\\" + path : path;
}

}  // namespace tavo
