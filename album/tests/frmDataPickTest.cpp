// The catalogue window: an issue picked in the list, its drawn detail and its picture,
// against the same texts drawn by the detail renderer and the picture fitted into a box
// of the same size, both from the sample's text sources.
#include <sqlite3.h>

#include <memory>

#include "CatalogueWindowTesting.h"
#include "DesignData.h"
#include "Form.h"
#include "PProfile.h"
#include "PackDataFile.h"
#include "PictureHelpers.h"
#include "catalogue/DetailView.h"
#include "support/Files.h"

namespace albrix::test {
namespace {

// What the window ought to show of an issue.
struct Expected {
  std::wstring name, detail, items, remark, picture;  // picture: the picture file, "" none, "*" the placeholder
};

Expected ExpectedOf(const std::string& type, long id) {
  const SampleList list = SampleList::Of(type);
  const SampleIssue& issue = list.Issue(id);
  Expected e;
  e.name = issue.Text(2);
  // Columns 0 to 4 are skipped, and the loop stops at the 图样 column, so only the columns between
  // them feed the detail and the remark. Each one adds "name:value|"; for example a column 邮票
  // holding 8 adds "邮票:8|".
  for (size_t c = 5; c < list.columns.size(); ++c) {
    if (list.columns[c] == L"图样") {
      // "x:" and hexadecimal digits are the bytes themselves: fewer than two bytes give the
      // placeholder, more are no picture; an empty or Null cell gives the placeholder.
      const std::wstring cell = issue.Text(c);
      const bool bytes = cell.rfind(L"x:", 0) == 0;
      // The test binds as (empty || short bytes) ? "*" : (bytes ? "" : cell), so an empty cell is
      // "*", "x:" with none or one byte (for example "x:" plus two hex digits, length 4) is "*",
      // "x:" with four or more hex digits (length 6 and up) is "", and any other text is taken as
      // the picture's file name.
      e.picture = cell.empty() || (bytes && cell.size() < 6) ? L"*" : bytes ? L"" : cell;
      break;
    }
    if (list.columns[c] == L"说明")
      e.remark = issue.Text(c);
    else
      e.detail += list.columns[c] + L":" + issue.Text(c) + L"|";
  }
  // Only JT issues get items. Each row of JT/item.tsv whose first cell is the id adds its
  // remaining cells joined by "::" and ends in "\r\n", so a row {1, a, b} adds "a::b\r\n". Other
  // types keep items empty.
  if (type == "JT") {
    for (const auto& row : SampleTable("JT/item.tsv").rows) {
      if (std::stol(*row[0]) != id) continue;
      for (size_t c = 1; c < row.size(); ++c) e.items += (c > 1 ? L"::" : L"") + Cell(row, c);
      e.items += L"\r\n";
    }
  }
  return e;
}

COLORREF Pixel(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

// The box's "hdc" property comes back as a VARIANT. It is converted in place to a 32-bit integer
// and cast to a device context, so the test reads the pixels the box itself drew.
HDC BoxDC(ControlPart& box) {
  VARIANT v;
  VariantInit(&v);
  box.Get(L"hdc", &v);
  VariantChangeType(&v, &v, 0, VT_I4);
  return reinterpret_cast<HDC>(static_cast<LONG_PTR>(V_I4(&v)));
}

// Pixels where the two drawings differ, over width x height.
int Differences(HDC a, HDC b, long width, long height) {
  // Every pixel in the rectangle is compared, so 0 means the two drawings are identical over width
  // x height, not just similar.
  int n = 0;
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) n += Pixel(a, x, y) != Pixel(b, x, y);
  return n;
}

// A form with the window's detail viewport and picture box at the same sizes, drawn by the
// renderer and the picture helper directly.
class Reference {
 public:
  // The design text builds the window's three parts at the given sizes. pbxMingxi sits inside
  // pbxMingxiFrame as in the window, and both drawing surfaces keep their drawing (AutoRedraw) on
  // a white background in pixel units, so their device contexts can be read back after drawing.
  Reference(long viewWidth, long viewHeight, long imageWidth, long imageHeight)
      : form_(DesignData::Parse(
            L"Form frmReference\nClientWidth = 1000\nClientHeight = 800\n"
            L"Part pbxMingxiFrame PictureBox\nLeft = 0\nTop = 0\nWidth = " + std::to_wstring(viewWidth) +
            L"\nHeight = " + std::to_wstring(viewHeight) + L"\nBorderStyle = 0\nScaleMode = 3\n"
            L"Part pbxMingxi Albrix.DragBox\nIn = pbxMingxiFrame\nLeft = 0\nTop = 0\nWidth = " +
            std::to_wstring(viewWidth) + L"\nHeight = " + std::to_wstring(viewHeight) +
            L"\n.AutoRedraw = True\n.ScaleMode = 3\n.BorderStyle = 0\n.BackColor = &HFFFFFF&\n"
            L"Part pbxImage PictureBox\nLeft = 0\nTop = 0\nWidth = " + std::to_wstring(imageWidth) +
            L"\nHeight = " + std::to_wstring(imageHeight) +
            L"\nBorderStyle = 0\nScaleMode = 3\nAutoRedraw = True\nBackColor = &HFFFFFF&\n")) {
    form_.Show();
  }
  ControlPart& Detail() { return form_.Get<ControlPart>(L"pbxMingxi"); }
  PictureBox& Image() { return form_.Get<PictureBox>(L"pbxImage"); }
  // wide is passed straight to the detail renderer, so the caller must give the same width
  // decision the window made, or the drawings differ.
  void Show(const Expected& e, bool wide) {
    ShowDetail(Detail(), form_.Get<PictureBox>(L"pbxMingxiFrame"), wide, e.name, e.detail, e.items, e.remark);
  }
  // Fits the picture file into the box; false when it was not shrunk.
  bool Fit(const std::wstring& file) {
    // The file's bytes are turned into a picture in memory and fitted into pbxImage. The result is
    // FitPicture's flag: true when it had to shrink the picture.
    const std::string bytes = ReadBytes(file);
    ComRef<IPicture> picture = PictureFromBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return FitPicture(picture.get(), Image());
  }

 private:
  Form form_;
};

// The size of the picture in the viewer window seen, which is then closed.
SIZE viewerPicture;

// Called once for each window of the thread. It skips anything that is not a visible frmView form,
// records the size of its imgPicture, and posts WM_CLOSE so the viewer's modal loop ends.
// Returning FALSE stops the enumeration after the first viewer.
BOOL CALLBACK ReadAndCloseViewer(HWND window, LPARAM) {
  Form* form = Form::FromWindow(window);
  if (!form || form->Name() != L"frmView" || !IsWindowVisible(window)) return TRUE;
  Part& picture = form->Require(L"imgPicture");
  viewerPicture = {picture.Width(), picture.Height()};
  PostMessageW(window, WM_CLOSE, 0, 0);
  return FALSE;
}

// A thread timer procedure. It fires only while some message loop on this thread dispatches
// WM_TIMER, which here is the viewer's own modal loop.
void CALLBACK LookForViewer(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), ReadAndCloseViewer, 0);
}

class CataloguePickTest : public CatalogueWindowTest {
 protected:
  // Copies the window's current part sizes, so it must be called after any Resize or type choice
  // that changes them.
  Reference MakeReference() {
    return Reference(PartOf(L"pbxMingxiFrame").Width(), PartOf(L"pbxMingxiFrame").Height(),
                     PartOf(L"pbxImage").Width(), PartOf(L"pbxImage").Height());
  }
  // The detail box shows what the renderer draws for the issue.
  void ExpectDetail(Reference& reference, const Expected& e) {
    // The renderer is told to draw wide when the window's scale width is 1024 or more, matching
    // the window's own layout at that size.
    reference.Show(e, Window().ScaleWidth() >= 1024);
    ControlPart& shown = Control(L"pbxMingxi");
    // The sizes must match before comparing, because Differences uses the shown box's width and
    // height for both drawings.
    ASSERT_EQ(shown.Height(), reference.Detail().Height());
    ASSERT_EQ(shown.Width(), reference.Detail().Width());
    EXPECT_EQ(Differences(BoxDC(shown), BoxDC(reference.Detail()), shown.Width(), shown.Height()), 0);
  }
  void ExpectPicture(Reference& reference, const Expected& e, bool shrunk) {
    const std::wstring file = e.picture == L"*" ? L"" : SampleBuildFile("pictures/" + ToAnsi(e.picture));
    PictureBox& image = Box(L"pbxImage");
    if (e.picture == L"*") {
      // The placeholder comes from this program's CUSTOM resource 101. Its bytes go through the
      // same decode and fit as a file's.
      HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(101), L"CUSTOM");
      const auto* at = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
      ComRef<IPicture> placeholder =
          PictureFromBytes(std::vector<unsigned char>(at, at + SizeofResource(nullptr, found)));
      EXPECT_EQ(FitPicture(placeholder.get(), reference.Image()), shrunk);
    } else {
      EXPECT_EQ(reference.Fit(file), shrunk);
    }
    EXPECT_EQ(Differences(image.hDC(), reference.Image().hDC(), image.Width(), image.Height()), 0);
    // A shrunk picture gives the box pointer 99; an unshrunk one leaves the default 0.
    EXPECT_EQ(image.MousePointer(), shrunk ? 99 : 0);
  }
  // Pixels of the detail view that are not its white background.
  int DetailPixels() {
    ControlPart& detail = Control(L"pbxMingxi");
    HDC dc = BoxDC(detail);
    int drawn = 0;
    // Only every second pixel in each direction is sampled, so the count is a sample: 0 means
    // nothing was drawn there and any positive count means something was.
    for (long y = 0; y < detail.Height(); y += 2)
      for (long x = 0; x < detail.Width(); x += 2) drawn += Pixel(dc, x, y) != RGB(255, 255, 255);
    return drawn;
  }
  // The picture box shows nothing: white all over, the default pointer.
  void ExpectNoPicture() {
    PictureBox& image = Box(L"pbxImage");
    int coloured = 0;
    // Every third pixel is sampled. Both white everywhere and the default pointer are required, so
    // a left-over shrunk picture would fail on either.
    for (long y = 0; y < image.Height(); y += 3)
      for (long x = 0; x < image.Width(); x += 3) coloured += Pixel(image.hDC(), x, y) != RGB(255, 255, 255);
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(image.MousePointer(), 0);
  }
};

TEST_F(CataloguePickTest, AJtIssueShowsItsDetailWithItemsAndItsPicture) {
  ChooseType(kJT);
  Reference reference = MakeReference();
  ClickRow(1);
  const Expected e = ExpectedOf("JT", 1);
  // The items must not be empty, or the test would not exercise the items part of the drawing.
  ASSERT_FALSE(e.items.empty());
  ExpectDetail(reference, e);
  ExpectPicture(reference, e, false);
  // Picking a normal issue raises no message box.
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CataloguePickTest, AColonInADetailValueAndANullValueKeepTheirRows) {
  ChooseType(kJT);
  Reference reference = MakeReference();
  ClickRow(14);
  // Both picks are compared against a freshly drawn reference, so the second drawing must fully
  // replace the first in the window's box.
  ExpectDetail(reference, ExpectedOf("JT", 14));
  ClickRow(6);
  ExpectDetail(reference, ExpectedOf("JT", 6));
}

TEST_F(CataloguePickTest, AnIssueWithoutPictureBytesShowsThePlaceholder) {
  ChooseType(kJT);
  Reference reference = MakeReference();
  ClickRow(9);
  const Expected e = ExpectedOf("JT", 9);
  // The sample's issue 9 must map to the placeholder, or the test would check something else.
  ASSERT_EQ(e.picture, L"*");
  ExpectPicture(reference, e, false);
}

TEST_F(CataloguePickTest, AnUndecodablePictureAfterOneWithAPictureLeavesTheBoxEmpty) {
  ChooseType(kJT);
  Reference reference = MakeReference();
  // Issue 11 is picked first so that a picture is on show when issue 12, whose bytes do not
  // decode, must clear it.
  ClickRow(11);
  ClickRow(12);
  ASSERT_EQ(ExpectedOf("JT", 12).picture, L"");
  ExpectNoPicture();
  ExpectDetail(reference, ExpectedOf("JT", 12));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CataloguePickTest, ABnIssueHasNoItemsAndItsBigPictureIsShrunkAndOpensTheViewer) {
  // At 1280 x 1024 the detail is drawn wide, and BN issue 2's picture no longer fits the box, so
  // it is shrunk.
  Resize(1280, 1024);
  ChooseType(kBN);
  Reference reference = MakeReference();
  ClickRow(2);
  const Expected e = ExpectedOf("BN", 2);
  ExpectDetail(reference, e);
  ExpectPicture(reference, e, true);

  // The viewer is modal: a timer reads and closes it from inside its loop.
  viewerPicture = {};
  // The timer has to exist before the click. The button-up handler opens the modal viewer inside
  // SendMessageW, and only the timer, running in that loop, can read and close it so the call
  // returns.
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, LookForViewer);
  HWND image = PartOf(L"pbxImage").Window();
  SendMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(image, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  KillTimer(nullptr, timer);
  // The picture at its own size (the sample's file: 640 x 480 and its drawn border).
  const std::string bytes = ReadBytes(SampleBuildFile("pictures/" + ToAnsi(e.picture)));
  const SIZE own = PicturePixels(PictureFromBytes(std::vector<unsigned char>(bytes.begin(), bytes.end())).get());
  // The picture at its own width is wider than the box, so shrinking was needed, and the viewer
  // must show it at that full size.
  EXPECT_GT(own.cx, Box(L"pbxImage").Width());
  EXPECT_EQ(viewerPicture.cx, own.cx);
  EXPECT_EQ(viewerPicture.cy, own.cy);
}

TEST_F(CataloguePickTest, ASmallPicturesClickOpensNothingAndATypeChangeClearsThePicture) {
  ChooseType(kJT);
  ClickRow(1);
  viewerPicture = {};
  // If a viewer did open, the timer would close it and set viewerPicture, so a width of 0
  // afterwards proves none opened.
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, LookForViewer);  // closes a viewer, should one open
  HWND image = PartOf(L"pbxImage").Window();
  SendMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(image, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  KillTimer(nullptr, timer);
  EXPECT_EQ(viewerPicture.cx, 0) << "no viewer";
  // Switching to BN with no issue picked must blank the picture left from JT issue 1.
  ChooseType(kBN);
  ExpectNoPicture();
}

TEST_F(CataloguePickTest, AfterAMissingTypeAJtIssueStillShowsItsItems) {
  ChooseType(kJT);
  // WG has no data file; the single message box is that warning, and JT stays open, so the next
  // pick is a JT issue.
  ChooseType(kWG);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  Reference reference = MakeReference();
  ClickRow(2);
  const Expected e = ExpectedOf("JT", 2);
  ASSERT_FALSE(e.items.empty());
  ExpectDetail(reference, e);
}

TEST_F(CataloguePickTest, ALongDetailDragsBetweenItsLimitAndZeroAndAShortOneDoesNot) {
  // At a height of 400 the viewport is shorter than issue 3's detail.
  Resize(1024, 400);
  ChooseType(kJT);
  ClickRow(3);  // six items
  Part& detail = PartOf(L"pbxMingxi");
  const long viewport = PartOf(L"pbxMingxiFrame").Height();
  ASSERT_GT(detail.Height(), viewport);
  // MinY is the most negative top the detail may take. For a viewport of 300 and a detail of 500
  // it is -200, and dragging far up or down must clamp the top to -200 or 0.
  const long minY = viewport - detail.Height();
  EXPECT_EQ(LongOf(L"pbxMingxi", L"MinY"), minY);
  HWND surface = reinterpret_cast<HWND>(static_cast<LONG_PTR>(LongOf(L"pbxMingxi", L"hwnd")));
  SendMessageW(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  // A drag of 5000 pixels up overshoots any limit, so the top must stop exactly at minY.
  SendMessageW(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20 - 5000));
  EXPECT_EQ(detail.Top(), minY);
  SendMessageW(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20 + 5000));
  EXPECT_EQ(detail.Top(), 0);
  SendMessageW(surface, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));

  Resize(1024, 768);
  ChooseType(kBN);
  ClickRow(1);
  // BN issue 1 at 768 high fits the viewport: the detail takes the viewport's height, MinY is 0,
  // and a drag leaves it in place.
  EXPECT_EQ(detail.Height(), PartOf(L"pbxMingxiFrame").Height());
  EXPECT_EQ(LongOf(L"pbxMingxi", L"MinY"), 0);
  SendMessageW(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20 - 50));
  SendMessageW(surface, WM_LBUTTONUP, 0, MAKELPARAM(20, 20 - 50));
  EXPECT_EQ(detail.Top(), 0);
}

// A catalogue of two issues whose second one cannot be read whole: its 面值 is computed by a
// view, and the computation fails (the absolute value of the smallest 64-bit integer).
std::string CatalogueWithAnUnreadableIssue(const std::wstring& folder) {
  const std::wstring path = folder + L"unreadable.db";
  sqlite3* db = nullptr;
  // Opening by path creates the database file. It is closed before its bytes are read, so
  // everything written is in the file; the file is then deleted and only the packed bytes are
  // kept.
  sqlite3_open16(path.c_str(), &db);
  sqlite3_exec(db,
               u8"CREATE TABLE issue(id INTEGER, 序号 TEXT, 名称 TEXT, 发行时间 TEXT, 发行数量 INTEGER, "
               u8"k INTEGER, 图样 BLOB);"
               u8"INSERT INTO issue VALUES(1, '1', '可读', '1990-01-01', 100, 1, NULL);"
               u8"INSERT INTO issue VALUES(2, '2', '不可读', '1991-01-01', 200, -9223372036854775808, NULL);"
               u8"CREATE VIEW list AS SELECT id, 序号, 名称, 发行时间, 发行数量, abs(k) AS 面值, 图样 FROM issue;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string bytes = ReadBytes(path);
  DeleteFileW(path.c_str());
  return PackDataFile(bytes);
}

// A program folder whose "Type.dat" lists a damaged stored file, says BN has items, which
// it has not, and lists a catalogue with an issue that cannot be read. The checks run in a
// copy of this test program started there.
const wchar_t kInsideFolder[] = L"ALBRIX_TEST_DAMAGED_FOLDER";

TEST(CatalogueDamagedFolder, TheChecksPassInAProgramFolderOfTheirOwn) {
  TempFolder folder;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring program = folder / L"catalogue_window_tests.exe";
  ASSERT_TRUE(CopyFileW(self, program.c_str(), FALSE));
  for (const wchar_t* library :
       {L"VelmoButton.ocx", L"VelmoVSBar.ocx", L"VelmoHSBar.ocx", L"VelmoComboBox.ocx", L"VelmoCheckBox.ocx"})
    ASSERT_TRUE(CopyFileW((ExeFolder() + library).c_str(), (folder / library).c_str(), FALSE));
  ASSERT_TRUE(CreateDirectoryW((folder / L"data").c_str(), nullptr));
  for (const wchar_t* stored : {L"JT.dat", L"BN.dat"})
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"data\\" + stored).c_str(), (folder / L"data\\" + stored).c_str(), FALSE));
  // 4096 copies of one byte stand in for a damaged stored file.
  ASSERT_TRUE(WriteBytes(folder / L"data\\BAD.dat", std::string(4096, '\x5A')));
  ASSERT_TRUE(WriteBytes(folder / L"data\\ROW.dat", CatalogueWithAnUnreadableIssue(folder.Path())));
  const std::wstring types = folder / L"data\\Type.dat";
  // The LIST entries are written in this order, which the inner tests rely on when they choose
  // type 1 for BAD, 2 for BN and 3 for ROW.
  WriteIniString(L"LIST", L"纪特邮票", L"JT", types);
  WriteIniString(L"LIST", L"损坏的目录", L"BAD", types);
  WriteIniString(L"LIST", L"编年邮票", L"BN", types);
  WriteIniString(L"LIST", L"读不全的目录", L"ROW", types);
  WriteIniString(L"ITEM", L"JT", L"True", types);
  WriteIniString(L"ITEM", L"BAD", L"False", types);
  WriteIniString(L"ITEM", L"BN", L"True", types);
  WriteIniString(L"ITEM", L"ROW", L"False", types);

  // The child started below inherits this process's environment, so the variable is set only
  // around CreateProcessW. It is removed afterwards so this program's own inner tests keep
  // skipping.
  SetEnvironmentVariableW(kInsideFolder, L"1");
  std::wstring line = L"\"" + program + L"\" --gtest_filter=CatalogueInDamagedFolder.*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      folder.Path().c_str(), &startup, &info);
  SetEnvironmentVariableW(kInsideFolder, nullptr);
  ASSERT_TRUE(started);
  // The child gets 60 seconds. Its exit code starts at 1 so that a failed read counts as failure.
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  EXPECT_EQ(code, 0u) << "the checks inside failed: run the copy with --gtest_filter=CatalogueInDamagedFolder.*";
}

class CatalogueInDamagedFolder : public CataloguePickTest {
 protected:
  void SetUp() override {
    wchar_t inside[4] = {};
    // GetEnvironmentVariableW returns 0 when the variable is unset, so these tests run only in the
    // copy started by TheChecksPassInAProgramFolderOfTheirOwn.
    if (!GetEnvironmentVariableW(kInsideFolder, inside, 4)) GTEST_SKIP() << "runs in its own program folder";
    CataloguePickTest::SetUp();
  }
};

TEST_F(CatalogueInDamagedFolder, ADamagedFileIsReportedAndLeavesNoTypeOpenAndNoCopy) {
  ChooseType(kJT);
  // Choosing BAD after JT reports one plain OK box and leaves no type open. JT's stored copy is
  // gone too, hence 0 copies, an index of -1, a Tag of -1 and disabled conditions.
  ChooseType(1);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_TRUE(boxes_.Shown()[0].onlyOk);
  EXPECT_FALSE(boxes_.Shown()[0].anyIcon);
  EXPECT_EQ(boxes_.Shown()[0].title, L"Albrix");
  EXPECT_EQ(RestoredCopies(), 0);
  EXPECT_FALSE(HasRecords());
  EXPECT_EQ(LongOf(L"cmbTypeList", L"ListIndex"), -1);
  EXPECT_EQ(Control(L"cmbTypeList").Tag(), L"-1");
  EXPECT_EQ(LongOf(L"pbxBox", L"Enabled"), 0);
  ExpectNoPicture();
  ChooseType(kJT);
  EXPECT_FALSE(ListedIds().empty()) << "the window stays usable";
  EXPECT_EQ(RestoredCopies(), 1);
}

TEST_F(CatalogueInDamagedFolder, ATypeSaidToHaveItemsWithoutTheTableShowsTheMessageOnceAndTheDetail) {
  // BN is marked as having items but has no item table. The one message box appears on the pick,
  // and the detail is still drawn as for an issue without items.
  ChooseType(2);
  Reference reference = MakeReference();
  ClickRow(1);
  EXPECT_EQ(boxes_.Shown().size(), 1u);
  ExpectDetail(reference, ExpectedOf("BN", 1));
}

TEST_F(CatalogueInDamagedFolder, APickWhoseQueryFailsLeavesBothDetailAndPictureEmpty) {
  ChooseType(3);
  // Both issues are listed, because the list is read without error; only reading issue 2 whole
  // fails.
  ASSERT_EQ(ListedIds(), (std::vector<long>{1, 2}));
  ClickRow(1);
  ASSERT_TRUE(boxes_.Shown().empty());
  ASSERT_GT(DetailPixels(), 0) << "the first issue's detail is drawn";
  ClickRow(2);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_TRUE(boxes_.Shown()[0].onlyOk);
  // After the failed pick no sampled pixel is drawn, so issue 1's detail is cleared rather than
  // left showing.
  EXPECT_EQ(DetailPixels(), 0);
  ExpectNoPicture();
}

}  // namespace
}  // namespace albrix::test
