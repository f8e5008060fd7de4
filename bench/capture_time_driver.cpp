// Reads the capture times of the files named on its command line (or of every file in the folders
// named), each through pread, for bench/capture_times.sh and the end-to-end tests; or, as the
// benchmark's reference, just each file's first 64 KiB.
//   capture_time_driver times PATH...   one line a file: name, then local|local_zoned|utc, local or UTC
//                                       seconds, milliseconds and offset in minutes; or "none"
//   capture_time_driver head PATH...    one line a file: name and how many of its first 64 KiB it read
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/capture_time_reader.h"
#include "platform/posix/file_descriptor.h"

namespace {

// One open file, read as the program's own platform reads it.
class PreadFile : public tavo::ByteRange {
 public:
  PreadFile(int descriptor, uint64_t size) : descriptor_(descriptor), size_(size) {}
  uint64_t size() const override { return size_; }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    return tavo::read_fully_at(descriptor_, offset, into);
  }

 private:
  int descriptor_;
  uint64_t size_;
};

const char* kind_name(tavo::CaptureTime::Kind kind) {
  switch (kind) {
    case tavo::CaptureTime::Kind::local:
      return "local";
    case tavo::CaptureTime::Kind::local_zoned:
      return "local_zoned";
    case tavo::CaptureTime::Kind::utc:
      return "utc";
    case tavo::CaptureTime::Kind::file_time:
      return "file_time";
  }
  return "?";
}

void read_time(const std::string& path, int descriptor, uint64_t size) {
  PreadFile file(descriptor, size);
  const auto time = tavo::read_capture_time(file);
  if (!time) {
    std::printf("%s\tnone\n", path.c_str());
    return;
  }
  std::printf("%s\t%s\t%" PRId64 "\t%d\t%d\n", path.c_str(), kind_name(time->kind), time->seconds, time->milliseconds,
              time->offset_minutes);
}

void read_head(const std::string& path, int descriptor, uint64_t) {
  static std::vector<char> buffer(64 * 1024);
  const ssize_t got = pread(descriptor, buffer.data(), buffer.size(), 0);
  std::printf("%s\t%zd\n", path.c_str(), got);
}

void visit(const std::string& path, void (*work)(const std::string&, int, uint64_t)) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    return;
  }
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    DIR* folder = opendir(path.c_str());
    if (!folder) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(folder);
    for (const std::string& name : names) visit(path + "/" + name, work);
    return;
  }
  work(path, descriptor, static_cast<uint64_t>(status.st_size));
  close(descriptor);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc < 3 || (mode != "times" && mode != "head")) {
    std::fprintf(stderr, "usage: %s times|head PATH...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) visit(argv[i], mode == "times" ? read_time : read_head);
  return 0;
}
