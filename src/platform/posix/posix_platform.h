// The POSIX implementation of the platform: readdir, rename, the XDG picture folder, zenity or
// kdialog for the folder dialog and the notices.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace tavo {

class PosixPlatform final : public Platform {
 public:
  // folder: the folder named on the command line, if any. Sets up the process's signals.
  // Reads SOURCE_DATE_EPOCH.
  explicit PosixPlatform(std::optional<std::string> folder);

  bool user_prefers_german() override;
  std::vector<std::string> start_folders() override;
  LocalTime now() override;
  ShellFolderReader* shell_folders() override { return nullptr; }
  UserDirsReader* user_dirs() override;   // posix_user_dirs.cpp
  FolderDialog folder_dialog() override;  // posix_desktop.cpp
  std::optional<std::string> choose_folder(std::string_view start, std::string_view title) override;  // ditto
  Status list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) override;
  CreatedFile create(const std::string& file, bool reset_attributes) override;
  void notify(Notice kind, std::string_view text) override;  // posix_desktop.cpp

 private:
  std::optional<std::string> folder_;
  std::optional<LocalTime> fixed_time_;  // from SOURCE_DATE_EPOCH
};

}  // namespace tavo
