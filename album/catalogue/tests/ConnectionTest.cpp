// Connection strings: the data source and the sharing mode.
#include "Connection.h"

#include <gtest/gtest.h>

#include "Catalogue.h"
#include "DataError.h"
#include "DataFiles.h"
#include "Recordset.h"
#include "SampleData.h"

namespace albrix {
namespace {

// Path to the knowledge database used by these tests; several connections in one test open this
// same path.
const std::wstring& Info() { return test::PrivateKnowledgeDatabase(); }

// Opens a record set over the info table and returns its row count; the sample holds 25 rows.
long CountTopics(Connection& connection) {
  Recordset records;
  records.Open(L"Select id,caption from info", connection);
  return records.RecordCount();
}

TEST(ConnectionTest, TheDataSourceMayBeQuotedAndAnywhereInTheString) {
  // The data source must be found whether it is unquoted, double-quoted or single-quoted, whether
  // spaces surround the equals sign and semicolon, and whether other keys come before or after it.
  for (const std::wstring& text : {kConnectionString + Info(), L"Data Source=\"" + Info() + L"\";Mode=Share Exclusive",
                                   L"data source = '" + Info() + L"' ; Provider=X"}) {
    Connection connection;
    connection.Open(text, L"", L"");
    EXPECT_EQ(CountTopics(connection), 25);
    connection.Close();
  }
}

TEST(ConnectionTest, WithoutADenyingModeOthersMayReadToo) {
  Connection first, second;
  first.Open(L"Data Source=" + Info(), L"", L"");
  // The first open gave no Mode, so a second open with Share Deny Write succeeds; a third, opened
  // through kConnectionString, is refused while the other two are open.
  second.Open(L"Mode=Share Deny Write;Data Source=" + Info(), L"", L"");
  EXPECT_EQ(CountTopics(second), 25);
  Connection third;
  EXPECT_THROW(third.Open(kConnectionString + Info(), L"", L""), DataError);
}

TEST(ConnectionTest, MisuseFailsWithADescription) {
  Connection connection;
  EXPECT_THROW(connection.Close(), DataError);
  // A string with no data source throws, and so does a data source that names a file that does not
  // exist.
  EXPECT_THROW(connection.Open(L"Provider=Microsoft.Jet.OLEDB.4.0", L"", L""), DataError);
  EXPECT_THROW(connection.Open(L"Data Source=" + GetDataPath() + L"WG.dat", L"", L""), DataError);
  Recordset records;
  EXPECT_THROW(records.Open(L"Select id from info", connection), DataError);
  connection.Open(L"Data Source=" + Info(), L"", L"");
  // Opening an open connection throws; so does opening an open record set, and so does closing a
  // closed one.
  EXPECT_THROW(connection.Open(L"Data Source=" + Info(), L"", L""), DataError);
  records.Open(L"Select id from info", connection);
  EXPECT_THROW(records.Open(L"Select id from info", connection), DataError);
  connection.Close();
  EXPECT_EQ(records.RecordCount(), 25);  // a record set holds its rows without the connection
  records.Close();
  EXPECT_THROW(records.Close(), DataError);
}

}  // namespace
}  // namespace albrix
