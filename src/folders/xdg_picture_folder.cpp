// Finds the user's picture folder, where the folder dialog opens, from the XDG user-dirs file.
#include "folders/xdg_picture_folder.h"

namespace tavo {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view skip_blanks(std::string_view text) {
  const size_t at = text.find_first_not_of(kBlanks);
  return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The folder without trailing separators; the root stays "/".
std::string without_trailing_separators(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path.append(name);
}

// A value as the shell would read it from the file, which is written as a shell script: in double
// quotes a backslash escapes $ ` " and itself, in single quotes nothing is special, and a bare word
// ends at a blank or a comment. Only a leading $HOME is expanded, the one reference the file format
// has. Text after the value is ignored. nullopt for an unterminated quote.
struct ShellWord {
  std::string text;
  bool starts_with_home = false;
};

std::optional<ShellWord> read_value(std::string_view line) {
  ShellWord word;
  const char quote = !line.empty() && (line[0] == '"' || line[0] == '\'') ? line[0] : '\0';
  if (quote) line.remove_prefix(1);
  if (quote != '\'' && consume(line, "$HOME")) {
    // $HOMEDIR would be another variable; $HOME must end the value or be followed by a separator.
    const char next = line.empty() ? '\0' : line[0];
    if (next != '\0' && next != '/' && next != quote && (quote || kBlanks.find(next) == std::string_view::npos)) {
      return std::nullopt;
    }
    word.starts_with_home = true;
  }
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote && c == quote) return word;
    if (!quote && (c == '#' || kBlanks.find(c) != std::string_view::npos)) return word;
    if (c == '\\' && quote != '\'' && i + 1 < line.size() &&
        (!quote || std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos)) {
      word.text.push_back(line[++i]);
    } else {
      word.text.push_back(c);
    }
  }
  if (quote) return std::nullopt;
  return word;
}

}  // namespace

std::optional<std::string> user_dir_assignment(std::string_view file_text, std::string_view key,
                                               std::string_view home) {
  std::optional<std::string> found;
  while (!file_text.empty()) {
    const size_t end = file_text.find('\n');
    std::string_view line = file_text.substr(0, end);
    file_text.remove_prefix(end == std::string_view::npos ? file_text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);

    // KEY="value", as xdg-user-dirs-update writes it; blanks around the = are tolerated, as in files
    // edited by hand. Comment lines start with #.
    line = skip_blanks(line);
    if (!consume(line, key)) continue;
    line = skip_blanks(line);
    if (!consume(line, "=")) continue;
    const auto value = read_value(skip_blanks(line));
    if (!value) continue;
    if (value->starts_with_home) {
      if (home.empty()) continue;
      found = without_trailing_separators(std::string(home) + value->text);
    } else if (value->text.starts_with('/')) {
      found = without_trailing_separators(value->text);
    }
  }
  return found;
}

std::string xdg_picture_folder(UserDirsReader& reader) {
  // Both variables must hold absolute paths; the XDG base directory rules ignore a relative one.
  const auto absolute_variable = [&](std::string_view name) {
    const auto value = reader.environment(name);
    return value && value->starts_with('/') ? without_trailing_separators(*value) : std::string();
  };
  const std::string home = absolute_variable("HOME");
  std::string config = absolute_variable("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = joined(home, ".config");

  if (!config.empty()) {
    if (const auto text = reader.file_text(joined(config, "user-dirs.dirs"))) {
      if (auto folder = user_dir_assignment(*text, "XDG_PICTURES_DIR", home); folder && reader.is_folder(*folder))
        return std::move(*folder);
    }
  }
  if (home.empty()) return home;
  if (std::string pictures = joined(home, "Pictures"); reader.is_folder(pictures)) return pictures;
  return home;
}

}  // namespace tavo
