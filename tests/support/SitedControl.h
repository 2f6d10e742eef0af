#pragma once
// A control of a library file, created without registration, sited and shown in a test
// container at (10, 10) in the given size, with short calls of its members by identifier.
// Link controltesthost.
#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "ControlPicture.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "TestContainer.h"

namespace albrix::test {

class SitedControl : public ::testing::Test {
 protected:
  SitedControl(const wchar_t* libraryFile, REFCLSID clsid, int width, int height)
      : library(libraryFile), clsid_(clsid), width_(width), height_(height) {}

  void SetUp() override { Site(nullptr); }
  // A new control, sited with the saved properties (nullptr: a new one's defaults).
  void Site(IPropertyBag* saved) {
    container.Unsite();
    control = library.Create(clsid_);
    ASSERT_TRUE(control);
    TestContainer::Options options;
    options.position = RECT{10, 10, 10 + width_, 10 + height_};
    options.saved = saved;
    options.show = true;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    object = container.Control();
  }
  void Set(DISPID id, long value) {
    Variant v(value);
    ASSERT_EQ(S_OK, Put(object, id, v).hr) << std::hex << id;
  }
  void SetBool(DISPID id, bool value) {
    Variant v(value);
    ASSERT_EQ(S_OK, Put(object, id, v).hr) << std::hex << id;
  }
  void SetText(DISPID id, const wchar_t* text) {
    Variant v(text);
    ASSERT_EQ(S_OK, Put(object, id, v).hr);
  }
  long GetLong(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(object, id, v).hr);
    return v.vt == VT_BOOL ? v.boolVal : v.lVal;
  }
  std::wstring GetText(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(object, id, v).hr);
    return v.Text();
  }
  // The control drawn through its view object in its whole size.
  std::unique_ptr<ControlPicture> Draw() { return std::make_unique<ControlPicture>(control.get(), width_, height_); }

  OleApartment ole;
  ControlLibraryFile library;
  TestContainer container;
  ComRef<IUnknown> control;
  IDispatch* object = nullptr;  // the sited control's IDispatch

 private:
  const CLSID clsid_;
  const int width_, height_;
};

}  // namespace albrix::test
