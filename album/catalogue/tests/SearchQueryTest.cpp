// The condition panel's texts as the where clause of the list query, and the list query put
// in another order; the clauses are also run on the sample catalogue, whose answers come
// from its text sources.
#include <gtest/gtest.h>

#include <algorithm>

#include "Catalogue.h"
#include "DataError.h"
#include "DataFiles.h"
#include "SampleData.h"
#include "SearchQuery.h"

namespace albrix {
namespace {

// The label becomes the test's name; the fields are what the panel holds; `where` is the exact
// clause expected, leading space included.
struct SearchRow {
  const char* what;
  SearchFields fields;
  const wchar_t* where;
};

// Each helper fills only the fields its rows test and leaves the rest as SearchFields makes them.
SearchFields Name(const wchar_t* name, bool whole = false) {
  SearchFields f;
  f.name = name;
  f.matchName = whole;
  return f;
}

SearchFields Years(const wchar_t* from, const wchar_t* to) {
  SearchFields f;
  f.yearFrom = from;
  f.yearTo = to;
  return f;
}

SearchFields Quantities(const wchar_t* from, const wchar_t* to) {
  SearchFields f;
  f.quantityFrom = from;
  f.quantityTo = to;
  return f;
}

// With every field filled, the expected clause fixes the join order: name, number, designer,
// years, quantities, then the other text trimmed of its blanks.
SearchFields Everything() {
  SearchFields f;
  f.name = L"熊猫";
  f.number = L"T1";
  f.matchNumber = true;
  f.designer = L"王";
  f.yearFrom = L"1990";
  f.yearTo = L"1995";
  f.quantityFrom = L"5";
  f.quantityTo = L"10";
  f.other = L"  id>3 ";
  return f;
}

class BuildSearchTest : public ::testing::TestWithParam<SearchRow> {};

TEST_P(BuildSearchTest, FilledInFieldsBecomeConditionsInPanelOrder) {
  const SearchQuery query = BuildSearch(GetParam().fields);
  EXPECT_EQ(query.warning, L"");
  EXPECT_EQ(query.where, GetParam().where);
}

// A contained name is wrapped in % and is not trimmed; a whole name has no %. Apostrophes are
// doubled, so injected text stays inside the literal. Years are trimmed and use Between when both
// are given. Quantities are scaled textually by four zeros: "5" gives 50000, "007" gives 70000,
// and a 21-digit entry just gains "0000", with no overflow.
INSTANTIATE_TEST_SUITE_P(
    Fields, BuildSearchTest,
    ::testing::Values(
        SearchRow{"contained", Name(L"邮"), L" where 名称 like '%邮%'"},
        SearchRow{"whole", Name(L"兰花", true), L" where 名称 like '兰花'"},
        SearchRow{"untrimmed", Name(L" 邮 "), L" where 名称 like '% 邮 %'"},
        SearchRow{"apostrophes doubled", Name(L"' or '1'='1"), L" where 名称 like '%'' or ''1''=''1%'"},
        SearchRow{"from year", Years(L"1990", L""), L" where year(发行时间)>=1990"},
        SearchRow{"to year", Years(L"", L"2000"), L" where year(发行时间)<=2000"},
        SearchRow{"both years, blanks around", Years(L" 1990", L"1995 "),
                  L" where year(发行时间) Between 1990 And 1995"},
        SearchRow{"from quantity", Quantities(L"5", L""), L" where 发行数量>=50000"},
        SearchRow{"to quantity with leading zeros", Quantities(L"", L"007"), L" where 发行数量<=70000"},
        SearchRow{"zero quantity", Quantities(L"0", L""), L" where 发行数量>=0"},
        SearchRow{"a quantity too long for any number", Quantities(L"123456789012345678901", L""),
                  L" where 发行数量>=1234567890123456789010000"},
        SearchRow{"all of them",
                  Everything(),
                  L" where 名称 like '%熊猫%' and 序号 like 'T1' and 设计者 like '%王%' and year(发行时间) Between 1990 "
                  L"And 1995 and 发行数量 Between 50000 And 100000 and id>3"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in names, so each other character
      // becomes '_': "both years, blanks around" turns into "both_years__blanks_around".
      std::string name = info.param.what;
      std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

// Fields holding only blanks or tabs count as empty even with matchName set, so there is no
// condition and no warning.
TEST(BuildSearch, BlankFieldsGiveNoConditionAndNoWarning) {
  SearchFields f;
  f.name = L"  ";
  f.other = L"\t";
  f.matchName = true;
  const SearchQuery query = BuildSearch(f);
  EXPECT_TRUE(query.Blank());
  EXPECT_EQ(query.where, L"");
}

// Each row pairs one bad number with a valid name. The whole clause is dropped, not only the bad
// condition, and Blank() stays false so the caller can tell a refusal from an empty panel.
TEST(BuildSearch, AYearOrQuantityThatIsNotAllDigitsIsRefusedNamingItsField) {
  struct Row {
    SearchFields fields;
    const wchar_t* field;
  };
  const Row rows[] = {{Years(L"19a9", L""), L"发行年份（起）"},
                      {Years(L"", L"-1"), L"发行年份（止）"},
                      {Quantities(L"1.5", L""), L"发行数量（起）"},
                      {Quantities(L"", L"1 0"), L"发行数量（止）"}};
  for (const Row& row : rows) {
    SearchFields f = row.fields;
    f.name = L"邮";
    const SearchQuery query = BuildSearch(f);
    EXPECT_EQ(query.where, L"");
    EXPECT_FALSE(query.Blank());
    EXPECT_NE(query.warning.find(row.field), std::wstring::npos) << query.warning;
  }
}

struct OrderRow {
  const wchar_t* source;
  const wchar_t* key;
  const wchar_t* ordered;
};

class ReorderSourceTest : public ::testing::TestWithParam<OrderRow> {};

// The text before the last "Order By" is kept as it is, trailing space included, and " Order By "
// plus the untrimmed key is appended. A quoted "Order By" that comes earlier is left alone, and a
// source with none simply gains the clause.
TEST_P(ReorderSourceTest, OnlyTheTextAfterTheLastOrderByIsReplaced) {
  EXPECT_EQ(ReorderSource(GetParam().source, GetParam().key), GetParam().ordered);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ReorderSourceTest,
    ::testing::Values(
        OrderRow{L"select id from list Order By id", L"名称", L"select id from list  Order By 名称"},
        OrderRow{L"select id from list where 名称 like '%a  Order By  b%' Order By 名称", L"  id",
                 L"select id from list where 名称 like '%a  Order By  b%'  Order By   id"},
        OrderRow{L"select id from list", L"发行数量", L"select id from list Order By 发行数量"}));

// The clauses on the sample catalogue JT, against its text source.
class SearchOnSampleTest : public ::testing::Test {
 protected:
  // OLE stays initialised for the whole test, and TearDown closes the catalogue before
  // uninitialising it.
  void SetUp() override {
    OleInitialize(nullptr);
    catalogue_.Open(GetDataPath() + L"JT.dat", L"select id from list");
  }
  void TearDown() override {
    catalogue_.CloseCatalogue();
    OleUninitialize();
  }
  // Found runs its own query on the catalogue's active connection, so the clause is executed
  // exactly as BuildSearch made it. Ids are returned in id order so they compare with Named, which
  // reads the source rows in file order.
  std::vector<long> Found(const SearchFields& fields) {
    Recordset records;
    records.Open(L"select id,序号,名称,发行时间,发行数量 from list" + BuildSearch(fields).where + L" Order By id",
                 *catalogue_.ActiveConnection());
    std::vector<long> ids;
    for (; !records.Eof(); records.MoveNext()) ids.push_back(static_cast<long>(records.Fields().Item(0L).Value().AsInteger()));
    return ids;
  }
  // Ids of the source's rows whose name is `name`.
  static std::vector<long> Named(const std::wstring& name) {
    std::vector<long> ids;
    for (const auto& row : test::SampleTable("JT/list.tsv").rows)
      if (test::Cell(row, 2) == name) ids.push_back(std::stol(*row[0]));
    return ids;
  }
  Catalogue catalogue_;
};

// The stored name contains apostrophes. The doubled apostrophes in the clause match them both as a
// whole name and as a contained part.
TEST_F(SearchOnSampleTest, ANameWithApostrophesFindsItsIssue) {
  const std::wstring name = L"绿色'森林'";
  ASSERT_EQ(Named(name).size(), 1u);
  EXPECT_EQ(Found(Name(name.c_str(), true)), Named(name));
  EXPECT_EQ(Found(Name(L"'森林'")), Named(name));
}

// Because the apostrophes are doubled, the injected "or" stays part of the searched text, so
// neither search matches any row.
TEST_F(SearchOnSampleTest, AnInjectedConditionFindsNothing) {
  EXPECT_TRUE(Found(Name(L"' or '1'='1")).empty());
  EXPECT_TRUE(Found(Name(L"' or '1'='1", true)).empty());
}

}  // namespace
}  // namespace albrix
