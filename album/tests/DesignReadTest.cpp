// Every control of every design the programs ship, read back from its design data as the
// runtime reads it (Load) and placed anew (InitNew) in the same container: every member
// the control shows reads the same, except where the design saved a value of its own or
// the table below names an intended difference.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "ComRef.h"
#include "ControlFactory.h"
#include "DesignBag.h"
#include "DesignData.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "ProgramFolder.h"
#include "TestContainer.h"
#include "Utf8.h"

namespace albrix::test {
namespace {

// Differences a design means without saving the member that shows them: what is every
// object's own, and members that follow a saved value.
struct IntendedDifference {
  const wchar_t* savedKey;  // nullptr: whatever the design saved
  const wchar_t* member;
  const char* why;
};

const IntendedDifference kIntended[] = {
    {nullptr, L"hWnd", "every control has a window of its own"},
    {nullptr, L"hDC", "and a drawing surface of its own"},
    {L"ScaleMode", L"ScaleWidth", "the width in the saved scale's units"},
    {L"ScaleMode", L"ScaleHeight", "the height in the saved scale's units"},
    {L"Caption", L"LinkText", "the link part of the saved caption"},
};

struct ShippedPart {
  std::string file;  // the design file, below the source folder
  std::wstring design;
  DesignPart part;
};

// The design files the build names ("album/frmMain.design", ...), comma-separated.
std::vector<ShippedPart> ShippedControlParts() {
  std::vector<ShippedPart> parts;
  std::istringstream files(SHIPPED_DESIGNS);
  for (std::string file; std::getline(files, file, ',');) {
    std::ifstream in(std::string(SOURCE_FOLDER) + "/" + file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << file;
    DesignData data = DesignData::Parse(FromUtf8(bytes.str().c_str()));
    for (DesignPart& part : data.parts)
      if (part.kind.find(L'.') != std::wstring::npos) parts.push_back({file, data.formName, std::move(part)});
  }
  return parts;
}

void PrintTo(const ShippedPart& shipped, std::ostream* out) {
  *out << shipped.file << ": " << ToUtf8(shipped.part.name) << " " << ToUtf8(shipped.part.kind);
}

std::string NameOf(const ShippedPart& shipped) {
  std::string name = ToUtf8(shipped.design + L"_" + shipped.part.name);
  if (shipped.part.index >= 0) name += "_" + std::to_string(shipped.part.index);
  return name;
}

// What a member shows, as text that compares: fonts by their look, pictures by kind and size.
std::wstring Shown(const VARIANT& value) {
  if ((value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) && value.punkVal) {
    ComRef<IFont> font;
    ComRef<IPicture> picture;
    if (SUCCEEDED(value.punkVal->QueryInterface(IID_IFont, font.put_void()))) {
      BSTR face = nullptr;
      CY size{};
      BOOL bold = FALSE, italic = FALSE, underline = FALSE;
      font->get_Name(&face);
      font->get_Size(&size);
      font->get_Bold(&bold);
      font->get_Italic(&italic);
      font->get_Underline(&underline);
      std::wstring shown = L"font " + std::wstring(face ? face : L"") + L" " + std::to_wstring(size.int64) +
                           (bold ? L" bold" : L"") + (italic ? L" italic" : L"") + (underline ? L" underline" : L"");
      SysFreeString(face);
      return shown;
    }
    if (SUCCEEDED(value.punkVal->QueryInterface(IID_IPicture, picture.put_void()))) {
      SHORT type = 0;
      OLE_XSIZE_HIMETRIC w = 0;
      OLE_YSIZE_HIMETRIC h = 0;
      picture->get_Type(&type);
      picture->get_Width(&w);
      picture->get_Height(&h);
      return L"picture " + std::to_wstring(type) + L" " + std::to_wstring(w) + L"x" + std::to_wstring(h);
    }
    return L"object";
  }
  if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) return L"nothing";
  Variant text;
  if (FAILED(VariantChangeTypeEx(&text, const_cast<VARIANT*>(&value), LOCALE_INVARIANT, VARIANT_ALPHABOOL, VT_BSTR)))
    return L"type " + std::to_wstring(value.vt);
  return text.Text();
}

// The members a control shows: its properties read with no argument, by name.
std::vector<std::pair<std::wstring, DISPID>> ShownMembers(IDispatch* control) {
  std::vector<std::pair<std::wstring, DISPID>> members;
  ComRef<ITypeInfo> info;
  TYPEATTR* attr = nullptr;
  if (FAILED(control->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) || FAILED(info->GetTypeAttr(&attr)))
    return members;
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* func = nullptr;
    if (FAILED(info->GetFuncDesc(i, &func))) continue;
    const bool shown = func->invkind == INVOKE_PROPERTYGET && func->cParams == 0 &&
                       !(func->wFuncFlags & (FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN));
    BSTR name = nullptr;
    if (shown && SUCCEEDED(info->GetDocumentation(func->memid, &name, nullptr, nullptr, nullptr)) && name)
      members.emplace_back(name, func->memid);
    SysFreeString(name);
    info->ReleaseFuncDesc(func);
  }
  info->ReleaseTypeAttr(attr);
  return members;
}

// Whether the design saved a value under this name (a font as its block of attributes).
bool Saved(const ShippedPart& shipped, const std::wstring& name) {
  for (const auto& [key, value] : shipped.part.saved)
    if (_wcsicmp(key.c_str(), name.c_str()) == 0 || key.rfind(name + L".", 0) == 0) return true;
  return false;
}

bool Intended(const ShippedPart& shipped, const std::wstring& member) {
  if (Saved(shipped, member)) return true;
  for (const IntendedDifference& row : kIntended)
    if (_wcsicmp(member.c_str(), row.member) == 0 && (!row.savedKey || Saved(shipped, row.savedKey))) return true;
  return false;
}

class DesignReadTest : public ::testing::TestWithParam<ShippedPart> {
 protected:
  void SetUp() override { AddAlbumControls(); }
  // The part's control in a container of its own: loaded from `saved`, or placed anew.
  ComRef<IUnknown> Sited(TestContainer& container, IPropertyBag* saved) {
    ComRef<IUnknown> control = CreateControl(GetParam().part.kind, ProgramFolder());
    EXPECT_TRUE(control) << ToUtf8(GetParam().part.kind);
    if (!control) return control;
    TestContainer::Options options;
    options.saved = saved;
    EXPECT_EQ(S_OK, container.Site(control.get(), options));
    return control;
  }
  OleApartment ole_;
};

TEST_P(DesignReadTest, ShowsWhatANewlyPlacedControlShowsSaveWhatTheDesignSaved) {
  const ShippedPart& shipped = GetParam();
  TestContainer placedHost, loadedHost;
  ComRef<IUnknown> placed = Sited(placedHost, nullptr);
  auto* bag = new DesignBag(shipped.part.saved);
  ComRef<IUnknown> loaded = Sited(loadedHost, bag);
  bag->Release();
  ASSERT_TRUE(placed && loaded);
  IDispatch* placedControl = placedHost.Control();
  IDispatch* loadedControl = loadedHost.Control();
  ASSERT_TRUE(placedControl && loadedControl);
  for (const auto& [member, id] : ShownMembers(placedControl)) {
    if (Intended(shipped, member)) continue;
    Variant placedValue, loadedValue;
    const CallResult placedRead = Get(placedControl, id, placedValue);
    const CallResult loadedRead = Get(loadedControl, id, loadedValue);
    EXPECT_EQ(placedRead.hr, loadedRead.hr) << ToUtf8(member);
    EXPECT_EQ(ToUtf8(Shown(placedValue)), ToUtf8(Shown(loadedValue)))
        << shipped.file << ": " << ToUtf8(shipped.part.name) << "." << ToUtf8(member)
        << " differs from a newly placed control's";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedDesigns, DesignReadTest, ::testing::ValuesIn(ShippedControlParts()),
                         [](const ::testing::TestParamInfo<ShippedPart>& info) { return NameOf(info.param); });

// A row that follows a saved value names a value some shipped design saves.
TEST(DesignReadTable, NamesOnlyValuesTheShippedDesignsSave) {
  const std::vector<ShippedPart> parts = ShippedControlParts();
  for (const IntendedDifference& row : kIntended) {
    if (!row.savedKey) continue;
    bool found = false;
    for (const ShippedPart& shipped : parts) found = found || Saved(shipped, row.savedKey);
    EXPECT_TRUE(found) << ToUtf8(row.savedKey) << ": " << row.why;
  }
}

}  // namespace
}  // namespace albrix::test
