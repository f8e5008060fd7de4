// The Windows program: builds the Win32 platform and runs once.
#include <windows.h>
// windows.h first: the COM header needs its types.
#include <objbase.h>

#include "app/run.h"
#include "platform/win32/win32_platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The shell's folder dialog is built from COM objects, which need COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  tavo::Win32Platform platform;
  const int exit_code = tavo::run(platform);
  if (SUCCEEDED(com)) CoUninitialize();
  return exit_code;
}
