// The folder dialog of the Win32 platform: the registry reader for the picture-folder lookup and the
// shell's folder browser.
#include <windows.h>
// windows.h first: the shell header needs its types.
#include <shlobj.h>

#include <algorithm>
#include <memory>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"
#include "text/paths.h"

namespace tavo {

namespace {

// Reads the current user's shell-folder values: read access only, string types only, and never
// data without a terminator.
class RegistryReader final : public ShellFolderReader {
 public:
  std::optional<std::string> read_string(std::string_view key_path, std::string_view value_name) override {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, to_wide(key_path).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    const KeyHandle key(opened);
    const std::wstring name = to_wide(value_name);
    // The value may grow between asking its size and reading it; then it is read again.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0, bytes = 0;
      if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
      if (type != REG_SZ && type != REG_EXPAND_SZ) break;
      // One unit more than the data needs stays zero, so stored data without a terminator still ends.
      std::wstring data((bytes + 1) / sizeof(wchar_t) + 1, L'\0');
      bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
      const LONG result =
          RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
      if (result == ERROR_MORE_DATA) continue;
      if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
      data.resize(wcsnlen(data.c_str(), bytes / sizeof(wchar_t)));
      return to_utf8(data);
    }
    return std::nullopt;
  }

  std::optional<std::string> expand(std::string_view text) override {
    const std::wstring source = to_wide(text);
    DWORD size = ExpandEnvironmentStringsW(source.c_str(), nullptr, 0);
    // The environment may change between asking the size and expanding; then ask again.
    for (int attempt = 0; attempt < 4 && size != 0; ++attempt) {
      std::wstring expanded(size, L'\0');
      const DWORD needed = ExpandEnvironmentStringsW(source.c_str(), expanded.data(), size);
      if (needed == 0) return std::nullopt;
      if (needed <= size) {
        expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
        return to_utf8(expanded);
      }
      size = needed;
    }
    return std::nullopt;
  }
};

struct ItemListFree {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};

// The file-system path of a shell item, empty for a virtual folder. The Ex form takes a buffer of
// any size, where SHGetPathFromIDListW would fail on paths longer than 260 characters.
std::wstring shell_path(PCIDLIST_ABSOLUTE item) {
  std::wstring path(32768, L'\0');
  if (!item || !SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)) return {};
  path.resize(wcsnlen(path.c_str(), path.size()));
  return path;
}

// Selects the start folder when the dialog opens and shows each newly selected folder's path in the
// status line. data is the start path.
int CALLBACK browse_callback(HWND dialog, UINT message, LPARAM param, LPARAM data) {
  switch (message) {
    case BFFM_INITIALIZED:
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
      break;
    case BFFM_SELCHANGED: {
      const std::wstring path = shell_path(reinterpret_cast<PCIDLIST_ABSOLUTE>(param));
      SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path.c_str()));
      break;
    }
  }
  return 0;
}

}  // namespace

ShellFolderReader* Win32Platform::shell_folders() {
  static RegistryReader registry;
  return &registry;
}

std::optional<std::string> Win32Platform::choose_folder(std::string_view start_selection, std::string_view title) {
  const std::wstring start = to_wide(start_selection);
  const std::wstring title_text = box_text(title);
  wchar_t display_name[MAX_PATH] = {};  // receives the chosen item's display name, which is not used

  BROWSEINFOW info{};
  info.pszDisplayName = display_name;
  info.lpszTitle = title_text.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = browse_callback;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  const std::unique_ptr<ITEMIDLIST, ItemListFree> chosen(SHBrowseForFolderW(&info));
  if (!chosen) return std::nullopt;
  // A virtual folder has no path and names nothing to write into. A drive root already ends with
  // its backslash; a second one would not survive the \\?\ form.
  const std::string path = to_utf8(shell_path(chosen.get()));
  if (path.empty()) return std::nullopt;
  return with_trailing_separator(path, '\\');
}

}  // namespace tavo
