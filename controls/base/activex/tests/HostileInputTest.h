#pragma once
// Every control class handed to it survives what a hostile host or script hands it:
// property bags with values of every wrong type and size, and failing reads; damaged saved
// streams from a stream that cannot tell its size; every member called by identifier with
// wrong argument counts and types (and so every member of the objects of its own library
// that members hand out); and, sited and active, a burst of window messages.
// Every call returns, errors carry a source and a description, and nothing is left behind.
//
// The test itself is here once; a test program names the classes it runs over with
// INSTANTIATE_TEST_SUITE_P(..., HostileInputTest, ..., HostileClassName): the classes of the
// control libraries beside it, or classes compiled into it.
//
// A crash ends the process: the step it happened in is written to the error output first,
// and the same seed repeats it.
#include <gtest/gtest.h>
#include <oaidl.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "OleApartment.h"
#include "TestContainer.h"

namespace albrix::test {

using GetClassObjectFunction = HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT STDAPICALLTYPE();

// A control class under test and where its objects come from: a control library file
// (its DllGetClassObject and DllCanUnloadNow), or, with no file, the given functions of
// this program.
struct HostileClass {
  std::string name;
  CLSID clsid;
  std::wstring file;
  GetClassObjectFunction* getClassObject = nullptr;
  CanUnloadNowFunction* canUnloadNow = nullptr;
};

void PrintTo(const HostileClass& cls, std::ostream* out);
std::string HostileClassName(const ::testing::TestParamInfo<HostileClass>& info);

class HostileInputTest : public ::testing::TestWithParam<HostileClass> {
 protected:
  void SetUp() override;

  ComRef<IUnknown> Create();
  void Release(ComRef<IUnknown>& control);
  void Unsited(bool first);
  void LoadBags();
  void SitedAndActive();
  std::vector<BYTE> SavedStream();
  void LoadStream(const std::vector<BYTE>& bytes, bool stat);
  void LoadDamagedStreams();
  void Call(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT>& args);
  // An argument of hostile kind `value`; an object in it is lent from the spare ones of its
  // kind when there is one (making pictures costs the display a visit each).
  void Lend(std::size_t value, VARIANT& v);
  // After a call: the objects lent to it that nothing else holds are spare again; one the
  // control kept is checked free once the control is gone, as any kept argument.
  void TakeBack();
  void Forget(VARIANT& v);
  void ExpectKeptArgumentsFree();
  void InvokeMembers(IDispatch* object, const char* when, int depth = 0);
  void Burst(HWND window);

  OleApartment ole;
  std::optional<ControlLibraryFile> library;
  GetClassObjectFunction* getClassObject = nullptr;
  CanUnloadNowFunction* canUnloadNow = nullptr;
  TestContainer container;
  int unexplained = 0;
  std::vector<std::pair<ComRef<IUnknown>, std::string>> kept;
  struct Lent {
    std::size_t value;
    VARTYPE type;
    ComRef<IUnknown> object;
  };
  std::vector<Lent> lent;  // to the call under way
  std::vector<Lent> spare;
};

}  // namespace albrix::test
