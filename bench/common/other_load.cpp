#include "other_load.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace vedrik::bench {

namespace {

// Seconds all processors spent busy since boot: the first line of
// /proc/stat, "cpu user nice system idle iowait irq softirq steal ...", in
// clock ticks; idle and iowait are not busy, guest time is inside user.
bool machineBusySeconds(double& seconds) {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    unsigned long long user, nice, system, idle, iowait, irq, softirq, steal = 0;
    if (!(stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq) || cpu != "cpu") return false;
    stat >> steal;
    seconds = double(user + nice + system + irq + softirq + steal) / double(sysconf(_SC_CLK_TCK));
    return true;
}

double ownSeconds() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return double(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
           double(self.ru_utime.tv_usec + self.ru_stime.tv_usec) * 1e-6;
}

double wallSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

OtherLoad::OtherLoad() {
    read_ = machineBusySeconds(busySeconds_);
    ownSeconds_ = ownSeconds();
    wallSeconds_ = wallSeconds();
}

double OtherLoad::processorsBusy() const {
    double busy = 0;
    if (!read_ || !machineBusySeconds(busy)) return 0;
    const double wall = wallSeconds() - wallSeconds_;
    if (wall <= 0) return 0;
    return std::max(0.0, ((busy - busySeconds_) - (ownSeconds() - ownSeconds_)) / wall);
}

bool machineUnderLoad(double othersBusy, int processors) {
    return othersBusy > 1.0 && othersBusy * 10 > processors;
}

}  // namespace vedrik::bench
