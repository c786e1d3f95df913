/*
 * Follows a search reply from raw text to the rows of the open dialog. ReadSearchReply tells a
 * list from an error text or a blank body and hands over the list's lines; WebRows makes them into
 * rows of text fields, and sorting and narrowing then work on those rows. Through all of it a row
 * has to keep its own library ID, which WebIDOfRow reads back.
 */
#include "mainwindow/open_web_rows.h"

#include <gtest/gtest.h>

#include "foundation/length_text.h"
#include "mainwindow/web_library.h"

namespace {

TEST(OpenWebRowsTest, ReplyKinds) {
  const TWebSearchResult none = ReadSearchReply("  \r\n ");
  EXPECT_FALSE(none.Ok);
  EXPECT_TRUE(none.Error.isEmpty());
  const TWebSearchResult wrong = ReadSearchReply("<h1>Server busy</h1>");
  EXPECT_FALSE(wrong.Ok);
  EXPECT_TRUE(wrong.Error.contains("Server busy"));
  EXPECT_FALSE(wrong.Error.contains('<'));
  // The marker alone is a valid answer without hits, so Ok is true; the blank body above is
  // neither a list nor an error text.
  const TWebSearchResult empty = ReadSearchReply(kSearchMarker + "\n");
  EXPECT_TRUE(empty.Ok);
  EXPECT_TRUE(empty.Lines.isEmpty());
}

TEST(OpenWebRowsTest, SortByDateKeepsEachIDWithItsRow) {
  const TWebSearchResult r = ReadSearchReply(kSearchMarker + R"(
7 "late.qvk" "Late" 2022 2024-03-01 10:00:00 "Ann" 150 160 2 1 3 -
8 "early.qvk" "Early" 0 2021-01-15 08:30:00 "Bob" 120 130 1 0 3 -
9 "bad.qvk" "Bad date" 0 2021-13-40 08:30:00 "<b>Eve</b>" 100 100 0 0 3 -
)");
  ASSERT_TRUE(r.Ok);
  std::vector<TOpenFileRow> rows = WebRows(r.Lines);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].Fields[2], "-");
  EXPECT_EQ(rows[0].Fields[2], "2022");
  EXPECT_EQ(WebDateCellText(rows[0].Fields[3]), "2024-03-01 10:00");
  EXPECT_EQ(WebDateCellText(rows[2].Fields[3]), "");
  // Month 13 makes no date, so the field holds just the bracketed ID and its cell text is empty.
  EXPECT_EQ(rows[2].Fields[3], "(9)");
  EXPECT_FALSE(rows[2].Fields[4].contains('<'));
  EXPECT_EQ(rows[0].Fields[5], TravelText(150, 160));

  SortOpenRows(rows, 3, true);
  QStringList ids;
  for (const TOpenFileRow& row : rows) ids << WebIDOfRow(row);
  // The row without a date sorts before 2021 (8) and 2024 (7).
  EXPECT_EQ(ids, QStringList({"9", "8", "7"}));
  SortOpenRows(rows, 3, false);
  EXPECT_EQ(WebIDOfRow(rows.front()), "7");

  // The search box narrows the rows; the IDs of the rows left are still their own.
  std::vector<TOpenFileRow> shown;
  for (const TOpenFileRow& row : rows)
    if (RowMatchesSearch(row, "bob")) shown.push_back(row);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(WebIDOfRow(shown[0]), "8");
}

// Web rows show their travel in the user's length unit, like local rows.
TEST(OpenWebRowsTest, TravelFollowsTheLengthUnit) {
  const TMetricType before = GetMetricType();
  const QString line = R"(7 "a.qvk" "A" 0 2024-03-01 10:00:00 "Ann" 150 160 2 1 3 -)";
  SetMetricType(mtInch);
  const QString inch = WebRowOf(line).Fields[5];
  SetMetricType(mtMM);
  const QString mm = WebRowOf(line).Fields[5];
  // The unit is program-wide, so it is put back for the tests that follow.
  SetMetricType(before);
  EXPECT_TRUE(mm.startsWith("150/160")) << mm.toStdString();
  EXPECT_FALSE(inch.contains("mm")) << inch.toStdString();
  EXPECT_FALSE(inch.contains("150")) << inch.toStdString();
}

}  // namespace
