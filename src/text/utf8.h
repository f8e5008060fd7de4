// The one UTF-8 codec: code points to UTF-8 and back, and UTF-16 units to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Appends one code point as UTF-8. A surrogate code point gets the three-byte form that strict
// UTF-8 forbids; the Windows path conversion asks for that to carry unpaired surrogates of paths,
// and the listing's order keys to write every UTF-16 unit in an order-keeping form.
void append_utf8(std::string& out, char32_t code_point);

// What becomes of a surrogate without its partner when UTF-16 turns into UTF-8.
enum class LoneSurrogate {
  drop,  // left out: the text is valid UTF-8, as a name shown on the page must be
  keep,  // written in the three-byte form (known as WTF-8), so a Windows path survives the round trip
};

// Replaces out with the UTF-8 form of the UTF-16 units. Filling the caller's string lets a listing
// reuse one buffer for every name. False when a lone surrogate was dropped: out then stands for
// other units than those given.
bool utf16_to_utf8(std::u16string_view units, std::string& out, LoneSurrogate lone);

// Length of the well-formed UTF-8 sequence at the start of text, or 0 when it is ill-formed;
// max_subpart receives how many bytes a decoder replaces by one U+FFFD in that case.
size_t utf8_sequence_length(std::string_view text, size_t& max_subpart);

// The code point of one well-formed sequence, whose length utf8_sequence_length gave.
char32_t decode_utf8(std::string_view sequence);

// Appends the bytes as valid UTF-8: each ill-formed sequence becomes one U+FFFD.
void append_valid_utf8(std::string& out, std::string_view text);

}  // namespace tavo
