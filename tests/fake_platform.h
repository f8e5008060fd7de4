// An in-memory platform for unit tests: folders fed with add_file, written files and notices recorded.
// A subclass may make any listing, file creation, write, commit, opening or read fail through fault(),
// or the flush of the folder after a commit put the file in place.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tavo {

class FakePlatform : public Platform {
 public:
  struct Shown {
    Notice kind;
    std::string text;
  };

  // What the run will see.
  bool german = false;
  std::vector<std::string> starts = {"C:\\Tools\\"};
  LocalTime time{2024, 3, 5, 14, 7};
  std::optional<std::string> dialog_answer;  // nullopt: the user cancels
  std::function<void()> while_dialog_open;   // what happens to the folders meanwhile
  ShellFolderReader* shell_folder_reader = nullptr;
  UserDirsReader* user_dirs_reader = nullptr;
  bool has_dialog = true;
  bool terminal = false;             // whether notices go to a terminal
  std::function<bool()> stop;        // asked by stop_requested, once stop requests are taken
  std::set<std::string> unwritable;  // files whose writing fails
  std::set<std::string> read_only;   // files that only an attribute reset lets us replace
  // What open_for_reading finds beside the committed files: bytes and modification times (ms since
  // 1970 UTC), by path.
  std::map<std::string, std::string> contents;
  std::map<std::string, int64_t> modified;
  // The computer's offset from UTC in minutes at an instant; UTC itself unless a test says otherwise.
  std::function<int(int64_t)> zone = [](int64_t) { return 0; };

  // What the run did.
  std::vector<std::string> dialog_titles;
  std::vector<std::string> dialog_starts;
  std::vector<std::string> listed;
  std::map<std::string, std::string> files;  // committed files by path
  std::vector<Shown> notices;
  bool takes_stop_requests = false;
  std::vector<std::string> opened;  // files opened for reading, in any order (several threads open them)

  void add_folder(const std::string& folder) { folders_[folder]; }
  void add_file(const std::string& folder, const std::string& name) { folders_[folder].push_back({name, false}); }
  // A file with its bytes and, when given, its modification time.
  void add_file(const std::string& folder, const std::string& name, std::string bytes,
                std::optional<int64_t> modified_ms = std::nullopt) {
    add_file(folder, name);
    contents[folder + name] = std::move(bytes);
    if (modified_ms) modified[folder + name] = *modified_ms;
  }
  void add_directory(const std::string& folder, const std::string& name) { folders_[folder].push_back({name, true}); }
  // An entry as the system reports it, links and hidden folders included.
  void add_entry(const std::string& folder, const DirEntry& entry) {
    folders_[folder].push_back(
        {std::string(entry.name), entry.is_directory, entry.is_link, entry.is_hidden, entry.name_is_lossy});
  }

  bool user_prefers_german() override { return german; }
  std::vector<std::string> start_folders() override { return starts; }
  LocalTime now() override { return time; }
  ShellFolderReader* shell_folders() override { return shell_folder_reader; }
  UserDirsReader* user_dirs() override { return user_dirs_reader; }
  bool has_folder_dialog() override { return has_dialog; }
  std::optional<std::string> choose_folder(std::string_view start, std::string_view title) override {
    dialog_starts.emplace_back(start);
    dialog_titles.emplace_back(title);
    if (while_dialog_open) while_dialog_open();
    return dialog_answer;
  }
  Status list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) override {
    listed.push_back(folder);
    const auto found = folders_.find(folder);
    if (found == folders_.end()) return {"The system cannot find the path specified."};
    // A failing listing fails after its first entry, as a disk error part-way through would.
    bool first = true;
    for (const Entry& entry : found->second) {
      visit(DirEntry{entry.name, entry.is_directory, entry.is_link, entry.is_hidden, entry.name_is_lossy});
      if (first) {
        first = false;
        if (Status failed = fault("list", folder); !failed.ok()) return failed;
      }
    }
    return found->second.empty() ? fault("list", folder) : Status{};
  }
  CreatedFile create(const std::string& file, bool reset_attributes) override {
    if (Status failed = fault("create", file); !failed.ok()) return {nullptr, failed};
    if (read_only.count(file) && !reset_attributes) return {nullptr, {"Access is denied."}};
    return {std::make_unique<File>(*this, file), {}};
  }
  // Called from the run's reading threads: the maps are only read meanwhile, and fault() is called
  // under a lock.
  std::unique_ptr<InputFile> open_for_reading(const std::string& file) override {
    if (Status failed = locked_fault("open", file); !failed.ok()) return nullptr;
    const std::string* bytes = nullptr;
    if (const auto found = files.find(file); found != files.end()) bytes = &found->second;
    if (const auto found = contents.find(file); found != contents.end()) bytes = &found->second;
    if (!bytes) return nullptr;
    const auto time = modified.find(file);
    return std::make_unique<Input>(*this, file, *bytes,
                                   time == modified.end() ? std::nullopt : std::optional<int64_t>(time->second));
  }
  int utc_offset_minutes(int64_t utc_seconds) override { return zone(utc_seconds); }
  void notify(Notice kind, std::string_view text) override { notices.push_back({kind, std::string(text)}); }
  bool notice_on_terminal(Notice) override { return terminal; }
  void take_stop_requests() override { takes_stop_requests = true; }
  bool stop_requested() override { return takes_stop_requests && stop && stop(); }

 protected:
  // Called as each listing, creation, write and commit begins, and as a committed file's folder is
  // flushed ("flush"); an error makes that operation fail, a failing flush with the file in place.
  virtual Status fault(std::string_view /*operation*/, const std::string& /*path*/) { return {}; }

 private:
  Status locked_fault(std::string_view operation, const std::string& path) {
    const std::lock_guard<std::mutex> lock(fault_lock_);
    if (operation == "open") opened.push_back(path);
    return fault(operation, path);
  }

  class Input : public InputFile {
   public:
    Input(FakePlatform& owner, std::string path, std::string_view bytes, std::optional<int64_t> modified)
        : owner_(owner), path_(std::move(path)), bytes_(bytes), modified_(modified) {}
    uint64_t size() const override { return bytes_.size(); }
    std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
      if (Status failed = owner_.locked_fault("read", path_); !failed.ok()) return std::nullopt;
      if (offset >= bytes_.size()) return 0;
      const size_t count = std::min<uint64_t>(into.size(), bytes_.size() - offset);
      std::memcpy(into.data(), bytes_.data() + offset, count);
      return count;
    }
    std::optional<int64_t> modified_milliseconds() override { return modified_; }

   private:
    FakePlatform& owner_;
    std::string path_;
    std::string_view bytes_;
    std::optional<int64_t> modified_;
  };

  class File : public OutputFile {
   public:
    File(FakePlatform& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    Status write(std::string_view bytes) override {
      if (Status failed = owner_.fault("write", path_); !failed.ok()) return failed;
      if (owner_.unwritable.count(path_)) return {"There is not enough space on the disk."};
      bytes_.append(bytes);
      return {};
    }
    CommitStatus commit() override {
      if (Status failed = owner_.fault("commit", path_); !failed.ok()) return {failed};
      owner_.files[path_] = bytes_;
      if (Status failed = owner_.fault("flush", path_); !failed.ok()) return {failed, true};
      return {};
    }

   private:
    FakePlatform& owner_;
    std::string path_, bytes_;
  };

  struct Entry {
    std::string name;
    bool is_directory = false, is_link = false, is_hidden = false, name_is_lossy = false;
  };
  std::map<std::string, std::vector<Entry>> folders_;
  std::mutex fault_lock_;
};

}  // namespace tavo
