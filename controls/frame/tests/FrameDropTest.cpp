// Dropping text on a frame whose OLEDropMode is 1: a drag from the test's own drop source,
// with the real pointer over the frame.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComObject.h"
#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "DragData.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "VelmoFrame.h"

namespace albrix::test {
namespace {

constexpr DISPID kOLEDropMode = 0x68030013, kOLEDragOver = 10, kOLEDragDrop = 11;

// Goes on for a few rounds, so the target sees the pointer over it, then drops.
class TestDropSource final : public ComObject<IDropSource> {
 public:
  TestDropSource() : ComObject(IID_IDropSource) {}
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return ++rounds_ < 5 ? S_OK : DRAGDROP_S_DROP;
  }
  STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  int rounds_ = 0;
};

TEST(FrameDropTest, TextDroppedOnTheFrameArrivesInOLEDragDrop) {
  OleApartment ole;
  ControlLibraryFile library{L"VelmoFrame.ocx"};
  TestContainer container;
  ComRef<IUnknown> control = library.Create(CLSID_vmFrame);
  ASSERT_TRUE(control);
  TestContainer::Options options;
  options.position = RECT{10, 10, 210, 110};
  options.show = true;
  ASSERT_EQ(S_OK, container.Site(control.get(), options));
  Variant mode(1L);
  ASSERT_EQ(S_OK, Put(container.Control(), kOLEDropMode, mode).hr);
  HWND window = container.ControlWindow();
  SetWindowPos(container.Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RECT r;
  GetWindowRect(window, &r);
  POINT saved;
  GetCursorPos(&saved);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);

  std::wstring dropped;
  container.Events().handler = [&](DISPID id, DISPPARAMS& params) {
    if (id != kOLEDragDrop) return;
    IDispatch* data = *V_DISPATCHREF(&params.rgvarg[params.cArgs - 1]);
    Variant format(1L), text;
    if (data && SUCCEEDED(Invoke(data, 1, DISPATCH_METHOD, &format, 1, &text).hr)) dropped = text.Text();
  };
  auto data = ComRef<DragData>::Adopt(DragData::Create(nullptr));
  data->SetText(L"邮票 stamp");
  auto source = ComRef<TestDropSource>::Adopt(new TestDropSource);
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT hr = DoDragDrop(static_cast<IDataObject*>(data.get()), source.get(), DROPEFFECT_COPY, &effect);
  SetCursorPos(saved.x, saved.y);

  EXPECT_EQ(DRAGDROP_S_DROP, hr);
  std::vector<DISPID> ids;
  for (const RecordedEvent& e : container.Events().Events()) ids.push_back(e.id);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(kOLEDragOver, ids.front());
  EXPECT_EQ(kOLEDragDrop, ids.back());
  EXPECT_EQ(L"邮票 stamp", dropped);
}

}  // namespace
}  // namespace albrix::test
