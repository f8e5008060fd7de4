// Output files on Windows, on the real file system (under Wine here): written whole where the file
// system refuses the delete mark, nothing left where they are not committed, and names up to the
// longest a file system takes.
#include "platform/win32/win32_output_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavo {
namespace {

// A fresh folder under the user's temporary folder, removed with its files at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    path_ = std::wstring(temp) + L"tavo-output-file-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TemporaryFolder() {
    for (const auto& name : names()) DeleteFileW((path_ + name).c_str());
    RemoveDirectoryW(path_.c_str());
  }

  // The folder's path as the platform takes it: UTF-8 (the temporary folder's path is ASCII here).
  std::string path() const { return std::string(path_.begin(), path_.end()); }

  std::set<std::wstring> names() const {
    std::set<std::wstring> found;
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((path_ + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
      if (data.cFileName != std::wstring(L".") && data.cFileName != std::wstring(L"..")) found.insert(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
  }

  std::string content(const std::wstring& name) const {
    const HANDLE file =
        CreateFileW((path_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(missing)";
    std::string bytes(4096, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
  }

 private:
  std::wstring path_;
};

// A file system that cannot mark a file for deletion, as some network shares.
bool refused(HANDLE, bool) { return false; }

Status write_whole(const std::string& path, std::string_view bytes, DeleteMark mark) {
  CreatedFile created = create_output_file(path, true, mark);
  if (!created.file) return created.status;
  if (Status written = created.file->write(bytes); !written.ok()) return written;
  return created.file->commit();
}

TEST(Win32OutputFile, WrittenWholeAndNothingLeftWithOrWithoutTheDeleteMark) {
  for (const DeleteMark mark : {delete_on_close, refused}) {
    const TemporaryFolder folder;
    const std::string page = folder.path() + "page.html";
    const Status written = write_whole(page, "new page", mark);
    EXPECT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(folder.content(L"page.html"), "new page");
    // A file that is not committed leaves the old one and no temporary file.
    {
      CreatedFile created = create_output_file(page, true, mark);
      ASSERT_TRUE(created.file) << created.status.error;
      EXPECT_TRUE(created.file->write("half a page").ok());
    }
    EXPECT_EQ(folder.content(L"page.html"), "new page");
    EXPECT_EQ(folder.names(), std::set<std::wstring>{L"page.html"});
  }
}

TEST(Win32OutputFile, ANameOfTheLongestLengthIsWritten) {
  const TemporaryFolder folder;
  const std::string name = std::string(251, 'x') + ".jpg";  // 255 units, the most a name can have
  const Status written = write_whole(folder.path() + name, "thumbnail", delete_on_close);
  EXPECT_TRUE(written.ok()) << written.error;
  const std::wstring wide_name(name.begin(), name.end());
  EXPECT_EQ(folder.content(wide_name), "thumbnail");
  EXPECT_EQ(folder.names(), std::set<std::wstring>{wide_name});
}

}  // namespace
}  // namespace tavo
