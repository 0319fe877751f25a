/*
 * Turns the graph window's Qt events and control signals into calls on two helper objects, one for
 * the graph's behaviour and one for printing and saving pictures. Most of these calls go through
 * Run, which passes them to RunHandler with the window's dialogs; painting and the memo's edit
 * notice go direct. Both helpers must exist before Wire connects signals to them, and FormCreate
 * runs last, so that scroll bar and check box changes it makes already reach their handlers. The
 * window also restores its asked-for outer size when the frame around it changes, and owns the
 * events window.
 */
#include "ui/graph/TForm2.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWheelEvent>

#include "core/Handlers.h"
#include "ui/graph/EventsWindow.h"
#include "ui/graph/GraphPrint.h"
#include "ui/graph/GraphWindow.h"
#include "ui/widgets/ComboBoxEvents.h"

namespace zorv {

TForm2::TForm2(LoggerValues& logger, const ListingDocument& source, GraphState& graph, Dialogs& dialogs,
               QWidget* parent)
    : DesignedWindow(parent), dialogs_(dialogs), logger_(logger), source_(source), graph_(graph) {
    // Without NoInsert, pressing Enter in an editable combo box would add the typed text to its
    // list.
    ui.ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ui.ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ui.ComboBox1->setEditText(QCoreApplication::translate("TForm2", "分"));  // the form's item
    ui.ComboBox2->setEditText(QStringLiteral("X"));
    behaviour_ = std::make_unique<GraphWindow>(*this, logger, source, graph, dialogs);
    printing_ = std::make_unique<GraphPrint>(*this, logger, source, dialogs);
    Wire();
    Run([this] { behaviour_->FormCreate(); });
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
TForm2::~TForm2() = default;

// The template can stay in this source file because it is private and its callers are all here.
// keyPressEvent reads a result right after Run returns, so the handler has to run within the call,
// not later.
template <class F>
void TForm2::Run(F&& handler) {
    RunHandler(dialogs_, std::forward<F>(handler));
}

void TForm2::Wire() {
    // The lambdas below copy this raw pointer, so behaviour_ must not be replaced once Wire has
    // run.
    GraphWindow* b = behaviour_.get();
    connect(ui.ScrollBar1, &QScrollBar::valueChanged, this, [this, b] { Run([b] { b->ScrollBar1Change(); }); });
    // Only the user's picks and edits are changes; text the program writes is not.
    auto onChange = [this](QComboBox* box, void (GraphWindow::*handler)()) {
        ConnectUserChange(*box, this, [this, handler] { Run([this, handler] { (behaviour_.get()->*handler)(); }); });
    };
    onChange(ui.ComboBox1, &GraphWindow::ComboBox1Change);
    onChange(ui.ComboBox2, &GraphWindow::ComboBox2Change);
    // A check box's own change, by a click or from the program, runs its handler.
    connect(ui.CheckBox1, &QCheckBox::toggled, this, [this, b] { Run([b] { b->CheckBox1Click(); }); });
    connect(ui.CheckBox2, &QCheckBox::toggled, this, [this, b] { Run([b] { b->CheckBox2Click(); }); });
    connect(ui.CheckBox3, &QCheckBox::toggled, this, [this, b] { Run([b] { b->CheckBox3Click(); }); });
    connect(ui.Button1, &QPushButton::clicked, this, [this, b] { Run([b] { b->Button1Click(); }); });
    connect(ui.Button3, &QPushButton::clicked, this, [this, b] { Run([b] { b->Button3Click(); }); });
    connect(ui.Button4, &QPushButton::clicked, this, [this, b] { Run([b] { b->Button4Click(); }); });
    connect(ui.Button2, &QPushButton::clicked, this, [this] { Run([this] { printing_->Button2Click(); }); });
    // Edits of the copy by the user; the program's own fill is not one.
    connect(ui.Memo1->document(), &QTextDocument::contentsChange, this, [b](int, int removed, int added) {
        if (removed || added) b->Memo1Edited();
    });
    // QLineEdit has no double-click signal, so eventFilter picks that event out instead.
    ui.Edit1->installEventFilter(this);

    // The pictures: shortcuts of the window and its context menu.
    saveImage_ = new QAction(QCoreApplication::translate("TForm2", "画像として保存..."), this);
    saveImage_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveImageTwice_ = new QAction(QCoreApplication::translate("TForm2", "2 倍の大きさで画像として保存..."), this);
    saveImageTwice_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    wholeRecording_ = new QAction(QCoreApplication::translate("TForm2", "記録全体を表示"), this);
    wholeRecording_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // The events window: a key of the window's own and an entry of its menu.
    auto* events = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(events, &QShortcut::activated, this, [this] { Run([this] { ShowEvents(); }); });
    // Adding the actions to the window makes their shortcuts work while no menu is open, and the
    // window context lets them fire when a child control has the focus.
    for (QAction* action : {saveImage_, saveImageTwice_, wholeRecording_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(saveImage_, &QAction::triggered, this, [this] { Run([this] { printing_->SaveImageClick(1); }); });
    connect(saveImageTwice_, &QAction::triggered, this, [this] { Run([this] { printing_->SaveImageClick(2); }); });
    connect(wholeRecording_, &QAction::triggered, this, [this] { Run([this] { behaviour_->ShowWholeRecording(); }); });
    setToolTip(QCoreApplication::translate("TForm2",
                                           "Ctrl+S: 画像として保存 (PNG, SVG)  Ctrl+Shift+S: 2 倍の大きさで\n"
                                           "←→: 1 データ  PageUp/PageDown: 1 目盛  Home/End: 最初/最後\n"
                                           "Ctrl+ホイール, Ctrl++/Ctrl+-: 時間軸  Ctrl+0: 記録全体"));
    // A click on the graph gives it the keys.
    setFocusPolicy(Qt::ClickFocus);
}

// The double-click is not consumed here: the base class's answer decides whether the edit still
// receives it.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.Edit1 && event->type() == QEvent::MouseButtonDblClick)
        Run([this] { behaviour_->Edit1DblClick(); });
    return DesignedWindow::eventFilter(watched, event);
}

void TForm2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGraph(painter);
}

// FormPaint gets the outer size, frame included, rather than the size of the painter's device, so
// a drawing onto another painter is laid out for the same size as the one on screen.
void TForm2::PaintGraph(QPainter& painter) { behaviour_->FormPaint(painter, Outer()); }

void TForm2::mousePressEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    Run([this, x] { behaviour_->FormMouseDown(x); });
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Stays false if the handler ends before assigning it, and the key then goes to the base class
    // like any other unused key.
    bool used = false;
    Run([&] { used = behaviour_->FormKeyDown(event->key(), event->modifiers()); });
    if (!used) DesignedWindow::keyPressEvent(event);
}

// Ctrl+wheel steps the time scale, one entry per notch (finer away from the
// user); finer wheels and touch pads add up to whole notches.
void TForm2::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Dropping the remainder keeps part of an earlier Ctrl turn from counting towards the next
        // one.
        wheelRest_ = 0;
        DesignedWindow::wheelEvent(event);
        return;
    }
    event->accept();
    wheelRest_ += event->angleDelta().y();
    // Division truncates towards zero, so both directions behave alike. A notch is 120 units:
    // three turns of 50 add up to 50, 100 and 150, and the third gives one notch and leaves 30; a
    // total of -150 gives -1 and leaves -30.
    const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) Run([this, notches] { behaviour_->StepTimeScale(notches); });
}

void TForm2::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives only for this call, which exec holds until it closes. The three window
    // actions are lent to it and stay owned by the window, while the events entry is the menu's
    // own and goes with it.
    QMenu menu(this);
    menu.addAction(wholeRecording_);
    QAction* events = menu.addAction(QCoreApplication::translate("TForm2", "イベント..."));
    // Shows the key beside the entry; with no menu open, the QShortcut made in Wire answers
    // Ctrl+E.
    events->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(events, &QAction::triggered, this, [this] { Run([this] { ShowEvents(); }); });
    menu.addSeparator();
    menu.addAction(saveImage_);
    menu.addAction(saveImageTwice_);
    menu.exec(event->globalPos());
}

void TForm2::closeEvent(QCloseEvent* event) {
    Run([this] { behaviour_->FormClose(); });
    DesignedWindow::closeEvent(event);
}

void TForm2::showEvent(QShowEvent* event) {
    DesignedWindow::showEvent(event);
    FollowFrame();
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not run the opening steps again.
    if (!event->spontaneous()) Run([this] { behaviour_->FormShow(); });
    if (!event->spontaneous() && eventsWindow_ && eventsWindow_->isVisible()) Run([this] { eventsWindow_->Reload(); });
    setFocus();  // the graph takes the keys when the window opens
}

void TForm2::moveEvent(QMoveEvent* event) {
    DesignedWindow::moveEvent(event);
    FollowFrame();
}

void TForm2::resizeEvent(QResizeEvent* event) {
    DesignedWindow::resizeEvent(event);
    Run([this] { behaviour_->Memo1InView(); });
}

// Makes the window on the first call and returns the same one afterwards. The forwarding lambdas
// look up this window's callbacks at each call, so those may be set or changed later; while one is
// unset, the answer is an empty list or no value.
EventsWindow& TForm2::Events() {
    if (!eventsWindow_) {
        eventsWindow_ = std::make_unique<EventsWindow>(*this, graph_, logger_, source_, dialogs_);
        eventsWindow_->loggerIntervalSampling = [this] {
            return loggerIntervalSampling ? loggerIntervalSampling() : QStringList();
        };
        eventsWindow_->loggerThresholdCounts = [this] {
            return loggerThresholdCounts ? loggerThresholdCounts() : std::nullopt;
        };
    }
    return *eventsWindow_;
}

// Beside the graph, to its right where the screen has room.
void TForm2::ShowEvents() {
    EventsWindow& events = Events();
    // Read before show(), so a window already open keeps the place the user gave it.
    const bool first = !events.isVisible();
    events.Reload();
    if (first) {
        // Right of the graph where the screen has room, else over its right part.
        QPoint at(frameGeometry().right() + 8, frameGeometry().top());
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            // std::clamp needs its lower bound not to exceed the upper one, so the upper is raised
            // to room.left() when the window is wider than the room, and its left edge then stays
            // visible. Example: with a room from 0 to 1919, a width of 600 and a wanted x of 1508,
            // the result is 1319.
            at.setX(
                std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - events.frameGeometry().width())));
            at.setY(
                std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - events.frameGeometry().height())));
        }
        events.move(at);
    }
    events.show();
    events.raise();
    events.activateWindow();
    events.ui.eventTable->setFocus();
}

// Until the window manager has framed the window, frame_ is zero and the outer size equals the
// client size.
int TForm2::Width() const { return width() + frame_.width(); }
int TForm2::Height() const { return height() + frame_.height(); }

// The request is remembered because the frame may not be known yet; FollowFrame repeats it once it
// is. Asking for 800 x 600 with a frame of 16 x 39 gives a client area of 784 x 561, and never
// less than 1 x 1.
void TForm2::SetOuterSize(int width, int height) {
    wantedOuter_ = QSize(width, height);
    resize(std::max(1, width - frame_.width()), std::max(1, height - frame_.height()));
}

// The window manager frames the window after it is shown; from then on the
// client area is what the asked-for outer size leaves inside the frame.
void TForm2::FollowFrame() {
    if (!isVisible()) return;
    const QSize frame = frameGeometry().size() - geometry().size();
    // Ordinary moves leave the frame unchanged and stop here; otherwise each move would undo a
    // size the user has dragged.
    if (frame == frame_) return;
    // Must be stored before SetOuterSize, which subtracts it. A default QSize is invalid, so
    // nothing is resized until an outer size has been asked for.
    frame_ = frame;
    if (wantedOuter_.isValid()) SetOuterSize(wantedOuter_.width(), wantedOuter_.height());
}

}  // namespace zorv
