// Writes a table of fixed lines in which a few slots, written {{name}}, take values of the run.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "text/line_writer.h"

namespace tavo {

using Slot = std::pair<std::string_view, std::string_view>;  // name, value

// Writes every line followed by CR LF, each {{name}} replaced by its slot's value.
void write_lines(LineWriter& out, std::span<const std::string_view> lines, std::span<const Slot> slots = {});

}  // namespace tavo
