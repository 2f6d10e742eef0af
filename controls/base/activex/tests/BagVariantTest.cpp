// Every control class loads from and saves to a bag that clears what it is handed, as the
// host's bag does, while VariantInit sets the type alone and leaves the rest as it was (all
// the platform promises). No variant may reach the bag with a pointer made of old memory.
#include <windows.h>
#include <ocidl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ComObject.h"
#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "LibraryClasses.h"
#include "OleApartment.h"
#include "support/ImportPatch.h"

namespace albrix::test {
namespace {

constexpr BYTE kOldMemory = 0xA5;

void WINAPI TypeOnlyVariantInit(VARIANTARG* value) {
  std::memset(value, kOldMemory, sizeof *value);
  V_VT(value) = VT_EMPTY;
}

bool HoldsOldMemory(const VARIANT* value) {
  const VARTYPE type = V_VT(value);
  const bool pointer = (type & (VT_BYREF | VT_ARRAY)) || type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN;
  void* old = nullptr;
  std::memset(&old, kOldMemory, sizeof old);
  return pointer && V_BYREF(value) == old;
}

// Answers "ListCount" with 2 (so items are read too) and nothing else; keeps the names of
// the keys whose variant carried old memory.
class ClearingBag final : public ComObject<IPropertyBag> {
 public:
  ClearingBag() : ComObject(IID_IPropertyBag) {}
  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
    if (HoldsOldMemory(value)) {
      damaged.emplace_back(std::wstring(L"read ") + name);
      V_VT(value) = VT_EMPTY;  // what the bag would have freed
      return E_INVALIDARG;
    }
    const VARTYPE wanted = V_VT(value);
    VariantClear(value);
    if (std::wstring(name) != L"ListCount" || (wanted != VT_I4 && wanted != VT_EMPTY)) return E_INVALIDARG;
    V_VT(value) = VT_I4;
    V_I4(value) = 2;
    return S_OK;
  }
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
    if (HoldsOldMemory(value)) damaged.emplace_back(std::wstring(L"write ") + name);
    return S_OK;
  }
  std::vector<std::wstring> damaged;
};

class BagVariantTest : public ::testing::TestWithParam<LibraryClass> {
 protected:
  OleApartment ole;
};

TEST_P(BagVariantTest, NoVariantReachesTheBagWithAPointerOfOldMemory) {
  ControlLibraryFile library(GetParam().file.c_str());
  ASSERT_TRUE(library.Module());
  ComRef<IUnknown> control = library.Create(GetParam().clsid);
  ASSERT_TRUE(control);
  const auto persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  const auto bag = ComRef<ClearingBag>::Adopt(new ClearingBag());
  {
    const ImportPatch patch(library.Module(), "oleaut32.dll", "VariantInit",
                            reinterpret_cast<void*>(&TypeOnlyVariantInit));
    ASSERT_TRUE(patch.Patched());
    persist->Load(bag.get(), nullptr);
    persist->Save(bag.get(), TRUE, TRUE);
  }
  std::string keys;
  for (const std::wstring& key : bag->damaged) keys += std::string(key.begin(), key.end()) + "; ";
  EXPECT_TRUE(bag->damaged.empty()) << "handed old memory as a pointer: " << keys;
}

std::vector<LibraryClass> ControlClasses() {
  std::vector<LibraryClass> classes;
  for (const LibraryClass& cls : LibraryClasses())
    if (cls.control) classes.push_back(cls);
  return classes;
}

INSTANTIATE_TEST_SUITE_P(Libraries, BagVariantTest, ::testing::ValuesIn(ControlClasses()),
                         [](const ::testing::TestParamInfo<LibraryClass>& info) { return TestName(info.param); });

}  // namespace
}  // namespace albrix::test
