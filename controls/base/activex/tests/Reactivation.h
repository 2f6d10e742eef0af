#pragma once
// A sited control deactivated in place and activated again where it was, as a host that
// hides and shows a part does: the old window goes, the control reports none in between, and
// it gets a new window in the container.
#include <gtest/gtest.h>

#include "ComRef.h"
#include "TestContainer.h"

namespace albrix::test {

// The control's new window (nullptr after a failure, which the test shows).
inline HWND ReactivatedWindow(TestContainer& container, const RECT& position) {
  auto inPlace = ComRef<IOleObject>(container.OleObject()).As<IOleInPlaceObject>(IID_IOleInPlaceObject);
  const HWND first = container.ControlWindow();
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(S_OK, inPlace->InPlaceDeactivate());
  EXPECT_FALSE(IsWindow(first)) << "the window outlived the deactivation";
  HWND none = first;
  EXPECT_EQ(E_FAIL, inPlace->GetWindow(&none)) << "the control still reports a window";
  EXPECT_EQ(nullptr, none);
  EXPECT_EQ(S_OK, container.OleObject()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                                                static_cast<IOleClientSite*>(&container), 0, container.Window(),
                                                &position));
  const HWND second = container.ControlWindow();
  EXPECT_TRUE(IsWindow(second)) << "no new window";
  EXPECT_EQ(container.Window(), GetParent(second));
  return IsWindow(second) ? second : nullptr;
}

}  // namespace albrix::test
