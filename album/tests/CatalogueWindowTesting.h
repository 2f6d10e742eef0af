#pragma once
// The catalogue window frmData in this test program, whose folder holds the sample catalogue
// and the control libraries, with a temporary folder of its own for the restored copies.
// Tests drive it as a user does (mouse messages on the grid, its header and the buttons,
// characters typed into the fields) and read it back through its parts; expected answers
// come from the sample's text sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "AnsiText.h"
#include "ControlPart.h"
#include "PictureBox.h"
#include "SampleData.h"
#include "frmData.h"
#include "support/MessageBoxes.h"
#include "support/TempFolder.h"

namespace albrix::test {

// An issue of a sample type, as its text source gives it.
struct SampleIssue {
  long id;
  std::vector<TsvCell> cells;
  std::wstring Text(size_t column) const { return cells[column] ? Utf8(*cells[column]) : L""; }
};

// The issues of a type ("JT/list.tsv") in file order, with its column names.
struct SampleList {
  std::vector<std::wstring> columns;
  std::vector<SampleIssue> issues;
  static SampleList Of(const std::string& type);
  const SampleIssue& Issue(long id) const;
  size_t Column(const std::wstring& name) const;
};

std::vector<long> IdsOf(const std::vector<const SampleIssue*>& issues);

class CatalogueWindowTest : public ::testing::Test {
 protected:
  enum Type { kJT = 0, kBN = 1, kPT = 2, kWG = 3 };

  void SetUp() override;
  void TearDown() override;

  frmData& Window() { return *window_; }
  ControlPart& Control(const wchar_t* name, int index = -1) { return window_->Get<ControlPart>(name, index); }
  PictureBox& Box(const wchar_t* name, int index = -1) { return window_->Get<PictureBox>(name, index); }
  Part& PartOf(const wchar_t* name, int index = -1) { return window_->Require(name, index); }

  // The window's inner size (it has no border).
  void Resize(long width, long height);
  void ChooseType(long index);
  // The ids of the issues dlsList shows, in its order; none without a record set.
  std::vector<long> ListedIds();
  bool HasRecords();
  // "ALX" files in the window's temporary folder.
  int RestoredCopies() const;

  // Clicks as the mouse does: down and up at the middle of the part's window.
  void ClickButton(const wchar_t* name);
  void ClickHeader(int index);
  // Row, from 1, of the grid's first page.
  void ClickRow(int row);
  HWND HeaderCell(int index);
  HWND RowSurface();
  // Types each character of text into the field's window (WM_CHAR).
  void Type(const wchar_t* name, int index, const std::wstring& text);
  std::wstring Text(const wchar_t* name, int index = -1);
  void SetText(const wchar_t* name, int index, const std::wstring& text);
  long LongOf(const wchar_t* name, const wchar_t* member, int index = -1);
  void PutLong(const wchar_t* name, const wchar_t* member, long value, int index = -1);
  void Search();

  TempFolder temp_;
  MessageBoxes boxes_;
  std::unique_ptr<frmData> window_;

 private:
  std::wstring oldTmp_, oldTemp_;
};

}  // namespace albrix::test
