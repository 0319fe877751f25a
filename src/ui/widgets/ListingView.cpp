/*
 * Feeds a Listing's lines to a QListView through a model that holds no text of its own, just a row
 * count and the widest line's size, and decodes a line from CP932 each time the view asks for it.
 * The model hears of changes through the listing's callbacks, which capture it and are cleared in
 * its destructor, so the listing must outlive it. Single added lines wait for a timer that inserts
 * them as one batch; whole documents, clears and replacements skip it. Copying reads the selected
 * rows back through the same model.
 */
#include "ui/widgets/ListingView.h"

#include <QAbstractListModel>
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/Listing.h"
#include "platform/TextCodec.h"

namespace zorv {
namespace {

constexpr int kFullTextRole = Qt::UserRole + 1;  // a line's whole text, for copying

// The listing's lines as the rows of a list. Lines added one by one (the
// logger's answers) reach the view together, at most kShowEveryMs apart: a
// long answer at the wire's pace shows as it comes without the view laying
// out and painting once per line. Whole documents reach it at once.
class ListingModel : public QAbstractListModel {
public:
    ListingModel(Listing& listing, QListView& view) : QAbstractListModel(&view), listing_(listing), view_(view) {
        showTimer_.setSingleShot(true);
        // The clock restarts after the insertion, so the view's own work doesn't count towards the
        // pause. The scroll must follow ShowAdded, as the new last row doesn't exist before it.
        QObject::connect(&showTimer_, &QTimer::timeout, this, [this] {
            ShowAdded();
            lastShow_.start();
            if (followEnd_) view_.scrollToBottom();
            followEnd_ = false;
        });
        listing_.OnCleared = [this] { Reset(); };
        listing_.OnReplaced = [this] { Reset(); };
        listing_.OnAdded = [this](const std::string& line) {
            Widen(line.size());
            // Read before the rows go in: their insertion raises the scroll bar's maximum, and a
            // view at its end would no longer look so. Once set, it holds until the batch is
            // shown.
            followEnd_ = followEnd_ || AtEnd();
            QueueShow();
        };
        listing_.OnAddedMany = [this](std::size_t, std::size_t) {
            Widen(listing_.Data().WidestLine());  // the lines before are in it already
            ShowAdded();
            followEnd_ = false;  // a whole document is read from its top
        };
        Widen(listing_.Data().WidestLine());
        shown_ = static_cast<int>(listing_.Count());
    }
    ~ListingModel() override {
        listing_.OnCleared = nullptr;
        listing_.OnReplaced = nullptr;
        listing_.OnAdded = nullptr;
        listing_.OnAddedMany = nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_; }

    QVariant data(const QModelIndex& index, int role) const override {
        const int row = index.row();
        // Lines the view hasn't been told of yet stay hidden, and a row past the end of a listing
        // that has shrunk gives nothing.
        if (row < 0 || row >= shown_ || static_cast<std::size_t>(row) >= listing_.Count()) return {};
        char buffer[Recording::kLineBuffer];
        const std::string_view line = listing_.Data().LineView(static_cast<std::size_t>(row), buffer);
        switch (role) {
            case Qt::DisplayRole:  // a row shows no more than fits any screen
                if (line.size() > kShownBytes) return FromCp932(line.substr(0, kShownBytes)) + QChar(0x2026);
                return FromCp932(line);
            case kFullTextRole:
                return FromCp932(line);
            case Qt::SizeHintRole:
                return RowSize();
            default:
                return {};
        }
    }

private:
    // A Shift-JIS byte is one column of the listing's fixed-pitch font (a
    // two-byte character is two columns wide).
    QSize RowSize() const {
        // The view takes one size for its rows (setUniformItemSizes), so the width comes from the
        // widest line, not from the row asked about. A widest line of 40 bytes gives 41 digit
        // widths plus 8 pixels.
        const QFontMetrics fm(view_.font());
        const int columns = static_cast<int>(std::min<std::size_t>(widest_, kShownBytes)) + 1;
        return {columns * fm.horizontalAdvance(QLatin1Char('0')) + 8, fm.height() + 1};
    }

    void Widen(std::size_t bytes) { widest_ = std::max(widest_, bytes); }

    bool AtEnd() const {
        const QScrollBar* bar = view_.verticalScrollBar();
        return bar->value() >= bar->maximum();
    }

    void Reset() {
        beginResetModel();
        // Widen can only raise the width, so it starts from 0 here to let a narrower document
        // shrink the rows.
        widest_ = 0;
        Widen(listing_.Data().WidestLine());
        shown_ = static_cast<int>(std::min<std::size_t>(listing_.Count(), kMaxRows));
        endResetModel();
        view_.scrollToTop();
        view_.horizontalScrollBar()->setValue(0);
        followEnd_ = shown_ == 0;  // lines streamed into an empty listing follow its end
    }

    // A running timer needs no second start, since ShowAdded takes in whatever the listing holds
    // when it fires. With the last show 20 ms ago the timer gets 30 ms; after 50 ms or more, or
    // before the first show, it gets 0.
    void QueueShow() {
        if (showTimer_.isActive()) return;
        const qint64 since = lastShow_.isValid() ? lastShow_.elapsed() : kShowEveryMs;
        showTimer_.start(int(std::max<qint64>(0, kShowEveryMs - since)));
    }

    void ShowAdded() {
        const int total = static_cast<int>(std::min<std::size_t>(listing_.Count(), kMaxRows));
        if (total < shown_) {
            Reset();
            return;
        }
        if (total == shown_) return;
        // Both ends are inclusive: with 10 rows shown and 13 lines, rows 10 to 12 are inserted.
        // shown_ may change only between the begin and end calls, as rowCount reports it.
        beginInsertRows({}, shown_, total - 1);
        shown_ = total;
        endInsertRows();
    }

    static constexpr std::size_t kMaxRows = 0x7FFFFFFF;
    static constexpr qint64 kShowEveryMs = 50;
    static constexpr std::size_t kShownBytes = 4096;

    Listing& listing_;
    QListView& view_;
    int shown_ = 0;
    std::size_t widest_ = 0;
    QTimer showTimer_;
    QElapsedTimer lastShow_;
    bool followEnd_ = false;
};

// Ctrl+C copies the selected lines rather than the current one.
class CopyKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* view = qobject_cast<QListView*>(watched);
        if (!view) return false;
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy)) {
                // Accepting the ShortcutOverride makes Qt deliver Ctrl+C as a key press here
                // instead of firing a window shortcut; the copy waits for that press, so it
                // happens once. Returning true keeps QListView's own copy from running.
                if (event->type() == QEvent::KeyPress) CopySelection(*view);
                event->accept();
                return true;
            }
        }
        return false;
    }

public:
    static void CopySelection(const QListView& view) {
        const QString text = SelectedListingText(view);
        if (text.isEmpty()) return;  // nothing selected: the clipboard keeps what it had
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    }
};

QFont ListingFont(const QFont& base) {
    QFont font = base;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

void BindListingView(Listing& listing, QListView& view) {
    view.setFont(ListingFont(view.font()));
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setTextElideMode(Qt::ElideNone);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QAbstractItemModel* old = view.model();
    // setModel doesn't take ownership; the view owns the model as its QObject parent, which also
    // tells models made here from others.
    view.setModel(new ListingModel(listing, view));
    if (old && old->parent() == &view) old->deleteLater();

    // Binding again swaps the model alone; without this mark each call would add another filter
    // and another pair of menu entries.
    if (!view.property("zorvListingBound").toBool()) {
        view.setProperty("zorvListingBound", true);
        view.installEventFilter(new CopyKeyFilter(&view));
        auto* copy = new QAction(QCoreApplication::translate("ListingView", "Copy"), &view);
        QObject::connect(copy, &QAction::triggered, &view, [&view] { CopyKeyFilter::CopySelection(view); });
        auto* all = new QAction(QCoreApplication::translate("ListingView", "Select All"), &view);
        QObject::connect(all, &QAction::triggered, &view, [&view] { view.selectAll(); });
        view.addAction(copy);
        view.addAction(all);
        view.setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

void UnbindListingView(QListView& view) {
    QAbstractItemModel* model = view.model();
    // The view lets go first, then the model is deleted at once: its destructor writes to the
    // listing, which must still exist at this point.
    view.setModel(nullptr);
    if (model && model->parent() == &view) delete model;
}

QString SelectedListingText(const QListView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model || !view.selectionModel()) return {};
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& r : view.selectionModel()->selection()) ranges.emplace_back(r.top(), r.bottom());
    // Ranges can come in the order they were selected. Sorted, 5-8 and 2-6 become 2-6 and 5-8, and
    // the second is copied from row 7, because next is 7 by then.
    std::sort(ranges.begin(), ranges.end());
    QString text;
    int next = 0;  // rows below this are already copied (overlapping ranges)
    for (auto [top, bottom] : ranges) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            text += model->data(model->index(row, 0), kFullTextRole).toString();
            text += QLatin1Char('\n');
        }
        next = std::max(next, bottom + 1);
    }
    return text;
}

}  // namespace zorv
