// The Win32 implementation of the platform: W functions throughout, UTF-16 only inside this folder.
#pragma once

#include "platform/platform.h"

namespace tavo {

class Win32Platform final : public Platform {
 public:
  // Reads SOURCE_DATE_EPOCH.
  Win32Platform();
  bool user_prefers_german() override;
  std::vector<std::string> start_folders() override;
  LocalTime now() override;
  UserDirsReader* user_dirs() override { return nullptr; }
  bool has_folder_dialog() override { return true; }
  ShellFolderReader* shell_folders() override;  // win32_folder_dialog.cpp
  std::optional<std::string> choose_folder(std::string_view start, std::string_view title) override;  // ditto
  Status list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) override;
  CreatedFile create(const std::string& file, bool reset_attributes) override;
  std::unique_ptr<InputFile> open_for_reading(const std::string& file) override;
  int utc_offset_minutes(int64_t utc_seconds) override;
  void notify(Notice kind, std::string_view text) override;   // win32_notices.cpp
  bool notice_on_terminal(Notice) override { return false; }  // notices are message boxes
  void take_stop_requests() override;
  bool stop_requested() override;

 private:
  std::optional<LocalTime> fixed_time_;  // from SOURCE_DATE_EPOCH
};

// The full path of a folder named on the command line, which may be relative to the current folder,
// ending with '\\'; a path the system cannot complete is kept as given, so that the error about it
// shows it as the user wrote it.
std::string absolute_folder(const std::string& folder);

}  // namespace tavo
