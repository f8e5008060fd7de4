// A helper of the Wine tests: starts a program with exactly the command line in a UTF-8 file, as
// Explorer starts a verb's command (no console, no inherited handles), waits for it and returns its
// exit code. Starting it through Wine's own command line would quote the arguments anew.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: launch_command FILE (the command line, UTF-8)\n");
    return 2;
  }
  const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "launch_command: cannot open the file (error %lu)\n", GetLastError());
    return 2;
  }
  std::string utf8(static_cast<size_t>(GetFileSize(file, nullptr)), '\0');
  DWORD read = 0;
  const BOOL was_read = ReadFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &read, nullptr);
  CloseHandle(file);
  if (!was_read || read != utf8.size()) return 2;
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
  std::wstring command(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), command.data(),
                      static_cast<int>(command.size()));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "launch_command: CreateProcessW failed (error %lu)\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 2;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exit_code);
}
