// The listing's view: rows follow the document, lines are decoded for
// display only, selections copy as text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "core/Listing.h"
#include "ui/widgets/ListingView.h"

namespace zorv {
namespace {

// Binds a listing to a plain list view, changes the listing, and reads back rows, scroll position
// and copied text. Replacing, clearing and adding many lines are expected to show at once, whereas
// lines added singly are gathered until the event loop runs, so those checks wait for them. The
// view gets decoded and possibly shortened text, while the document keeps its bytes. TearDown
// unbinds while both the listing and the view still exist.
class ListingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Small enough that 200 lines cannot fit, which the scrolling tests depend on.
        view.resize(320, 235);
        BindListingView(listing, view);
    }
    void TearDown() override { UnbindListingView(view); }
    int Rows() const { return view.model()->rowCount(); }
    QString Row(int i) const { return view.model()->index(i, 0).data().toString(); }

    Listing listing;
    QListView view;
};

TEST_F(ListingViewTest, RowsFollowTheDocument) {
    listing.ReplaceAll({"a", "b", "c"});
    EXPECT_EQ(Rows(), 3);
    listing.AddMany({"d", "e"});
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(Row(4), "e");

    // Single lines reach the view together at the next turn of the event loop.
    listing.Add("f");
    listing.Add("g");
    QTRY_COMPARE(Rows(), 7);
    EXPECT_EQ(Row(6), "g");

    listing.Clear();
    EXPECT_EQ(Rows(), 0);
    // This line is still waiting for the event loop when the listing is cleared, so the clear has
    // to drop waiting lines too, or it would turn up in the turn below.
    listing.Add("h");
    listing.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), 0) << "a cleared line never shows";
}

TEST_F(ListingViewTest, ShiftJisIsDecodedForDisplayAndTheLoneMarkShowsAsAReplacement) {
    // In Shift-JIS 0x81 opens a two-byte character, and with 0xab it is the arrow. A digit or a
    // space cannot be its second byte, so the 0x81 alone is replaced and the character after it
    // stays; taking both bytes would lose the 0 of 012.
    listing.ReplaceAll({"//\x81\xabIrregular Record //",
                        "\x81"
                        "012/01/17 11:15:04.000,  5",
                        "\x81 "
                        " 20/01/01"});
    EXPECT_EQ(Row(0), QString::fromUtf8("//↓Irregular Record //"));
    EXPECT_EQ(Row(1), QString::fromUtf8("\uFFFD012/01/17 11:15:04.000,  5"));
    EXPECT_EQ(Row(2), QString::fromUtf8("\uFFFD  20/01/01"));
    EXPECT_EQ(listing.Lines()[1][0], '\x81');  // the document keeps the byte
}

TEST_F(ListingViewTest, SelectedLinesCopyAsTextInListingOrder) {
    listing.ReplaceAll({"one", "two", "three", "four"});
    auto* selection = view.selectionModel();
    // Row 3 is selected before row 1, so copying in the order of selection would put four ahead of
    // two.
    selection->select(view.model()->index(3, 0), QItemSelectionModel::Select);
    selection->select(view.model()->index(1, 0), QItemSelectionModel::Select);
    EXPECT_EQ(SelectedListingText(view), "two\nfour\n");

    view.show();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keySequence(&view, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo\nthree\nfour\n");

    // Nothing selected: the clipboard keeps its text.
    view.clearSelection();
    QTest::keySequence(&view, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo\nthree\nfour\n");
}

TEST_F(ListingViewTest, StreamedLinesFollowTheEndAndWholeDocumentsShowTheirTop) {
    view.show();
    for (int i = 0; i < 200; ++i) listing.Add("line " + std::to_string(i));
    QTRY_COMPARE(Rows(), 200);
    QTRY_COMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);

    // Lines streamed after a clear follow the end again.
    listing.Clear();
    for (int i = 0; i < 200; ++i) listing.Add("again " + std::to_string(i));
    QTRY_COMPARE(Rows(), 200);
    QTRY_COMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());

    // A download: header lines one by one, then the records at once.
    listing.Clear();
    listing.Add("Start Year=2012 @1G=10");
    // Many lines added in one call count as a whole document, so the view is to stay at the top
    // although a single line came just before.
    listing.AddMany(std::vector<std::string>(500, "2012/01/17 11:15:04.000,  5, -5,127, 25.0"));
    // Two turns give a scroll to the end that the single line may have set off time to run, so the
    // position is not read too early.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), 501);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(ListingViewTest, AnOverlongLineShowsItsStartAndCopiesWhole) {
    const std::string huge(100000, 'z');
    listing.ReplaceAll({huge});
    // The row shows a shortened text closed by an ellipsis, U+2026, but the copy below has to
    // bring back all 100000 characters, so it cannot be built from what the row displays.
    EXPECT_LT(Row(0).size(), 5000);
    EXPECT_TRUE(Row(0).endsWith(QChar(0x2026)));
    view.selectAll();
    EXPECT_EQ(SelectedListingText(view), QString::fromStdString(huge + "\n"));
}

TEST_F(ListingViewTest, RowsAreWideEnoughForTheLongestLine) {
    listing.ReplaceAll({"short", std::string(60, 'x')});
    // Row 0 is the short line, yet its hint must cover the 60 characters of row 1: the width comes
    // from the longest line, not from the row's own text.
    const QSize size = view.model()->index(0, 0).data(Qt::SizeHintRole).toSize();
    EXPECT_GE(size.width(), QFontMetrics(view.font()).horizontalAdvance(QString(60, 'x')));
    // A longer line that is added later has to widen the hint of existing rows, so a width worked
    // out once for the first 60 characters would not do.
    listing.AddMany({std::string(90, 'y')});
    EXPECT_GE(view.model()->index(0, 0).data(Qt::SizeHintRole).toSize().width(),
              QFontMetrics(view.font()).horizontalAdvance(QString(90, 'y')));
}

}  // namespace
}  // namespace zorv
