// Writes a table of fixed lines in which a few slots, written {{name}}, take values of the run.
#include "text/line_template.h"

#include <cstdlib>

namespace tavo {

namespace {

std::string_view slot_value(std::span<const Slot> slots, std::string_view name) {
  for (const auto& [slot_name, value] : slots)
    if (slot_name == name) return value;
  std::abort();  // a table names a slot that its writer does not fill: a programming error
}

}  // namespace

void write_lines(LineWriter& out, std::span<const std::string_view> lines, std::span<const Slot> slots) {
  for (std::string_view line : lines) {
    for (size_t open; (open = line.find("{{")) != std::string_view::npos;) {
      const size_t close = line.find("}}", open);
      out.part(line.substr(0, open));
      out.part(slot_value(slots, line.substr(open + 2, close - open - 2)));
      line.remove_prefix(close + 2);
    }
    out.line(line);
  }
}

}  // namespace tavo
