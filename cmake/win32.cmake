# The Windows program: filled in with the Win32 platform.
message(FATAL_ERROR "The Windows build is not there yet")
