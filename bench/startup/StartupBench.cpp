// Start-up: from exec to the moment the program's window is mapped on the X
// display, and the program's resident memory at that moment, for the program
// and for a minimal Qt window in the same run, alternately, several times;
// prints the medians and the ratios. Run it on a display with a window
// manager and nothing else on it (scripts/bench_startup.sh does that).
// Usage: zorv_startup_bench <runs> <program> -- <minimal window program>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double rssMb = 0;
};

double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// Starts `program`, waits up to 20 s for the first window mapped on the
// display after the start, and ends the program again.
bool RunOnce(xcb_connection_t* x, const std::string& program, Sample& out) {
    // Events that arrived before this start belong to the last one.
    while (xcb_generic_event_t* e = xcb_poll_for_event(x)) std::free(e);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return false;
    bool mapped = false;
    const int fd = xcb_get_file_descriptor(x);
    while (!mapped && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20)) {
        xcb_generic_event_t* e = xcb_poll_for_event(x);
        if (!e) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tv{0, 2000};
            select(fd + 1, &set, nullptr, nullptr, &tv);
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            out.rssMb = ResidentMb(pid);
            mapped = true;
        }
        std::free(e);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    usleep(200000);  // let the window manager settle before the next start
    return mapped;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[3]) != "--") {
        std::fprintf(stderr, "usage: %s <runs> <program> -- <minimal window program>\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> ms[2], mb[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            Sample s;
            if (!RunOnce(x, argv[k == 0 ? 2 : 4], s)) {
                std::fprintf(stderr, "%s: no window within 20 s\n", argv[k == 0 ? 2 : 4]);
                return 1;
            }
            ms[k].push_back(s.ms);
            mb[k].push_back(s.rssMb);
        }
    }
    const double pm = Median(ms[0]), mm = Median(ms[1]), pr = Median(mb[0]), mr = Median(mb[1]);
    std::printf("program:        %7.1f ms to the window's map, %6.1f MB resident (median of %d)\n", pm, pr, runs);
    std::printf("minimal window: %7.1f ms, %6.1f MB\n", mm, mr);
    std::printf("ratio:          %7.2fx time, %5.2fx memory\n", pm / mm, pr / mr);
    xcb_disconnect(x);
    return 0;
}
