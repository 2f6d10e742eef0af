/*
 * Table-driven checks of Percentage and ExpandBarText. Each case gives the inputs and the expected
 * result, and gtest runs the test once per case.
 */
#include "BarText.h"

#include <gtest/gtest.h>

namespace albrix {
namespace {

struct PercentCase {
  long value, max, percent;
};

class PercentageTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentageTest, RoundsToNearestWithTiesToEven) {
  EXPECT_EQ(GetParam().percent, Percentage(GetParam().value, GetParam().max));
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentageTest,
                         ::testing::Values(PercentCase{0, 0, 0}, PercentCase{7, 0, 0}, PercentCase{0, 100, 0},
                                           PercentCase{50, 100, 50}, PercentCase{1, 8, 12},  // 12.5
                                           PercentCase{3, 8, 38},                            // 37.5
                                           PercentCase{5, 8, 62},                            // 62.5
                                           PercentCase{1, 3, 33}, PercentCase{2, 3, 67}, PercentCase{1, 200, 0},  // 0.5
                                           PercentCase{3, 200, 2},                                                  // 1.5
                                           PercentCase{8, 8, 100}, PercentCase{200, 100, 200},
                                           PercentCase{2147483647, 2147483647, 100},
                                           PercentCase{1073741823, 2147483647, 50}));

struct TextCase {
  const wchar_t* text;
  long value, max;
  const wchar_t* drawn;
};

class ExpandBarTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExpandBarTextTest, ReplacesThePlaceholders) {
  EXPECT_EQ(GetParam().drawn, ExpandBarText(GetParam().text, GetParam().value, GetParam().max));
}

// Marks may touch: "#V##M##%#" with 1 of 4 gives "1", "4", "25". In "##V#" the first # is copied
// and the mark follows. Lowercase marks, text without marks and empty text pass unchanged. 1024 of
// 4096 is 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandBarTextTest,
    ::testing::Values(TextCase{L"#%#", 3, 8, L"38"}, TextCase{L"正在连接服务器......", 1, 2, L"正在连接服务器......"},
                      TextCase{L"下载版本信息文件", 0, 0, L"下载版本信息文件"},
                      TextCase{L"album.pak(#V#/#M#)", 3, 12, L"album.pak(3/12)"},
                      TextCase{L"更新文件 #%#", 1024, 4096, L"更新文件 25"}, TextCase{L"", 5, 10, L""},
                      TextCase{L"#V##M##%#", 1, 4, L"1425"}, TextCase{L"##V#", 9, 10, L"#9"},
                      TextCase{L"#v# #m", 1, 2, L"#v# #m"}, TextCase{L"#%# of #M#", 0, 0, L"0 of 0"}));

}  // namespace
}  // namespace albrix
