// The POSIX implementation of the platform: readdir, rename, the XDG picture folder, zenity or
// kdialog for the folder dialog and the notices.
#pragma once

#include <sys/types.h>

#include <optional>

#include "platform/platform.h"

namespace tavo {

class PosixPlatform final : public Platform {
 public:
  // Sets up the process's signals and reads SOURCE_DATE_EPOCH.
  PosixPlatform();

  bool user_prefers_german() override;
  std::vector<std::string> start_folders() override;
  LocalTime now() override;
  ShellFolderReader* shell_folders() override { return nullptr; }
  UserDirsReader* user_dirs() override;  // posix_user_dirs.cpp
  bool has_folder_dialog() override;     // posix_desktop.cpp
  std::optional<std::string> choose_folder(std::string_view start, std::string_view title) override;  // ditto
  Status list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) override;
  CreatedFile create(const std::string& file, bool reset_attributes) override;
  std::unique_ptr<InputFile> open_for_reading(const std::string& file) override;
  int utc_offset_minutes(int64_t utc_seconds) override;
  void notify(Notice kind, std::string_view text) override;  // posix_desktop.cpp
  bool notice_on_terminal(Notice kind) override;             // ditto
  void take_stop_requests() override;
  bool stop_requested() override;

 private:
  std::optional<LocalTime> fixed_time_;  // from SOURCE_DATE_EPOCH
  mode_t new_file_mode_;                 // what the umask leaves of 0666
};

}  // namespace tavo
