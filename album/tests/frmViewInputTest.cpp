// The picture viewer under a user's real pointer and keys: the picture, a DragBox that holds
// no control, takes the focus by a click on it or by Tab, and the keys typed then reach the
// viewer's handlers of the picture. On a form with other controls Tab goes through it in order.
#include <gtest/gtest.h>
#include <olectl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AlbumWindowTest.h"
#include "ControlPart.h"
#include "DesignData.h"
#include "MessageLoop.h"
#include "frmView.h"
#include "support/DesignText.h"
#include "support/RealInput.h"
#include "support/TestPicture.h"

namespace albrix::test {
namespace {

class KeyedViewer : public frmView {
 public:
  using Form::On;
};

class ViewerInputTest : public AlbumWindowTest {
 protected:
  void TearDown() override {
    viewer_.reset();
    AlbumWindowTest::TearDown();
  }
  void Open() {
    viewer_.reset();
    viewer_ = std::make_unique<KeyedViewer>();
    viewer_->ShowPicture(FilledPicture(120, 90, RGB(0, 0, 255), 10, RGB(255, 255, 0)).get());
    for (const wchar_t* event : {L"KeyDown", L"KeyPress", L"KeyUp"})
      viewer_->On(L"imgPicture", event, [this, event](PartEvent& e) {
        keys_.push_back(std::wstring(event) + L" " + std::to_wstring(e.Long(0)));
      });
    viewer_->Show();
  }
  HWND Picture() const { return viewer_->Require(L"imgPicture").Window(); }

  std::unique_ptr<KeyedViewer> viewer_;
  RealInput input_{[] { PumpPending(); }};
  std::vector<std::wstring> keys_;
};

TEST_F(ViewerInputTest, ThePictureTakesTheFocusByAClickOrTabAndItsKeysReachTheViewer) {
  const struct {
    const char* how;
    std::function<void(RealInput&, HWND)> focus;
  } kWays[] = {{"a click on the picture", [](RealInput& input, HWND picture) { input.Click(picture); }},
               {"Tab", [](RealInput& input, HWND) { input.Key(L"Tab"); }}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    Open();
    way.focus(input_, Picture());
    EXPECT_TRUE(IsChild(Picture(), GetFocus()) || GetFocus() == Picture()) << "the focus is in the picture";
    keys_.clear();
    input_.Type(L"a");
    EXPECT_EQ(keys_, (std::vector<std::wstring>{L"KeyDown 65", L"KeyPress 97", L"KeyUp 65"}));
  }
}

// A form with a DragBox between two buttons, the box a tab stop or not as its design says.
class TabForm : public Form {
 public:
  explicit TabForm(const wchar_t* boxTabStop)
      : Form(DesignData::Parse(FormText(L"frmTabs", 400, 200) +
                               PartText(L"cmdBefore VelmoCommandButton.vmButton", 10, 10, 100, 30) +
                               PartText(L"imgBox Albrix.DragBox", 120, 10, 150, 120,
                                        (std::wstring(L"TabStop = ") + boxTabStop + L"\n").c_str()) +
                               PartText(L"cmdAfter VelmoCommandButton.vmButton", 280, 10, 100, 30))) {}
  HWND Window(const wchar_t* name) const { return Require(name).Window(); }
  using Form::Window;
};

TEST_F(ViewerInputTest, TabGoesThroughADragBoxWhereItsDesignMakesItATabStop) {
  const struct {
    const wchar_t* tabStop;
    std::vector<const wchar_t*> order;  // where each Tab from the first button takes the focus
  } kDesigns[] = {{L"True", {L"imgBox", L"cmdAfter", L"cmdBefore"}}, {L"False", {L"cmdAfter", L"cmdBefore"}}};
  for (const auto& design : kDesigns) {
    SCOPED_TRACE(std::string("TabStop ") + (design.tabStop[0] == L'T' ? "True" : "False"));
    TabForm form(design.tabStop);
    form.Show();
    input_.Click(form.Window(L"cmdBefore"));
    for (const wchar_t* next : design.order) {
      input_.Key(L"Tab");
      HWND focus = GetFocus(), expected = form.Window(next);
      EXPECT_TRUE(focus == expected || IsChild(expected, focus)) << "the focus is not on " << std::string(next, next + wcslen(next));
    }
  }
}

}  // namespace
}  // namespace albrix::test
