// The POSIX platform's reader for the picture-folder lookup: the environment and the XDG user-dirs file.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/posix/posix_platform.h"

namespace tavo {

namespace {

// Answers the reader's three questions from the process environment, whole-file reads and stat.
class PosixUserDirs final : public UserDirsReader {
 public:
  std::optional<std::string> environment(std::string_view name) override {
    const char* value = std::getenv(std::string(name).c_str());
    // An unset variable gives nullopt, while one set to empty text still gives a value.
    if (!value) return std::nullopt;
    return value;
  }
  std::optional<std::string> file_text(const std::string& path) override {
    // Binary mode keeps the bytes unchanged; a file that cannot be opened gives nullopt.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool is_folder(const std::string& path) override {
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as one; any stat failure gives
    // false.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
};

}  // namespace

UserDirsReader* PosixPlatform::user_dirs() {
  // One reader, built at the first call, is shared by every later call.
  static PosixUserDirs reader;
  return &reader;
}

}  // namespace tavo
