#pragma once
// A poll timer with the classic interval semantics: an interval of 0 stops
// it, any other value (re)starts it with that period, and setting the
// present value again changes nothing (the countdown is not restarted).
#include <QObject>
#include <QTimer>
#include <functional>

namespace zorv {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(int intervalMs, QObject* parent = nullptr);

    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> OnTimer;

private:
    QTimer timer_;
    int interval_;
};

}  // namespace zorv
