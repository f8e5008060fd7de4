// The Win32 implementation of the platform: W functions throughout, UTF-16 only inside this folder.
#pragma once

#include "platform/platform.h"

namespace tavo {

class Win32Platform final : public Platform {
 public:
  // folder: the folder named on the command line, if any; without it the program's own folder.
  explicit Win32Platform(std::optional<std::string> folder) : folder_(std::move(folder)) {}
  bool user_prefers_german() override;
  std::vector<std::string> start_folders() override;
  LocalTime now() override;
  UserDirsReader* user_dirs() override { return nullptr; }
  FolderDialog folder_dialog() override { return folder_ ? FolderDialog::folder_was_named : FolderDialog::available; }
  ShellFolderReader* shell_folders() override;  // win32_folder_dialog.cpp
  std::optional<std::string> choose_folder(std::string_view start, std::string_view title) override;  // ditto
  Status list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) override;
  CreatedFile create(const std::string& file, bool reset_attributes) override;
  void notify(Notice kind, std::string_view text) override;  // win32_notices.cpp

 private:
  std::optional<std::string> folder_;
};

}  // namespace tavo
