// An in-memory platform for unit tests: folders fed with add_file, written files and notices recorded.
// A subclass may make any listing, file creation, write or commit fail through fault(), or the flush
// of the folder after a commit put the file in place.
#pragma once

#include <functional>
#include <map>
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

  // What the run did.
  std::vector<std::string> dialog_titles;
  std::vector<std::string> dialog_starts;
  std::vector<std::string> listed;
  std::map<std::string, std::string> files;  // committed files by path
  std::vector<Shown> notices;
  bool takes_stop_requests = false;

  void add_folder(const std::string& folder) { folders_[folder]; }
  void add_file(const std::string& folder, const std::string& name) { folders_[folder].push_back({name, false}); }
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
  void notify(Notice kind, std::string_view text) override { notices.push_back({kind, std::string(text)}); }
  bool notice_on_terminal(Notice) override { return terminal; }
  void take_stop_requests() override { takes_stop_requests = true; }
  bool stop_requested() override { return takes_stop_requests && stop && stop(); }

 protected:
  // Called as each listing, creation, write and commit begins, and as a committed file's folder is
  // flushed ("flush"); an error makes that operation fail, a failing flush with the file in place.
  virtual Status fault(std::string_view /*operation*/, const std::string& /*path*/) { return {}; }

 private:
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
};

}  // namespace tavo
