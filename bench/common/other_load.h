#pragma once
// How busy other work kept the machine while a benchmark ran: the busy time
// of all processors (/proc/stat) less this process's own (getrusage), over
// the time on the clock. A scaling table timed while other processes took
// processors measures the sharing as much as the threads.

namespace vedrik::bench {

class OtherLoad {
public:
    OtherLoad();  // starts the interval
    // The processors' worth of other work on average since the start, 0 or
    // more (0 where /proc/stat cannot be read).
    double processorsBusy() const;

private:
    double busySeconds_ = 0, ownSeconds_ = 0, wallSeconds_ = 0;
    bool read_ = false;
};

// Whether other work took enough of the machine to spoil a scaling table: on
// average more than one processor, and more than a tenth of them.
bool machineUnderLoad(double othersBusy, int processors);

}  // namespace vedrik::bench
