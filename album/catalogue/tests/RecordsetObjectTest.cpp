// A record set as an automation object, called late-bound by member name as a window's
// control calls it, over the sample's JT list.
#include <gtest/gtest.h>

#include "Catalogue.h"
#include "ComRef.h"
#include "DataFiles.h"
#include "DispatchCalls.h"
#include "RecordsetObject.h"
#include "SampleData.h"

namespace albrix {
namespace {

using test::CallResult;
using test::Variant;

// Each test gets the sample JT.dat opened through a catalogue with a query that keeps ids up to 3
// in id order, which the tests expect to be three records. It also gets an automation object made
// over that same catalogue's record set, so a Close done on the catalogue shows through the
// object.
class RecordsetObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Open(GetDataPath() + L"JT.dat",
                    L"Select id,序号,名称,发行时间,发行数量 from list where id<=3 Order By id");
    object_ = ComRef<IDispatch>::Adopt(CreateRecordsetObject(catalogue_.Records()));
    ASSERT_TRUE(object_);
  }
  // The result of GetIDsOfNames is ignored, so a name the object does not know leaves
  // DISPID_UNKNOWN, and the failure surfaces from the Invoke that follows.
  DISPID Id(IDispatch* object, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
  }
  // A late-bound call has two steps: the member is looked up by name, then invoked with the flags
  // given. The CallResult carries the HRESULT and the layer's error description.
  CallResult Call(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
    return test::Invoke(object, Id(object, name), flags, args, count, result);
  }
  // Fields(which).Value of the current record.
  CallResult Value(VARIANT which, Variant& value) {
    Variant field;
    // `which` may be a field name or an ordinal. A failed Fields call is returned unchanged, so
    // the caller sees the record set layer's own HRESULT and description.
    CallResult got = Call(object_.get(), L"Fields", DISPATCH_PROPERTYGET, &which, 1, &field);
    if (FAILED(got.hr)) return got;
    return Call(V_DISPATCH(&field), L"Value", DISPATCH_PROPERTYGET, nullptr, 0, &value);
  }

  Catalogue catalogue_;
  ComRef<IDispatch> object_;
};

// The lower-case "recordcount" here and "RecordCount" in the next test both reach the same member.
// Move(2) from the first record lands on the third one, so its name matches source row 2, column
// 2, and field 0 is id 3 as VT_I4. A single MoveNext then passes the last record and EOF reads
// true.
TEST_F(RecordsetObjectTest, AnswersCountMovesAndFieldValuesByNameAndOrdinal) {
  Variant count;
  ASSERT_EQ(S_OK, Call(object_.get(), L"recordcount", DISPATCH_PROPERTYGET, nullptr, 0, &count).hr);
  EXPECT_EQ(count.lVal, 3);
  Variant two(2L);
  ASSERT_EQ(S_OK, Call(object_.get(), L"Move", DISPATCH_METHOD, &two, 1, nullptr).hr);
  Variant name(L"名称"), value;
  ASSERT_EQ(S_OK, Value(name, value).hr);
  const auto table = test::SampleTable("JT/list.tsv");
  EXPECT_EQ(value.Text(), test::Cell(table.rows[2], 2));
  Variant first(0L), id;
  ASSERT_EQ(S_OK, Value(first, id).hr);
  EXPECT_EQ(id.vt, VT_I4);
  EXPECT_EQ(id.lVal, 3);
  Variant eof;
  ASSERT_EQ(S_OK, Call(object_.get(), L"MoveNext", DISPATCH_METHOD, nullptr, 0, nullptr).hr);
  ASSERT_EQ(S_OK, Call(object_.get(), L"EOF", DISPATCH_PROPERTYGET, nullptr, 0, &eof).hr);
  EXPECT_EQ(eof.boolVal, VARIANT_TRUE);
}

// A field name the query never selected and a record set closed under the object both fail as
// DISP_E_EXCEPTION. Each carries a non-empty description.
TEST_F(RecordsetObjectTest, AMissingFieldOrAClosedRecordSetFailsWithTheLayersDescription) {
  Variant missing(L"设计者"), value;
  CallResult got = Value(missing, value);
  EXPECT_EQ(got.hr, DISP_E_EXCEPTION);
  EXPECT_FALSE(got.description.empty());
  catalogue_.Records()->Close();
  Variant count;
  got = Call(object_.get(), L"RecordCount", DISPATCH_PROPERTYGET, nullptr, 0, &count);
  EXPECT_EQ(got.hr, DISP_E_EXCEPTION);
  EXPECT_FALSE(got.description.empty());
}

// RecordsetOf gives back the very record set the object wraps. It gives null for the field
// collection and for a null pointer, so only record set objects yield one.
TEST_F(RecordsetObjectTest, TheRecordSetComesBackThroughThePrivateInterfaceOnly) {
  EXPECT_EQ(RecordsetOf(object_.get()), catalogue_.Records());
  Variant fields;
  ASSERT_EQ(S_OK, Call(object_.get(), L"Fields", DISPATCH_PROPERTYGET, nullptr, 0, &fields).hr);
  EXPECT_EQ(RecordsetOf(V_DISPATCH(&fields)), nullptr);  // the fields are no record set
  EXPECT_EQ(RecordsetOf(nullptr), nullptr);
}

}  // namespace
}  // namespace albrix
