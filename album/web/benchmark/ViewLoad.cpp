#include "ViewLoad.h"

#include "PageServer.h"
// after winsock2.h
#include <ole2.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "AlbumControls.h"
#include "ControlPart.h"
#include "DesignData.h"
#include "Form.h"
#include "MessageLoop.h"
#include "NamedCall.h"
#include "../tests/HeavyPage.h"
#include "support/Stopwatch.h"

namespace albrix::bench {

namespace {

// One view filling a form of 800 x 600 pixels, counting its documents completed.
class ViewForm : public Form {
 public:
  ViewForm()
      : Form(DesignData::Parse(L"Form frmBenchmark\nClientWidth = 800\nClientHeight = 600\n"
                               L"Part web Albrix.WebView\nLeft = 0\nTop = 0\nWidth = 800\nHeight = 600\n")) {
    On(L"web", L"DocumentComplete", [this](PartEvent&) { ++completed; });
    On(L"web", L"NavigateError", [this](PartEvent&) { ++completed, failed = true; });
  }
  void Open(const std::wstring& url) {
    completed = 0;
    VARIANT address = NamedCall::Text(url);
    NamedCall(Get<ControlPart>(L"web").Object()).Call(L"Navigate", {address});
    VariantClear(&address);
    PumpWhile([this] { return completed == 0; });
  }
  // The view to another width, as a form's code moves it; the seconds the call took.
  double Resize(long width) {
    Part& web = Get<ControlPart>(L"web");
    const double start = test::Seconds();
    web.Move(web.Left(), web.Top(), width, web.Height());
    return test::Seconds() - start;
  }
  long ScrollHeight() const {
    const ComRef<IDispatch> body =
        NamedCall(NamedCall(Get<ControlPart>(L"web").Object()).Object(L"Document").get()).Object(L"body");
    VARIANT height;
    VariantInit(&height);
    NamedCall(body.get()).Get(L"scrollHeight", {}, &height);
    return V_VT(&height) == VT_I4 ? V_I4(&height) : -1;
  }

  int completed = 0;
  bool failed = false;
};

// The longest wait of a window's thread to answer a message, as another thread sees it
// sending one after another.
class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const double start = test::Seconds();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result);
            longest_ = std::max(longest_, test::Seconds() - start);
            Sleep(2);
          }
          ended_ = true;
        }) {}
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;
  ~AnswerWatch() { Stop(); }
  // Ends the watch; the longest wait in seconds.
  // The window's thread answers the last message while the watch ends.
  double Stop() {
    stop_ = true;
    while (!ended_) {
      PumpPending();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    if (thread_.joinable()) thread_.join();
    return longest_;
  }

 private:
  std::atomic<bool> stop_{false}, ended_{false};
  double longest_ = 0;  // the watching thread's until it has ended
  std::thread thread_;
};

// Committed memory of the process's own (heaps and the like), region by region.
long long PrivateBytes() {
  long long total = 0;
  MEMORY_BASIC_INFORMATION region;
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += static_cast<long long>(region.RegionSize);
  return total;
}

// A picture of 40 x 30 pixels, as a BMP file.
std::string Picture() {
  constexpr int kWidth = 40, kHeight = 30, kRow = kWidth * 3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = kWidth;
  info.biHeight = kHeight;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + kRow * kHeight;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  bytes.append(static_cast<std::size_t>(kRow * kHeight), '\x60');
  return bytes;
}

struct Ground {
  Ground() {
    OleInitialize(nullptr);
    AddAlbumControls();
  }
  ~Ground() { OleUninitialize(); }
};

}  // namespace

void MeasureHeavyPage(std::size_t bytes) {
  Ground ground;
  PageServer server(test::HeavyPage(bytes), Picture());
  ViewForm form;
  form.Show();
  const long long before = PrivateBytes();
  AnswerWatch watch(form.Window());
  const double start = test::Seconds();
  form.Open(server.Url(L"page.htm"));
  const double loaded = test::Seconds() - start;
  const double longest = watch.Stop();
  const long long after = PrivateBytes();
  if (form.failed) std::printf("the heavy page could not be fetched\n");
  // The loaded page laid out again at another width: the window shows the old lines until
  // the new ones come.
  const long tall = form.ScrollHeight();
  AnswerWatch resizing(form.Window());
  const double resizeStart = test::Seconds();
  const double resizeCall = form.Resize(400);
  PumpWhile([&] { return form.ScrollHeight() == tall && test::Seconds() - resizeStart < 120; });
  const double relaidIn = test::Seconds() - resizeStart;
  const double resized = resizing.Stop();
  const long relaid = form.ScrollHeight();
  // And away from it again, to an empty page.
  AnswerWatch leaving(form.Window());
  form.Open(L"about:blank");
  const double left = leaving.Stop();
  std::printf(
      "heavy page %5.1f MB   shown in %6.2f s   longest wait of the window %6.3f s, %6.3f s on leaving it "
      "(goal <= 0.5)   memory %5.2f bytes per byte of page\n",
      static_cast<double>(bytes) / (1 << 20), loaded, longest, left,
      static_cast<double>(after - before) / static_cast<double>(bytes));
  std::printf(
      "heavy page %5.1f MB   view resized from 800 to 400 px (page %ld px tall, then %ld px, laid out again in "
      "%6.2f s)   longest wait of the window %6.3f s, the resize itself %6.3f s (goal <= 0.5)\n",
      static_cast<double>(bytes) / (1 << 20), tall, relaid, relaidIn, resized, resizeCall);
}

void MeasurePictureBurst(int rows) {
  Ground ground;
  std::string page = "<html><body>\n";
  for (int row = 0; row < rows; ++row)
    page += "<img src='p" + std::to_string(row) + ".bmp'> row " + std::to_string(row) + "<br>\n";
  PageServer server(page + "</body></html>", Picture());
  ViewForm form;
  form.Show();
  form.Open(server.Url(L"page.htm"));
  // Each layout after pictures came makes the page taller (their boxes grow from the small
  // stand-in): the changes of its height, seen after every message, count the layouts.
  long height = form.ScrollHeight();
  int layouts = 0;
  const double start = test::Seconds();
  for (;;) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      const long now = form.ScrollHeight();
      layouts += now != height;
      height = now;
      continue;
    }
    // Everything answered and nothing more to handle for a second: the pictures are in.
    const DWORD wait = server.Pictures() >= rows ? 1000 : 100;
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_TIMEOUT && server.Pictures() >= rows)
      break;
    if (test::Seconds() - start > 300) break;
  }
  std::printf("%d rows each with a picture without a size   %ld pictures fetched   layouts per picture %.3f\n", rows,
              server.Pictures(), static_cast<double>(layouts) / rows);
}

}  // namespace albrix::bench
