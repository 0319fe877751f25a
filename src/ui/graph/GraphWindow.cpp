/*
 * Takes a listing from hand-over to a painted, navigable graph. The handed-over lines go into the
 * shared graph state; showing the form copies them into the window's own recording and converts
 * that copy into the sample arrays, which the paint then reads. The scale, axis, marker and
 * selection handlers store their setting in the shared state or a widget and request an update, so
 * drawing happens in FormPaint alone. The paint also writes back: the marker's x position and the
 * selection's ends, which the mouse handler and the statistics then use.
 */
#include "ui/graph/GraphWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "core/FixedBuffer.h"
#include "core/ListingDocument.h"
#include "core/LoggerModel.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/PlatformError.h"
#include "platform/TextCodec.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"
#include "ui/widgets/ComboBoxEvents.h"

namespace zorv {
namespace {

// The outer size given to the window at each hand-over. FormShow derives the plot's origin from
// it: 550 / 2 = 275.
constexpr int kShownWidth = 800;
constexpr int kShownHeight = 550;

QString LabelText(std::string_view bytes) { return FromCp932(bytes); }

}  // namespace

// The arguments are kept as references, so they must outlive this object.
GraphWindow::GraphWindow(TForm2& form, LoggerValues& logger, const ListingDocument& source, GraphState& graph,
                         Dialogs& dialogs)
    : form_(form), logger_(logger), source_(source), graph_(graph), dialogs_(dialogs) {
    // Replaceable, so the placement of the statistics window can be tried without a real screen.
    // The fallback of 768 lies above the limit of 760 in FormMouseDown and so selects the
    // placement above the graph.
    screenHeight = [this] {
        const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
        return screen ? screen->geometry().height() : 768;
    };
}

// ---- Hand-over and conversion ---------------------------------------------

void GraphWindow::Button12Click(const Listing& listing) {
    // An empty result ends the hand-over here, with the previous graph, its state and the window
    // untouched.
    std::optional<HandedRecording> handed = HandOverRecording(listing.Data());
    if (!handed) return;

    if (const auto counts = handed->countsPerG) {
        if (*counts > 0) {
            logger_.countsPerG = *counts;
        } else {
            // The labels and statistics divide by it: keep the value in force.
            dialogs_.ShowMessage(
                QCoreApplication::translate("GraphWindow", "1G あたりのカウント数 %1 は使えません。%2 のまま表示します")
                    .arg(*counts)
                    .arg(logger_.countsPerG));
        }
    }

    // Only the lines are moved out of the result; linesLeftOut is still read from it below. The
    // total must match the new lines before the form is shown, because FormShow copies and
    // converts by it.
    graph_.GraphLines = std::move(handed->lines);
    graph_.GraphLineTotal = static_cast<std::int32_t>(graph_.GraphLines.Count());

    // Hiding first matters when the window is already open: show() on a visible window would not
    // run FormShow, and the old recording would stay on screen. The statistics window is closed
    // because its figures belong to the old lines.
    FormClose();
    form_.hide();
    form_.SetOuterSize(kShownWidth, kShownHeight);
    form_.show();  // runs FormShow
    // The sum restores the listing's full length: 1000 lines kept and 20 left out are reported as
    // the first 1000 of 1020.
    if (handed->linesLeftOut > 0)
        dialogs_.ShowMessage(
            QCoreApplication::translate("GraphWindow", "一覧の %1 行のうち、グラフには最初の %2 行を描きます")
                .arg(qulonglong(graph_.GraphLines.Count() + handed->linesLeftOut))
                .arg(graph_.GraphLines.Count()));
}

void GraphWindow::FormCreate() {
    graph_.PlotOriginX = 28;
    graph_.PlotOriginY = form_.Height() / 2;
    QPalette pal = form_.palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    form_.setPalette(pal);
    Button1Click();
    form_.ui.CheckBox1->setChecked(true);
    form_.ui.CheckBox2->setChecked(true);
    form_.ui.CheckBox3->setChecked(true);
}

// The copy must come before the conversion, which reads memoLines_ and not the handed-over lines.
// The copy also clears memoEdited_, so edits made to an earlier listing are dropped instead of
// being converted again.
void GraphWindow::FormShow() {
    graph_.PlotOriginX = 28;
    graph_.PlotOriginY = form_.Height() / 2;
    Button1Click();
    Button4Click();
}

void GraphWindow::FormClose() {
    if (QWidget* form4 = form_.StatisticsWindow()) form4->close();
}

void GraphWindow::Button1Click() {
    // The total is held within the lines present, so the slice below cannot reach past them; a
    // total of 5 with 8 lines copies the first five.
    const int total = std::clamp<int>(graph_.GraphLineTotal, 0, int(graph_.GraphLines.Count()));
    if (std::size_t(total) == graph_.GraphLines.Count())
        memoLines_ = graph_.GraphLines;
    else
        memoLines_ = graph_.GraphLines.Slice(0, std::size_t(total));
    ShowMemo1();
}

// The copy lies below the graph, out of view unless the user enlarges the
// window; it is laid out when it first comes into view, so a long listing
// costs the opening of the graph nothing. The widget shows it in one go;
// appending line by line would lay out the text once per line.
void GraphWindow::ShowMemo1() {
    // Marked stale before the call, since Memo1InView returns at once for a copy that is not
    // stale.
    memoStale_ = true;
    memoEdited_ = false;
    Memo1InView();
}

void GraphWindow::Memo1InView() {
    QPlainTextEdit* memo = form_.ui.Memo1;
    // While the memo is out of view the copy stays stale, and a later call fills it. Once filled,
    // further calls cost nothing until ShowMemo1 marks it again.
    if (!memoStale_ || !form_.rect().intersects(memo->geometry())) return;
    memoStale_ = false;
    QString text;
    char buffer[Recording::kLineBuffer];
    std::size_t bytes = 0;
    // A first pass adds up the size to reserve, one more per line for the line break: a line of 20
    // bytes counts 21. A CP932 character takes one or two bytes, so the byte count is enough for
    // the converted text.
    for (std::size_t i = 0; i < memoLines_.Count(); ++i) bytes += memoLines_.LineView(i, buffer).size() + 1;
    text.reserve(qsizetype(bytes));
    for (std::size_t i = 0; i < memoLines_.Count(); ++i) {
        // The break goes before each line but the first. A trailing one would come back as an
        // additional empty line when Button4Click splits the text.
        if (i) text += u'\n';
        text += FromCp932(memoLines_.LineView(i, buffer));
    }
    // Setting the text counts as a change of the memo. Memo1Edited ignores changes while this flag
    // is set; otherwise the next conversion would needlessly parse the widget's text again.
    fillingMemo_ = true;
    form_.ui.Memo1->setPlainText(text);
    fillingMemo_ = false;
    memoEdited_ = false;
}

// Reads the window's copy, not the widget, so it works before the memo has been filled. Edits by
// the user appear here only after Button4Click has read them back.
std::vector<std::string> GraphWindow::Memo1Lines() const {
    std::vector<std::string> lines;
    lines.reserve(memoLines_.Count());
    for (std::size_t i = 0; i < memoLines_.Count(); ++i) lines.push_back(memoLines_.Line(i));
    return lines;
}

void GraphWindow::Button3Click() {
    // Reads each handed-over line into a scratch copy; nothing is shown.
    FixedBuffer<64> scratch;
    char buffer[Recording::kLineBuffer];
    const int total = std::clamp<int>(graph_.GraphLineTotal, 0, int(graph_.GraphLines.Count()));
    for (int i = 0; i < total; ++i) scratch.Assign(graph_.GraphLines.LineView(std::size_t(i), buffer));
}

void GraphWindow::Button4Click() {
    if (memoEdited_) {
        // The user changed the copy: read it back from the widget once.
        // Lines that read as records again become samples.
        const QStringList lines = form_.ui.Memo1->toPlainText().split(u'\n');
        Recording edited;
        // The widget's text holds lines only, so these values are carried over from the copy being
        // replaced.
        edited.countsPerG = memoLines_.countsPerG;
        edited.startYear = memoLines_.startYear;
        edited.source = memoLines_.source;
        edited.Reserve(std::size_t(lines.size()), std::size_t(lines.size()));
        for (const QString& line : lines) edited.AddLine(ToCp932(line));
        memoLines_ = std::move(edited);
        memoEdited_ = false;
    }
    auto& ui = form_.ui;
    const int total = graph_.GraphLineTotal;
    // The converted samples are firstConverted to lastConverted, both included; a last index below
    // the first means that there are none. The navigation, the labels and the whole view test this
    // same range.
    graph_.conversion = ConvertRecording(memoLines_, total, kFirstRecordLine, graph_.arrays);
    const ConversionResult& r = graph_.conversion;
    const bool converted = r.lastConverted >= r.firstConverted;
    if (converted) ui.Label2->setText(LabelText(r.firstTime));
    // Thrown after the first time is shown but before the other labels and the scroll range are
    // set, so those keep their earlier values.
    if (r.notAnInteger) throw PlatformError(NotAnIntegerMessage(LabelText(*r.notAnInteger)).toStdString());

    ui.Label3->setText(LabelText(r.lastTime));
    ui.Label1->setText(QString::number(r.backStepCount));
    if (!converted) {
        ScrollBar1Change();  // no marker label from an earlier listing
        dialogs_.ShowMessage(QCoreApplication::translate("GraphWindow", "この一覧にはグラフにする記録がありません"));
        return;
    }
    // The scroll range is the records, first to last; the marker starts
    // near the middle of the listing.
    const int before = ui.ScrollBar1->value();
    // Setting the range can itself move the position, which is why the old value is read first.
    ui.ScrollBar1->setRange(r.firstConverted, r.lastConverted);
    // A total of 1003 gives (1003 - 3) / 2 = 500. A short listing can give less than
    // firstConverted and is raised to it; the early return above guarantees that the clamp's
    // bounds are in order.
    ui.ScrollBar1->setValue(std::clamp((total - 3) / 2, r.firstConverted, r.lastConverted));
    // The marker's label follows the new data even where the position stays.
    if (ui.ScrollBar1->value() == before) ScrollBar1Change();
}

// ---- Paint ------------------------------------------------------------------

void GraphWindow::FormPaint(QPainter& painter, QSize outer) {
    auto& ui = form_.ui;
    ui.Label5->setText(source_.SourceTitle());

    const QPalette& pal = form_.palette();
    // The input refers to the arrays without copying them; the settings are copied afresh for each
    // paint.
    GraphPaintInput in{graph_.arrays};
    in.lineTotal = graph_.GraphLineTotal;
    in.lastConverted = graph_.conversion.lastConverted;
    in.medianStepMs = graph_.conversion.medianStepMs;
    in.firstSample = graph_.conversion.firstConverted;
    in.marker = ui.ScrollBar1->value();
    in.countsPerG = logger_.countsPerG;
    in.scale = graph_.scale;
    in.selectionWidth = graph_.SelectionWidth;
    in.showX = ui.CheckBox1->isChecked();
    in.showY = ui.CheckBox2->isChecked();
    in.showZ = ui.CheckBox3->isChecked();
    in.plotOriginX = graph_.PlotOriginX;
    in.plotOriginY = graph_.PlotOriginY;
    in.font = form_.font();
    // The colour groups are named explicitly, so the graph keeps its colours when the window loses
    // the focus.
    in.colors.highlight = pal.color(QPalette::Active, QPalette::Highlight);
    in.colors.grayText = pal.color(QPalette::Disabled, QPalette::Text);
    in.colors.darkShadow = pal.color(QPalette::Active, QPalette::Shadow);

    GraphPaintState& st = graph_.paint;
    painter_.Paint(painter, outer, in, st);

    QCheckBox* boxes[] = {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3};
    // The controls can be moved only after painting, because the painter works out their
    // positions.
    for (int k = 0; k < 3; ++k) boxes[k]->move(st.checkBoxPos[k]);
    ui.Label4->move(st.label4Pos);
    form_.setWindowTitle(GraphCaption(st));

    if (graph_.SelectionWidth != 0) {
        // A negative index means that this paint found no label for the selection's end; the
        // earlier text then stays.
        if (st.selectionEndLabel >= 0)
            graph_.SelectionEndText = QCoreApplication::translate("TForm4", "終了:") +
                                      LabelText(graph_.arrays.SampleLabel[st.selectionEndLabel].View());
        const auto& a = graph_.arrays;
        const std::vector<std::int32_t>& axis = graph_.StatAxis == 1   ? a.SampleY
                                                : graph_.StatAxis == 2 ? a.SampleZ
                                                                       : a.SampleX;
        // Both ends are clamped because the callback below indexes the vector without a check.
        const int start = std::clamp(st.SelectionStart, 0, kGraphCapacity);
        const int end = std::clamp(st.SelectionEnd, 0, kGraphCapacity);
        ComputeStatistics([&axis](int i) { return axis[std::size_t(i)]; }, start, end, ui.Edit1->text().toStdString(),
                          graph_.stats);
    }
}

// Schedules a paint instead of painting at once, so several requests from one handler merge and
// the paint sees the final settings.
void GraphWindow::Repaint() { form_.update(); }

// ---- Navigation and selection --------------------------------------------------

void GraphWindow::ScrollBar1Change() {
    Repaint();
    auto& ui = form_.ui;
    const ConversionResult& r = graph_.conversion;
    if (r.lastConverted < r.firstConverted) {
        ui.Label4->clear();
        return;
    }
    // The label uses the marker kept within the converted samples, so it never names an entry that
    // no line filled.
    const int p = EffectiveMarker(ui.ScrollBar1->value(), r.firstConverted, r.lastConverted);
    ui.Label4->setText(LabelText(graph_.arrays.SampleLabel[std::size_t(p)].View()));
}

// A listed entry first fills Edit8 and sets the ratio; then the milliseconds are read from Edit8
// in either case. A value typed by hand thus changes MsPerPixel alone and leaves the ratio as it
// was.
void GraphWindow::ComboBox1Change() {
    auto& ui = form_.ui;
    if (const auto item = TimeScaleItemAt(SelectedItemIndex(*ui.ComboBox1))) {
        ui.Edit8->setText(QString::number(item->scaleValue));
        graph_.scale.TimeScaleNumerator = item->numerator;
        graph_.scale.TimeScaleDenominator = item->denominator;
    }
    const std::int32_t ms = StrToInt(ui.Edit8->text());
    if (ms <= 0) {
        // The paint divides by it: keep the scale in force.
        dialogs_.ShowMessage(
            QCoreApplication::translate("GraphWindow", "'%1' は 1 以上の整数で入力してください").arg(ui.Edit8->text()));
        return;
    }
    graph_.scale.MsPerPixel = ms;
    Repaint();
}

void GraphWindow::ComboBox2Change() {
    // The items X, Y and Z are the axes 0, 1 and 2; another text changes none.
    const int axis = SelectedItemIndex(*form_.ui.ComboBox2);
    if (axis >= 0 && axis <= 2) graph_.StatAxis = axis;
    Repaint();
}

void GraphWindow::CheckBox1Click() { Repaint(); }
void GraphWindow::CheckBox2Click() { Repaint(); }
void GraphWindow::CheckBox3Click() { Repaint(); }

// The selection runs from the marker to the right. With the marker painted at 400, a click at 460
// selects 60 pixels, while one at 400 or further left clears the selection and hides the
// statistics.
void GraphWindow::FormMouseDown(int x) {
    const int w = x - graph_.paint.MarkerX;
    QWidget* form4 = form_.StatisticsWindow();
    if (w <= 0) {
        graph_.SelectionWidth = 0;
        if (form4) form4->hide();
    } else {
        graph_.SelectionWidth = w;
        if (form4) {
            // Above the graph window, overlapping its top edge, where the screen has room.
            const int height = form4->frameGeometry().height();
            // With the graph at left 100, top 300 and 800 wide, a statistics window 200 high goes
            // to x 366, y 120 and overlaps the graph by 20 pixels. On a lower screen it goes to x
            // 233, y 310, inside the graph.
            if (screenHeight() >= 760)
                form4->move(form_.Left() + form_.Width() / 3, form_.Top() - height + 20);
            else
                form4->move(form_.Left() + form_.Width() / 6, form_.Top() + 10);
            form4->show();
        }
    }
    // The selection starts at the marker, so the marker's label supplies its start text.
    graph_.SelectionStartText = QCoreApplication::translate("TForm4", "開始:") + form_.ui.Label4->text();
    Repaint();
}

// Only sets the text; FormPaint passes it to ComputeStatistics at the next paint with a selection.
void GraphWindow::Edit1DblClick() { form_.ui.Edit1->setText(QStringLiteral("VOID")); }

// ---- Keyboard ---------------------------------------------------------------

bool GraphWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
            case Qt::Key_Plus:
            case Qt::Key_Equal:  // the plus key's own place on many layouts
                StepTimeScale(1);
                return true;
            case Qt::Key_Minus:
                StepTimeScale(-1);
                return true;
            default:
                return false;
        }
    }
    // Shift is not tested, so Shift with an arrow key moves the marker as the arrow alone does.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return false;

    // The marker moves within the converted samples; nothing moves before a conversion.
    QScrollBar& bar = *form_.ui.ScrollBar1;
    const int first = std::max(bar.minimum(), graph_.conversion.firstConverted);
    const int lastConverted = graph_.conversion.lastConverted;
    const int last = std::min(lastConverted, bar.maximum());
    const int here = EffectiveMarker(bar.value(), first, lastConverted);
    const auto moveTo = [&](int sample) {
        // Without converted samples last is below first, and the clamp would have no valid range.
        // The key still counts as handled.
        if (last >= first) bar.setValue(std::clamp(sample, first, last));
        return true;
    };
    const auto division = [&](int direction) {
        return SampleAtDistance(graph_.arrays, here, first, last, graph_.scale, direction * kGridDivision);
    };
    switch (key) {
        case Qt::Key_Left:
            return moveTo(here - 1);
        case Qt::Key_Right:
            return moveTo(here + 1);
        case Qt::Key_PageUp:
            return moveTo(division(-1));
        case Qt::Key_PageDown:
            return moveTo(division(1));
        case Qt::Key_Home:
            return moveTo(first);
        case Qt::Key_End:
            return moveTo(last);
        default:
            return false;
    }
}

void GraphWindow::StepTimeScale(int steps) {
    QComboBox* box = form_.ui.ComboBox1;
    const int current = SelectedItemIndex(*box);
    int to = 0;
    if (current >= 0 && current < kTimeScaleSteps) {
        // The entries run from fine to coarse, so a finer step lowers the index: from entry 3, one
        // step finer is entry 2. At either end the clamp gives the current entry, and nothing is
        // applied.
        to = std::clamp(current - steps, 0, kTimeScaleSteps - 1);
        if (to == current) return;
    } else {
        // From a scale typed by hand (or the list's blank entry) a finer
        // step goes to the coarsest entry; there is nothing coarser.
        if (steps <= 0) return;
        to = kTimeScaleSteps - 1;
    }
    // The index must be set first, since ComboBox1Change reads the selected entry back to fill
    // Edit8 and the scale.
    box->setCurrentIndex(to);
    ComboBox1Change();
}

void GraphWindow::ShowWholeRecording() {
    const ConversionResult& r = graph_.conversion;
    const int markerX = MarkerXFor(form_.Width(), graph_.PlotOriginX);
    if (markerX < 0) return;
    // Samples stay right of the vertical axis and inside the client area.
    const int left = markerX - graph_.PlotOriginX - 3;
    // With the marker at 410, the origin at 28 and a client area 784 wide, 410 - 28 - 3 = 379
    // pixels are free on the left and 784 - 1 - 410 - 3 = 370 on the right.
    const int right = form_.width() - 1 - markerX - 3;
    const auto view = WholeRecordingView(graph_.arrays, r.firstConverted, r.lastConverted, left, right);
    if (!view) return;
    auto& ui = form_.ui;
    graph_.scale = view->scale;
    ui.ComboBox1->setCurrentIndex(view->item.value_or(kTimeScaleSteps));  // past the entries: the blank one
    ui.Edit8->setText(QString::number(view->scale.MsPerPixel));
    ui.ScrollBar1->setValue(view->marker);
    // Needed even after setValue: if the marker's position stays the same, the scroll bar reports
    // no change, yet the scale may be new.
    Repaint();
}

}  // namespace zorv
