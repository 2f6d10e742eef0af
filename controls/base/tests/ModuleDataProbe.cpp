// A library built on the control base, as every control library is: it touches all of the
// base's per-thread module data, so a test can unload it before its thread ends.
#include <windows.h>

#include "ThemeAPI.h"
#include "ThemeHandle.h"
#include "WatchWhell.h"
#include "XTimer.h"

extern "C" __declspec(dllexport) void WINAPI UseModuleData() {
  const auto timer = albrix::XTimer::Create();
  timer->SetInterval(1000);
  timer->SetEnabled(true);
  timer->SetEnabled(false);
  const albrix::ThemeHandle theme(albrix::ThemeAPI::OpenThemeData(nullptr, L"SCROLLBAR"));
  albrix::WatchWhell watcher;
  watcher.Watch(GetDesktopWindow());
}
