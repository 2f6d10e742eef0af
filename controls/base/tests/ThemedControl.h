#pragma once
// The first control class of the library built into the test program, sited in a test
// container with its Theme on, so that its visual-style calls reach this thread's override
// (the recording style library). Link controltesthost and the library's sources.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "ControlLibrary.h"
#include "DispatchCalls.h"
#include "TestContainer.h"
#include "ThemeAPI.h"

namespace albrix::test {

inline void SiteThemed(TestContainer& container, const RECT& position, DISPID theme) {
  ASSERT_TRUE(ThemeAPI::ThemeEnabled()) << "the suite runs with the platform's visual style";
  ComRef<IUnknown> control;
  ASSERT_EQ(S_OK, ThisLibrary().classes[0].create(IID_IUnknown, control.put_void()));
  TestContainer::Options options;
  options.position = position;
  options.show = true;
  ASSERT_EQ(S_OK, container.Site(control.get(), options));
  Variant on(true);
  ASSERT_EQ(S_OK, Put(container.Control(), theme, on).hr);
}

}  // namespace albrix::test
