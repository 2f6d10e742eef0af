// A visual-style library that loads but reports no style for the application.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI IsAppThemed() { return FALSE; }
