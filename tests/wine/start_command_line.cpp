// A helper of the Wine tests: starts a program with exactly the command line it is given, as Explorer
// or a scheduler does, waits for it and ends with its exit code. Wine's own start re-quotes each
// argument, so a line such as `"C:\Tavo.exe" "E:\"` can only be tested through CreateProcessW.
//
//   start_command_line [--without-error-output | --as-explorer] "<command line>"
//
// The child gets this program's standard input and output; its standard error is this program's, or
// with --without-error-output none at all (a null handle), as a script host may start it. With
// --as-explorer it gets no handles and no console at all, as Explorer starts a verb's command.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// An inheritable copy of one of this program's standard handles; null where it has none.
HANDLE inheritable(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool without_error = argc == 3 && std::wcscmp(argv[1], L"--without-error-output") == 0;
  const bool as_explorer = argc == 3 && std::wcscmp(argv[1], L"--as-explorer") == 0;
  if (argc != 2 && !without_error && !as_explorer) {
    std::fprintf(stderr, "usage: start_command_line [--without-error-output | --as-explorer] \"<command line>\"\n");
    return 2;
  }
  // CreateProcessW may write into the line it is given, so it gets a copy of its own.
  std::wstring line = argv[argc - 1];
  STARTUPINFOW start{};
  start.cb = sizeof start;
  if (!as_explorer) {
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = inheritable(STD_INPUT_HANDLE);
    start.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    start.hStdError = without_error ? nullptr : inheritable(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, !as_explorer, as_explorer ? DETACHED_PROCESS : 0,
                      nullptr, nullptr, &start, &process)) {
    std::fprintf(stderr, "start_command_line: cannot start the program (error %lu)\n", GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 1;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exit_code);
}
