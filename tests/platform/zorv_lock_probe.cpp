// Helper process for the instance-lock test.
//   zorv_lock_probe hold <name>  takes the lock, prints "held", then keeps it
//                                until stdin closes (or the process is killed);
//                                exit code 1 when the lock was taken already.
//   zorv_lock_probe try <name>   exit code 0 when the lock could be taken, 1 if not.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/InstanceLock.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    auto lock = zorv::InstanceLock::Acquire(argv[2]);
    if (std::strcmp(argv[1], "try") == 0) return lock ? 0 : 1;
    if (std::strcmp(argv[1], "hold") != 0) return 2;
    if (!lock) return 1;
    std::puts("held");
    std::fflush(stdout);
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
