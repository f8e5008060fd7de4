// The forms of a file name on the page: its source address and its display name.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Appends one code point as UTF-8. A surrogate code point gets the three-byte form that strict
// UTF-8 forbids; the Windows platform asks for that to carry unpaired surrogates of paths, and the
// listing's order keys to write every UTF-16 unit in an order-keeping form.
void append_utf8(std::string& out, char32_t code_point);

// Replaces out with the UTF-8 form of the UTF-16 units; unpaired surrogates are dropped, never
// replaced. Filling the caller's string lets a listing reuse one buffer for every name.
void utf16_to_utf8(std::u16string_view units, std::string& out);

// Appends the name as a relative URL: every byte except - . / 0-9 A-Z _ a-z ~ becomes %XX.
// Works on the raw bytes, so a name that is not valid UTF-8 still addresses its file.
void append_source_address(std::string& out, std::string_view name);

// Appends the name as UTF-8 text; each ill-formed sequence becomes one U+FFFD.
void append_display_name(std::string& out, std::string_view name);

// Length of the well-formed UTF-8 sequence at the start of text, or 0 when it is ill-formed;
// max_subpart receives how many bytes a decoder replaces by one U+FFFD in that case.
size_t utf8_sequence_length(std::string_view text, size_t& max_subpart);

// The code point of one well-formed sequence, whose length utf8_sequence_length gave.
char32_t decode_utf8(std::string_view sequence);

}  // namespace tavo
