// Every query text the catalogue, the list grid and the knowledge window send, on the
// sample data, against what the sample's text sources say the answer is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "Catalogue.h"
#include "DataError.h"
#include "DataFiles.h"
#include "PrivateTempFolder.h"
#include "SampleData.h"
#include "support/Files.h"

namespace albrix {
namespace {

using test::Cell;
using test::Utf8;

// Searches and sorts are built by appending to this text, so it carries no where clause and no
// order clause.
const std::wstring kList = L"select id,序号,名称,发行时间,发行数量 from list";
// The leading space lets the clause be appended with no separator; Resorted splits the query on
// these same words, "Order By".
const std::wstring kOrderClause = L" Order By id";

// One row of the sample's list source; quantity is empty when the source cell is null, and
// designer is not in the list query but can still be searched.
struct Issue {
  long id;
  std::wstring serial, name, date;
  std::optional<std::int64_t> quantity;
  std::wstring designer;
};

std::vector<Issue> SampleIssues(const std::string& type) {
  std::vector<Issue> issues;
  for (const auto& row : test::SampleTable(type + "/list.tsv").rows) {
    // Column 0 must be present because it is parsed as the id; a null quantity cell becomes
    // nullopt instead of being parsed.
    issues.push_back({std::stol(*row[0]), Cell(row, 1), Cell(row, 2), Cell(row, 3),
                      row[4] ? std::optional<std::int64_t>(std::stoll(*row[4])) : std::nullopt, Cell(row, 5)});
  }
  return issues;
}

// The year is taken from the first four characters of the yyyy-mm-dd date text.
int YearOf(const Issue& issue) { return std::stoi(issue.date.substr(0, 4)); }

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// The window's search: the conditions joined by " and " between the list query and the
// order clause.
std::wstring Search(const std::vector<std::wstring>& conditions) {
  std::wstring where;
  // The first condition is prefixed with where and each later one with and; with no conditions,
  // the result is the list query followed only by the order clause.
  for (const std::wstring& condition : conditions) where += (where.empty() ? L" where " : L" and ") + condition;
  return kList + where + kOrderClause;
}

// The window's sort: split the source at "Order By", replace the last piece by the key and
// join the pieces again with " Order By ".
std::wstring Resorted(const std::wstring& source, const std::wstring& key) {
  std::vector<std::wstring> pieces;
  size_t from = 0, at;
  // Example: "a Order By id" splits into "a " and " id"; the last piece becomes the key, and the
  // join gives "a  Order By key", with two spaces because the first piece keeps its trailing
  // space.
  while ((at = source.find(L"Order By", from)) != std::wstring::npos) {
    pieces.push_back(source.substr(from, at - from));
    // 8 is the length of "Order By", so the next search starts just after those words.
    from = at + 8;
  }
  pieces.push_back(source.substr(from));
  // When the source has no Order By at all, the whole source is replaced by the key.
  pieces.back() = key;
  std::wstring joined = pieces[0];
  for (size_t i = 1; i < pieces.size(); ++i) joined += L" Order By " + pieces[i];
  return joined;
}

class QueryTest : public ::testing::Test {
 protected:
  // Each test starts with the JT catalogue open on the ordered list query, with its copy in the
  // private folder.
  void SetUp() override { catalogue_.Open(GetDataPath() + L"JT.dat", kList + kOrderClause); }

  // OpenQuery of the catalogue window: a new record set over the catalogue's connection.
  RecordsetPtr Query(const std::wstring& sql) {
    auto records = std::make_shared<Recordset>();
    records->LockType(Recordset::kLockOptimistic);
    records->CursorType(Recordset::kOpenStatic);
    records->Open(sql, *catalogue_.ActiveConnection());
    return records;
  }

  // The field of every record, walked as the grid walks a record set.
  std::vector<std::wstring> Column(Recordset& records, const std::wstring& field) {
    std::vector<std::wstring> values;
    // Move(0) goes back to the first record before walking, so a record set that has already been
    // walked can be read again.
    for (records.Move(0); !records.Eof(); records.MoveNext()) {
      values.push_back(records.Fields().Item(field).Value().AsText());
    }
    return values;
  }

  std::vector<long> Ids(const std::wstring& sql) {
    std::vector<long> ids;
    for (const std::wstring& id : Column(*Query(sql), L"id")) ids.push_back(std::stol(id));
    return ids;
  }

  // Keeps the sample's row order; the tests compare that order against results ordered by id.
  static std::vector<long> IdsWhere(const std::vector<Issue>& issues, const std::function<bool(const Issue&)>& keep) {
    std::vector<long> ids;
    for (const Issue& issue : issues) {
      if (keep(issue)) ids.push_back(issue.id);
    }
    return ids;
  }

  // temp_ is declared before catalogue_, so the private folder is in place before SetUp opens the
  // catalogue, and it is torn down only after the catalogue's destructor has removed the copy.
  test::PrivateTempFolder temp_;
  Catalogue catalogue_;
  const std::vector<Issue> jt_ = SampleIssues("JT");
};

TEST_F(QueryTest, TheListQueryGivesEveryIssueInIdOrder) {
  Recordset& records = *catalogue_.Records();
  // The list source has one row per issue, and the list query gives five fields.
  ASSERT_EQ(records.RecordCount(), static_cast<long>(jt_.size()));
  ASSERT_EQ(records.Fields().Count(), 5);
  EXPECT_EQ(records.Fields().Item(1).Name(), L"序号");
  size_t i = 0;
  for (; !records.Eof(); records.MoveNext(), ++i) {
    const Fields fields = records.Fields();
    // Looking up a field by name ignores case, so ID finds the id column.
    EXPECT_EQ(fields.Item(L"ID").Value().AsInteger(), jt_[i].id);
    EXPECT_EQ(fields.Item(L"序号").Value().AsText(), jt_[i].serial);
    EXPECT_EQ(fields.Item(L"名称").Value().AsText(), jt_[i].name);
    EXPECT_EQ(fields.Item(L"发行时间").Value().GetKind(), FieldValue::Kind::Date);
    EXPECT_EQ(fields.Item(L"发行时间").Value().AsText(), jt_[i].date);
    // Each JT row is expected to have a quantity, so the optional is dereferenced without a check.
    EXPECT_EQ(fields.Item(L"发行数量").Value().AsNumber(), static_cast<double>(*jt_[i].quantity));
  }
  EXPECT_EQ(i, jt_.size());
  // Past the last record, both MoveNext and reading a field throw.
  EXPECT_THROW(records.MoveNext(), DataError);
  EXPECT_THROW(records.Fields().Item(0).Value(), DataError);
}

TEST_F(QueryTest, MoveCountsFromTheFirstRecord) {
  Recordset& records = *catalogue_.Records();
  records.MoveNext();
  // Move counts from the first record, not from the current one: after MoveNext, Move(20) still
  // lands on the row at index 20.
  records.Move(20);
  EXPECT_EQ(records.Fields().Item(L"id").Value().AsInteger(), jt_[20].id);
  records.Move(0);
  EXPECT_EQ(records.Fields().Item(L"id").Value().AsInteger(), jt_[0].id);
  records.Move(records.RecordCount() - 1);
  EXPECT_FALSE(records.Eof());
  // Move(RecordCount) lands just past the end, where Eof is true; a negative position, field index
  // 5 when there are five fields, or a column not in the query all throw.
  records.Move(records.RecordCount());
  EXPECT_TRUE(records.Eof());
  EXPECT_THROW(records.Move(-1), DataError);
  EXPECT_THROW(records.Fields().Item(5), DataError);
  EXPECT_THROW(records.Fields().Item(L"设计者"), DataError);
}

TEST_F(QueryTest, SearchesGiveTheMatchingIssuesInIdOrder) {
  struct Case {
    std::vector<std::wstring> conditions;
    std::function<bool(const Issue&)> keep;
    bool matchesNone = false;  // else the sample must hold matches, or the case proves little
  };
  // Each case pairs the window's conditions with the same test written in C++ over the sample
  // rows: like ignores case, so 't1' finds T1; double-quoted patterns and #date# literals work; a
  // # inside a quoted pattern is plain text.
  const Case cases[] = {
      {{L"名称 like '%熊猫%'"}, [](const Issue& i) { return Has(i.name, L"熊猫"); }},
      {{L"名称 like '熊猫与竹'"}, [](const Issue& i) { return i.name == L"熊猫与竹"; }},
      {{L"序号 like '%J1%'"}, [](const Issue& i) { return Has(i.serial, L"J1"); }},
      {{L"序号 like 't1'"}, [](const Issue& i) { return i.serial == L"T1"; }},
      {{L"设计者 like '%张%'"}, [](const Issue& i) { return Has(i.designer, L"张"); }},
      {{L"year(发行时间) Between 1990 And 1995"}, [](const Issue& i) { return YearOf(i) >= 1990 && YearOf(i) <= 1995; }},
      {{L"year(发行时间)<=2000"}, [](const Issue& i) { return YearOf(i) <= 2000; }},
      {{L"year(发行时间)>=1990"}, [](const Issue& i) { return YearOf(i) >= 1990; }},
      {{L"发行数量 Between 10000000 And 20000000"},
       [](const Issue& i) { return *i.quantity >= 10000000 && *i.quantity <= 20000000; }},
      {{L"发行数量<=5000000"}, [](const Issue& i) { return *i.quantity <= 5000000; }},
      {{L"发行数量>=45000000"}, [](const Issue& i) { return *i.quantity >= 45000000; }},
      {{L"名称 like '%长城%'", L"year(发行时间) Between 1980 And 2005", L"发行数量 Between 0 And 40000000"},
       [](const Issue& i) {
         return Has(i.name, L"长城") && YearOf(i) >= 1980 && YearOf(i) <= 2005 && *i.quantity <= 40000000;
       }},
      {{L"(发行数量>=40000000 or 序号 like 'J%')"},
       [](const Issue& i) { return *i.quantity >= 40000000 || i.serial[0] == L'J'; }},
      {{L"名称 like \"%长城%\""}, [](const Issue& i) { return Has(i.name, L"长城"); }},
      {{L"发行时间>=#1990-1-1# and 发行时间<#6/1/1992#"},
       [](const Issue& i) { return i.date >= L"1990-01-01" && i.date < L"1992-06-01"; }},
      {{L"名称 like '%#1990-1-1#%'"}, [](const Issue&) { return false; }, true},
      {{L"名称 like '%没有这样的邮票%'"}, [](const Issue&) { return false; }, true},
  };
  for (const Case& c : cases) {
    const std::wstring sql = Search(c.conditions);
    const std::vector<long> expected = IdsWhere(jt_, c.keep);
    // ToAnsi makes the wide query readable in the failure message.
    EXPECT_EQ(Ids(sql), expected) << ToAnsi(sql);
    EXPECT_EQ(expected.empty(), c.matchesNone) << ToAnsi(sql);
  }
}

TEST_F(QueryTest, TheWindowsSearchTextIsSentUnchanged) {
  const std::wstring sql = Search({L"year(发行时间) Between 1990 And 1995", L"发行数量 Between 50000 And 100000"});
  // The conditions are joined word for word, with no quoting or rewriting; this pair matches no JT
  // issue.
  EXPECT_EQ(sql,
            L"select id,序号,名称,发行时间,发行数量 from list where year(发行时间) Between 1990 And 1995 and "
            L"发行数量 Between 50000 And 100000 Order By id");
  EXPECT_EQ(Query(sql)->RecordCount(), 0);
}

TEST_F(QueryTest, SortingKeepsTheSearchAndOrdersByTheColumn) {
  const std::wstring searched = Search({L"year(发行时间)>=1985"});
  const auto after1985 = [](const Issue& i) { return YearOf(i) >= 1985; };
  std::vector<std::wstring> names, dates, quantities;
  for (const Issue& issue : jt_) {
    if (!after1985(issue)) continue;
    names.push_back(issue.name);
    dates.push_back(issue.date);
    quantities.push_back(std::to_wstring(*issue.quantity));
  }
  // Names and dates are sorted as text, which orders the yyyy-mm-dd dates correctly; quantities
  // are sorted by their numeric value, not by their text.
  std::sort(names.begin(), names.end());
  std::sort(dates.begin(), dates.end());
  std::sort(quantities.begin(), quantities.end(),
            [](const std::wstring& a, const std::wstring& b) { return std::stoll(a) < std::stoll(b); });

  EXPECT_EQ(Column(*Query(Resorted(searched, L"名称")), L"名称"), names);
  EXPECT_EQ(Column(*Query(Resorted(searched, L"发行时间")), L"发行时间"), dates);
  EXPECT_EQ(Column(*Query(Resorted(searched, L"发行数量")), L"发行数量"), quantities);
  // Column 0 sorts by the order clause without its words "Order By".
  const std::wstring byId = Resorted(Resorted(searched, L"名称"), L"  id");
  EXPECT_EQ(byId, kList + L" where year(发行时间)>=1985   Order By   id");
  EXPECT_EQ(Ids(byId), IdsWhere(jt_, after1985));
}

TEST_F(QueryTest, NullQuantitiesSortFirst) {
  // Reopening on PT closes JT; PT has 50 issues and a null quantity.
  catalogue_.Open(GetDataPath() + L"PT.dat", kList + kOrderClause);
  const std::vector<std::wstring> quantities = Column(*Query(Resorted(kList + kOrderClause, L"发行数量")), L"发行数量");
  ASSERT_EQ(quantities.size(), 50u);
  EXPECT_EQ(quantities[0], L"");
  // A null reads as empty text and sorts first; the comparisons begin with the second and third
  // entries, so only the first entry may be empty.
  for (size_t i = 2; i < quantities.size(); ++i) EXPECT_LE(std::stoll(quantities[i - 1]), std::stoll(quantities[i]));
}

TEST_F(QueryTest, AnIssuesDetailGivesEveryColumnWithThePicture) {
  const TsvTable list = test::SampleTable("JT/list.tsv");
  for (long id : {1L, 2L, 7L, 8L, 9L, 33L}) {
    RecordsetPtr records = Query(L"Select * From List Where id=" + std::to_wstring(id));
    ASSERT_EQ(records->RecordCount(), 1);
    const Fields fields = records->Fields();
    // Rows of the sample list are in id order from 1, so id - 1 indexes the row.
    const std::vector<TsvCell>& row = list.rows[id - 1];
    ASSERT_EQ(fields.Count(), static_cast<long>(list.columns.size()));
    for (long c = 0; c < fields.Count(); ++c) {
      const Field field = fields.Item(c);
      EXPECT_EQ(field.Name(), Utf8(list.columns[c].name));
      if (field.Name() == L"图样") {
        const std::string picture =
            !row[c] || row[c]->empty() ? "" : *row[c] == "x:47" ? "G" : test::ReadBytes(test::SampleBuildFile("pictures/" + *row[c]));
        // GetChunk with ActualSize reads the whole picture in one call.
        const Bytes chunk = field.GetChunk(field.ActualSize());
        EXPECT_EQ(std::string(chunk.begin(), chunk.end()), picture) << id;
        EXPECT_EQ(field.ActualSize(), static_cast<long>(picture.size()));
        // An empty picture cell expects a value that is not null but has zero bytes; only an
        // absent cell expects null.
        EXPECT_EQ(field.Value().IsNull(), !row[c]);
      } else {
        EXPECT_EQ(field.Value().IsNull(), !row[c]) << id << " " << c;
        EXPECT_EQ(field.Value().AsText(), Cell(row, c)) << id << " " << c;
      }
    }
  }
}

TEST_F(QueryTest, AnIssuesItemsComeInTheirOrder) {
  const TsvTable items = test::SampleTable("JT/item.tsv");
  for (long id : {1L, 3L, 150L}) {
    std::wstring expected;
    for (const auto& row : items.rows) {
      if (std::stol(*row[0]) != id) continue;
      // The columns after the id are joined with ::, and each item row ends in CRLF.
      for (size_t c = 1; c < row.size(); ++c) expected += Cell(row, c) + (c + 1 < row.size() ? L"::" : L"\r\n");
    }
    RecordsetPtr records = Query(L"Select * From Item Where id=" + std::to_wstring(id));
    std::wstring text;
    for (; !records->Eof(); records->MoveNext()) {
      for (long c = 1; c < records->Fields().Count(); ++c) {
        text += records->Fields().Item(c).Value().AsText() + (c + 1 < records->Fields().Count() ? L"::" : L"\r\n");
      }
    }
    // Each chosen id must have items; otherwise two empty texts would match and prove nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(text, expected) << id;
    records->Close();
  }
}

TEST_F(QueryTest, MalformedQueriesFailWithADescriptionAndLeaveNothingOpen) {
  // The cases cover an incomplete query, a broken quote, the year of a text column, statements
  // that change or drop data, two statements in one, empty text and an unknown column; each must
  // throw with a description.
  for (const wchar_t* sql : {L"select id,序号 from list where", L"select id from list where 名称 like '%a'b%' Order By id",
                             L"select id from list where year(名称)=1990", L"delete from list",
                             L"update list set 名称='x'", L"select 1; delete from list", L"drop table list", L"",
                             L"Select 志号 from list"}) {
    Recordset records;
    try {
      records.Open(sql, *catalogue_.ActiveConnection());
      ADD_FAILURE() << "ran: " << ToAnsi(sql);
    } catch (const DataError& error) {
      EXPECT_FALSE(error.Description().empty()) << ToAnsi(sql);
    }
    // After a failed Open the record set stays closed but keeps the query text as its Source.
    EXPECT_THROW(records.RecordCount(), DataError) << ToAnsi(sql);
    EXPECT_EQ(records.Source(), sql);
  }
  // The connection still answers, and the list has lost no rows to the delete, update or drop
  // attempts; this query has no order clause.
  EXPECT_EQ(Query(kList)->RecordCount(), static_cast<long>(jt_.size()));
  const std::wstring copy = catalogue_.TempPath();
  catalogue_.CloseCatalogue();
  EXPECT_FALSE(test::FileExists(copy));
}

class KnowledgeQueryTest : public ::testing::Test {
 protected:
  // Connects to the knowledge database directly, not through a catalogue.
  void SetUp() override { connection_.Open(kConnectionString + test::PrivateKnowledgeDatabase(), L"", L""); }

  // OpenRecordSet of the knowledge window.
  RecordsetPtr OpenRecordSet(const std::wstring& sql) {
    auto records = std::make_shared<Recordset>();
    records->LockType(Recordset::kLockOptimistic);
    records->CursorType(Recordset::kOpenKeyset);
    records->CursorLocation(Recordset::kUseClient);
    records->Open(sql, connection_);
    return records;
  }

  Connection connection_;
  const TsvTable info_ = test::SampleTable("info.tsv");
};

TEST_F(KnowledgeQueryTest, EachTabListsTheCaptionsOfItsType) {
  // Tab 0 lists every caption; tabs 1 to 6 filter on the type in the third sample column, and type
  // 6 is expected to hold no articles.
  for (int k = 0; k <= 6; ++k) {
    std::wstring sql = L"Select id,caption from info";
    if (k >= 1) sql += L" where type=" + std::to_wstring(k);
    std::vector<std::wstring> expected;
    for (const auto& row : info_.rows) {
      if (k == 0 || std::stoi(*row[2]) == k) expected.push_back(Cell(row, 1));
    }
    RecordsetPtr records = OpenRecordSet(sql);
    std::vector<std::wstring> captions;
    for (; !records->Eof(); records->MoveNext()) captions.push_back(records->Fields().Item(1).Value().AsText());
    EXPECT_EQ(captions, expected) << k;
    EXPECT_EQ(records->RecordCount(), static_cast<long>(expected.size()));
    EXPECT_EQ(expected.empty(), k == 6);
  }
}

TEST_F(KnowledgeQueryTest, AnArticleKeepsItsLineBreaks) {
  int withBreaks = 0;
  for (const auto& row : info_.rows) {
    // row[0] is UTF-8 text, converted to wide text for the query.
    RecordsetPtr records = OpenRecordSet(L"select text from info where id=" + Utf8(*row[0]));
    const std::wstring text = records->Fields().Item(0).Value().AsText();
    EXPECT_EQ(text, Cell(row, 3));
    withBreaks += Has(text, L"\r\n");
    records->Close();
  }
  // At least three articles must contain CRLF; otherwise the line-break check would prove little.
  EXPECT_GE(withBreaks, 3);
}

TEST(KnowledgeDatabaseTest, IsNotStoredBlockwise) {
  // info.dat begins with the SQLite header, so it is opened directly with no block restore, unlike
  // the catalogue files.
  EXPECT_EQ(test::ReadBytes(GetDataPath() + L"info.dat").substr(0, 15), "SQLite format 3");
}

}  // namespace
}  // namespace albrix
