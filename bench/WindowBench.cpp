// What the main window costs to make, offscreen and with the fonts already
// loaded (the first iteration loads them): the compact window from its
// construction to its first paint, which the user waits for; the controls
// beyond it (the lower rows and the service column), made right after that
// paint; and, for scale, a window with one label in the same font.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <memory>

#include "app/TForm1.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"
#include "ui/widgets/DesignFont.h"

namespace zorv {
namespace {

// The time from `clock`'s start to the window's first paint.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, const QElapsedTimer& clock) : window_(window), clock_(clock) {
        window.installEventFilter(this);
    }
    bool Painted() const { return ns_ >= 0; }
    double Seconds() const { return static_cast<double>(ns_) / 1e9; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && ns_ < 0) ns_ = clock_.nsecsElapsed();
        return false;
    }

private:
    QWidget& window_;
    const QElapsedTimer& clock_;
    qint64 ns_ = -1;
};

// Handles events until the window was painted, for at most 5 s.
bool UntilPainted(const FirstPaint& paint) {
    QElapsedTimer limit;
    limit.start();
    while (!paint.Painted() && limit.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return paint.Painted();
}

struct Parts {
    test::FakeComPort port;
    test::NoPorts catalog;
    test::QuietDialogs dialogs;
    std::unique_ptr<TForm1> Make() {
        return std::make_unique<TForm1>(TForm1::Dependencies{
            port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    }
};

void BM_MainWindowToFirstPaint(benchmark::State& st) {
    for (auto _ : st) {
        Parts parts;
        QElapsedTimer clock;
        clock.start();
        auto form = parts.Make();
        FirstPaint paint(*form, clock);
        form->show();
        if (!UntilPainted(paint)) {
            st.SkipWithError("the window was not painted");
            return;
        }
        st.SetIterationTime(paint.Seconds());
    }
}
BENCHMARK(BM_MainWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainWindowRestAfterPaint(benchmark::State& st) {
    for (auto _ : st) {
        Parts parts;
        auto form = parts.Make();
        QElapsedTimer clock;
        clock.start();
        form->ui();  // what the call after the first paint does
        st.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_MainWindowRestAfterPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LabelWindowToFirstPaint(benchmark::State& st) {
    for (auto _ : st) {
        QElapsedTimer clock;
        clock.start();
        QLabel label(QStringLiteral("ZORV QRD UPDATER 接続"));
        ApplyDesignFont(label, 13);
        label.resize(366, 372);
        FirstPaint paint(label, clock);
        label.show();
        if (!UntilPainted(paint)) {
            st.SkipWithError("the window was not painted");
            return;
        }
        st.SetIterationTime(paint.Seconds());
    }
}
BENCHMARK(BM_LabelWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
