/*
 * Turns a FRAMESET's rows and cols lists into whole-pixel track lengths. It then gives the frames
 * the grid's cells row by row, recursing into nested framesets.
 */
#include "FrameSet.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

namespace albrix {

namespace {

// A page asks for no more tracks than a screen could show.
constexpr std::size_t kMostTracks = 100;

struct Track {
  enum Kind { kPixels, kPercent, kShare } kind;
  double value;
};

std::vector<Track> ParseTracks(const std::wstring& list) {
  std::vector<Track> tracks;
  std::size_t at = 0;
  // The last item, even an empty one after a trailing comma, is parsed too; an empty item yields
  // no track.
  while (at <= list.size() && tracks.size() < kMostTracks) {
    std::size_t comma = list.find(L',', at);
    if (comma == std::wstring::npos) comma = list.size();
    const std::wstring item = list.substr(at, comma - at);
    at = comma + 1;
    wchar_t* end = nullptr;
    double value = std::wcstod(item.c_str(), &end);
    const bool number = end != item.c_str() && std::isfinite(value);  // "nan" and "inf" are none
    const std::wstring rest(end);
    // A bare "*" has no number and counts as one share; an item that is not a number and has
    // neither "*" nor "%" is dropped.
    if (!number) value = 1;
    value = std::clamp(value, 0.0, 1e6);
    if (rest.find(L'*') != std::wstring::npos)
      tracks.push_back({Track::kShare, value});
    else if (rest.find(L'%') != std::wstring::npos)
      tracks.push_back({Track::kPercent, value});
    else if (number)
      tracks.push_back({Track::kPixels, value});
  }
  return tracks;
}

}  // namespace

std::vector<int> FrameTracks(const std::wstring* list, int total) {
  std::vector<Track> tracks = list ? ParseTracks(*list) : std::vector<Track>();
  // With no usable list, a single track covers the whole total.
  if (tracks.empty()) return {total};
  // Pixels and percentages first, the shares take what is left; without shares the fixed
  // tracks stretch or shrink in proportion to fill the whole.
  std::vector<double> size(tracks.size(), 0);
  double fixed = 0, shares = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].kind == Track::kShare) {
      shares += tracks[i].value;
      continue;
    }
    size[i] = tracks[i].kind == Track::kPixels ? tracks[i].value : tracks[i].value * total / 100.0;
    fixed += size[i];
  }
  const double left = total - fixed;
  // For example, "100,*,2*" over 400 gives 100 fixed, 300 left and 3 shares, so the tracks are
  // 100, 100 and 200.
  if (shares > 0 && left > 0) {
    for (std::size_t i = 0; i < tracks.size(); ++i)
      if (tracks[i].kind == Track::kShare) size[i] = left * tracks[i].value / shares;
  } else if (fixed > 0 && (left != 0 || shares == 0)) {
    for (double& s : size) s = s * total / fixed;
  }
  // Whole pixels that add up to the total.
  std::vector<int> out(tracks.size());
  double sum = 0;
  int placed = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    sum += size[i];
    // Rounding the running sum rather than each track keeps each end within half a pixel, and the
    // last track ends exactly at the total. For example, three tracks of 66.7 become 67, 66 and
    // 67.
    const int end = i + 1 == tracks.size() ? total : std::clamp(static_cast<int>(sum + 0.5), placed, total);
    out[i] = end - placed;
    placed = end;
  }
  return out;
}

void LayOutFrameSet(const HtmlNode& frameset, const RECT& area, std::vector<PlacedBox>& out) {
  const std::vector<int> rows = FrameTracks(frameset.Attribute("rows"), area.bottom - area.top);
  const std::vector<int> cols = FrameTracks(frameset.Attribute("cols"), area.right - area.left);
  std::size_t cell = 0;
  for (const auto& child : frameset.children) {
    if (!child->Is("frame") && !child->Is("frameset")) continue;
    // Children beyond the grid's cells are ignored.
    if (cell >= rows.size() * cols.size()) break;
    // Cells fill row by row: with 2 columns, the third frame goes to row 1, column 0.
    const std::size_t row = cell / cols.size(), col = cell % cols.size();
    ++cell;
    RECT r{area.left, area.top, area.left, area.top};
    for (std::size_t i = 0; i < col; ++i) r.left += cols[i];
    for (std::size_t i = 0; i < row; ++i) r.top += rows[i];
    r.right = r.left + cols[col];
    r.bottom = r.top + rows[row];
    if (child->Is("frame"))
      out.push_back({child.get(), r});
    else
      LayOutFrameSet(*child, r, out);
  }
}

}  // namespace albrix
