// Drags over a frame whose OLEDropMode is 1, with the real pointer resting over the frame.
// Wine hands the real pointer's moves to a thread late, whenever it reads the X server's
// events: so the pointer is placed before any window of the test exists (no earlier
// position can arrive later), and the drag's own source decides when to drop.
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

constexpr DISPID kOLEDropMode = 0x68030013, kOLEDrag = 0x60030022;
constexpr DISPID kOLECompleteDrag = 6, kOLEStartDrag = 7, kOLEDragOver = 10, kOLEDragDrop = 11;
constexpr RECT kFramePosition{10, 10, 210, 110};  // in the container's client area

// Where the frame's middle will be on the screen: the container's window is made at the
// screen's corner, its client area inside its frame and caption.
POINT FrameMiddle() {
  RECT outer{0, 0, 0, 0};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return {-outer.left + (kFramePosition.left + kFramePosition.right) / 2,
          -outer.top + (kFramePosition.top + kFramePosition.bottom) / 2};
}

struct PointerOverFrame {
  PointerOverFrame() { SetCursorPos(FrameMiddle().x, FrameMiddle().y); }
};

// Goes on until the target has seen the drag, then drops; gives up after a bounded number
// of rounds so a drag that never reaches the frame ends as cancelled.
class DropWhenOver final : public ComObject<IDropSource> {
 public:
  explicit DropWhenOver(const bool& over) : ComObject(IID_IDropSource), over_(over) {}
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape || ++rounds_ > kMaxRounds) return DRAGDROP_S_CANCEL;
    return over_ ? DRAGDROP_S_DROP : S_OK;
  }
  STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  static constexpr int kMaxRounds = 100;
  const bool& over_;
  int rounds_ = 0;
};

class FrameDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = library.Create(CLSID_vmFrame);
    ASSERT_TRUE(control);
    TestContainer::Options options;
    options.position = kFramePosition;
    options.show = true;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    SetWindowPos(container.Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Variant mode(1L);
    ASSERT_EQ(S_OK, Put(container.Control(), kOLEDropMode, mode).hr);
    ASSERT_EQ(container.ControlWindow(), WindowFromPoint(FrameMiddle()));
  }
  std::vector<DISPID> DragEvents() {
    std::vector<DISPID> ids;
    for (const RecordedEvent& e : container.Events().Events())
      if (e.id >= kOLECompleteDrag) ids.push_back(e.id);
    return ids;
  }

  PointerOverFrame pointer;  // first: before the container's window
  OleApartment ole;
  ControlLibraryFile library{L"VelmoFrame.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
};

TEST_F(FrameDropTest, TextDroppedOnTheFrameRaisesOLEDragOverThenOLEDragDropWithTheText) {
  bool over = false;
  std::wstring dropped;
  container.Events().handler = [&](DISPID id, DISPPARAMS& params) {
    if (id == kOLEDragOver) over = true;
    if (id != kOLEDragDrop) return;
    IDispatch* data = *V_DISPATCHREF(&params.rgvarg[params.cArgs - 1]);
    Variant format(1L), text;
    if (data && SUCCEEDED(Invoke(data, 1, DISPATCH_METHOD, &format, 1, &text).hr)) dropped = text.Text();
  };
  auto data = ComRef<DragData>::Adopt(DragData::Create(nullptr));
  data->SetText(L"邮票 stamp");
  auto source = ComRef<DropWhenOver>::Adopt(new DropWhenOver(over));
  DWORD effect = DROPEFFECT_NONE;
  EXPECT_EQ(DRAGDROP_S_DROP,
            DoDragDrop(static_cast<IDataObject*>(data.get()), source.get(), DROPEFFECT_COPY, &effect));

  const std::vector<DISPID> ids = DragEvents();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(kOLEDragOver, ids.front());
  EXPECT_EQ(kOLEDragDrop, ids.back());
  EXPECT_EQ(L"邮票 stamp", dropped);
}

// No button is held, so the frame's own drag drops at once where the pointer rests: on itself.
TEST_F(FrameDropTest, OLEDragRaisesOLEStartDragFirstAndOLECompleteDragLast) {
  ASSERT_EQ(S_OK, Invoke(container.Control(), kOLEDrag, DISPATCH_METHOD, nullptr, 0, nullptr).hr);
  const std::vector<DISPID> ids = DragEvents();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(kOLEStartDrag, ids.front());
  EXPECT_EQ(kOLECompleteDrag, ids.back());
}

}  // namespace
}  // namespace albrix::test
