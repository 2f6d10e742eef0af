/*
 * Reads a control member by name through IDispatch and checks the value against one kind of
 * Expected. Numbers of any integer variant type are compared as 32 bits, flags must be VT_BOOL and
 * texts VT_BSTR. Objects are judged by whether the reference is null and, for pictures, whether
 * IPicture reports a type and a nonzero handle. IdOf resolves the name first, and ExpectReads
 * stops at the first failing assertion, so a missing member or a failed read leaves the value
 * unchecked.
 */
#include "InitialValues.h"

#include <olectl.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "ComRef.h"
#include "DispatchCalls.h"

namespace albrix::test {
namespace {

// VT_I2 is sign-extended through long before the cast, so a short -1 reads 0xFFFFFFFF, the bits
// Number(-1) stores. Any other variant type returns false and leaves number untouched.
bool AsNumber(const VARIANT& v, std::uint32_t& number) {
  switch (V_VT(&v)) {
    case VT_I2: number = static_cast<std::uint32_t>(static_cast<long>(V_I2(&v))); return true;
    case VT_I4: number = static_cast<std::uint32_t>(V_I4(&v)); return true;
    case VT_UI4: number = V_UI4(&v); return true;
    case VT_INT: number = static_cast<std::uint32_t>(V_INT(&v)); return true;
    default: return false;
  }
}

// Gives PICTYPE_NONE for a null reference, an object without IPicture, a failing type or handle
// read, or a handle of 0. So an empty picture object counts as no picture, and only a picture with
// an image returns its type.
std::uint32_t PictureKind(const VARIANT& v) {
  ComRef<IPicture> picture;
  if ((V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v))
    V_UNKNOWN(&v)->QueryInterface(IID_IPicture, picture.put_void());
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (!picture || FAILED(picture->get_Type(&type)) || FAILED(picture->get_Handle(&handle)) || !handle)
    return PICTYPE_NONE;
  return static_cast<std::uint32_t>(type);
}

}  // namespace

// Callers test the returned id rather than an HRESULT, and an unknown name comes back as
// DISPID_UNKNOWN.
DISPID IdOf(IDispatch* object, const wchar_t* member) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
  object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

void ExpectReads(IDispatch* object, const Initial& initial) {
  // Each wide character is narrowed by truncation, which reads correctly for ASCII member names.
  SCOPED_TRACE(::testing::Message() << "member " << std::string(initial.member, initial.member + wcslen(initial.member)));
  const DISPID id = IdOf(object, initial.member);
  ASSERT_NE(DISPID_UNKNOWN, id) << "no such member";
  Variant v;
  const CallResult call = Get(object, id, v);
  ASSERT_EQ(S_OK, call.hr) << std::hex << "scode 0x" << call.scode;
  std::uint32_t number = 0;
  switch (initial.value.kind) {
    case Expected::kNumber:
      ASSERT_TRUE(AsNumber(v, number)) << "type " << V_VT(&v);
      EXPECT_EQ(initial.value.number, number) << std::hex << "0x" << initial.value.number << " expected, 0x" << number;
      break;
    case Expected::kFlag:
      ASSERT_EQ(VT_BOOL, V_VT(&v));
      // Compares truth only: any nonzero expected number means true, and any VT_BOOL other than
      // VARIANT_FALSE reads as true.
      EXPECT_EQ(initial.value.number != 0, V_BOOL(&v) != VARIANT_FALSE);
      break;
    case Expected::kText:
      ASSERT_EQ(VT_BSTR, V_VT(&v));
      EXPECT_EQ(std::wstring(initial.value.text), v.Text());
      break;
    case Expected::kPicture:
      EXPECT_NE(static_cast<std::uint32_t>(PICTYPE_NONE), PictureKind(v)) << "a picture was expected, not Nothing";
      break;
    case Expected::kObject:
      EXPECT_TRUE((V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v)) << "an object was expected";
      break;
    case Expected::kNothing:
      // Needs an object-typed variant with a null pointer, so VT_EMPTY or VT_NULL fails here.
      EXPECT_TRUE((V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && !V_UNKNOWN(&v)) << "Nothing was expected";
      break;
  }
}

}  // namespace albrix::test
