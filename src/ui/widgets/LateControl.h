#pragma once
// A panel's control that its window may make after the panel: reaching it
// (->, * or as a pointer) asks the window for it, and the window makes it
// then if it has not yet. A control that exists from the start is held as
// it is.
#include <functional>

namespace zorv {

template <class W>
class LateControl {
public:
    LateControl(W* made) : reach_([made] { return made; }) {}
    explicit LateControl(std::function<W*()> reach) : reach_(std::move(reach)) {}

    W* get() const { return reach_(); }
    W* operator->() const { return get(); }
    W& operator*() const { return *get(); }
    operator W*() const { return get(); }

private:
    std::function<W*()> reach_;
};

}  // namespace zorv
