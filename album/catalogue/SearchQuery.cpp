/*
 * Builds the where clause of the catalogue list from the search panel's texts, and swaps the order
 * clause of a list query. Each filled field adds one condition. Texts go in as literals with
 * apostrophes doubled, and year and quantity bounds must be digits, so a bad bound stops the build
 * with a warning instead of a clause.
 */
#include "SearchQuery.h"

#include <vector>

#include "Blanks.h"

namespace albrix {

namespace {

bool Given(const std::wstring& text) { return !TrimBlanks(text).empty(); }

// A text literal's inside: an apostrophe would end the literal.
std::wstring Quoted(const std::wstring& text) {
  // Each apostrophe is doubled, e.g. O'Neil becomes O''Neil.
  std::wstring out;
  for (wchar_t c : text) {
    out += c;
    if (c == L'\'') out += L'\'';
  }
  return out;
}

std::wstring Like(const wchar_t* column, const std::wstring& text, bool whole) {
  // With whole, the value must equal the text; otherwise the '%text%' pattern matches any value
  // containing it.
  return std::wstring(column) + (whole ? L" like '" : L" like '%") + Quoted(text) + (whole ? L"'" : L"%'");
}

bool AllDigits(const std::wstring& text) {
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (c < L'0' || c > L'9') return false;
  return true;
}

// Tens of thousands as pieces, digit by digit: no number is too long to be exact.
std::wstring Pieces(const std::wstring& digits) {
  const size_t first = digits.find_first_not_of(L'0');
  // Leading zeros are dropped and four zeros appended, multiplying by 10000 as text: "012" gives
  // "120000", and "000" gives "0".
  return first == std::wstring::npos ? L"0" : digits.substr(first) + L"0000";
}

// "column<=to", "column>=from" or "column Between from And to" for the given ends.
std::wstring Range(const std::wstring& column, const std::wstring& from, const std::wstring& to) {
  // The caller ensures at least one end is given; e.g. from "1990" and no end gives
  // year(发行时间)>=1990.
  if (from.empty()) return column + L"<=" + to;
  if (to.empty()) return column + L">=" + from;
  return column + L" Between " + from + L" And " + to;
}

struct Bound {
  const std::wstring& text;
  const wchar_t* label;
};

// The trimmed digits of a bound, "" when blank; false (with the warning) when not digits.
bool Digits(const Bound& bound, std::wstring& digits, std::wstring& warning) {
  digits = TrimBlanks(bound.text);
  if (digits.empty() || AllDigits(digits)) return true;
  warning = std::wstring(L"“") + bound.label + L"”只能填写数字，请修改后再查询。";
  return false;
}

}  // namespace

SearchQuery BuildSearch(const SearchFields& fields) {
  SearchQuery query;
  std::vector<std::wstring> conditions;
  if (Given(fields.name)) conditions.push_back(Like(L"名称", fields.name, fields.matchName));
  if (Given(fields.number)) conditions.push_back(Like(L"序号", fields.number, fields.matchNumber));
  if (Given(fields.designer)) conditions.push_back(Like(L"设计者", fields.designer, false));

  std::wstring y0, y1, q0, q1;
  // || stops at the first bad bound, so only its warning is kept, and where stays empty.
  if (!Digits({fields.yearFrom, L"发行年份（起）"}, y0, query.warning) ||
      !Digits({fields.yearTo, L"发行年份（止）"}, y1, query.warning) ||
      !Digits({fields.quantityFrom, L"发行数量（起）"}, q0, query.warning) ||
      !Digits({fields.quantityTo, L"发行数量（止）"}, q1, query.warning))
    return query;
  if (!y0.empty() || !y1.empty()) conditions.push_back(Range(L"year(发行时间)", y0, y1));
  if (!q0.empty() || !q1.empty())
    conditions.push_back(Range(L"发行数量", q0.empty() ? L"" : Pieces(q0), q1.empty() ? L"" : Pieces(q1)));
  if (Given(fields.other)) conditions.push_back(TrimBlanks(fields.other));

  // E.g. two conditions A and B give " where A and B".
  for (size_t i = 0; i < conditions.size(); ++i) query.where += (i ? L" and " : L" where ") + conditions[i];
  return query;
}

std::wstring ReorderSource(const std::wstring& source, const std::wstring& key) {
  const std::wstring words = L"Order By";
  // The match is exact in case; a source without "Order By" gets one appended.
  const size_t at = source.rfind(words);
  if (at == std::wstring::npos) return source + L" Order By " + key;
  return source.substr(0, at) + L" Order By " + key;
}

}  // namespace albrix
