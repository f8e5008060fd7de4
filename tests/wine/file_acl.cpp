// A helper of the Wine tests: file_acl FILE [SDDL] gives the file the access list (DACL) written in
// SDDL, "P" for protected from the folder's inheritance, when one is named, then prints the file's
// access list as SDDL.
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <cstdio>

namespace {

// Prints which step failed and its Windows error code, then returns 1 so that each caller can
// return it straight as the exit status.
int failed(const char* what, DWORD error) {
  std::fprintf(stderr, "file_acl: %s failed (error %lu)\n", what, error);
  return 1;
}

int set_access_list(const wchar_t* file, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
    return failed("reading the SDDL", GetLastError());
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL access_list = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  // access_list points inside descriptor, so the descriptor is freed only after
  // SetNamedSecurityInfoW has used it.
  GetSecurityDescriptorDacl(descriptor, &present, &access_list, &defaulted);
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  // A "P" in the SDDL sets SE_DACL_PROTECTED. For example, "D:P(A;;FA;;;WD)" passes
  // PROTECTED_DACL_SECURITY_INFORMATION, and entries inherited from the folder are then not merged
  // in.
  const SECURITY_INFORMATION inheritance =
      (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
  const DWORD error =
      SetNamedSecurityInfoW(const_cast<wchar_t*>(file), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | inheritance,
                            nullptr, nullptr, access_list, nullptr);
  LocalFree(descriptor);
  return error == ERROR_SUCCESS ? 0 : failed("SetNamedSecurityInfoW", error);
}

int print_access_list(const wchar_t* file) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD error = GetNamedSecurityInfoW(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                      nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return failed("GetNamedSecurityInfoW", error);
  wchar_t* sddl = nullptr;
  // Only the DACL is asked for, so the printed SDDL holds just its "D:" part.
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                            &sddl, nullptr)) {
    error = GetLastError();
    LocalFree(descriptor);
    return failed("writing the SDDL", error);
  }
  std::printf("%ls\n", sddl);
  LocalFree(sddl);
  LocalFree(descriptor);
  return 0;
}

}  // namespace

// Exit codes are 2 for wrong usage, 1 when a step fails and 0 on success.
int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: file_acl FILE [SDDL]\n");
    return 2;
  }
  // Setting comes before printing, so the output shows the list as it ends up; if setting fails,
  // nothing is printed.
  if (argc == 3 && set_access_list(argv[1], argv[2]) != 0) return 1;
  return print_access_list(argv[1]);
}
