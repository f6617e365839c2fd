// What /proc tells of a running process: processor time, peak memory and threads.
#pragma once

#include <sys/types.h>

namespace desk {

// Processor time the process has used, all its threads together (those that ended too),
// in seconds; negative once the process is gone.
double ProcessSeconds(pid_t pid);
// A number field of /proc/PID/status ("VmHWM" in kB, "Threads"); -1 when it cannot be read.
long StatusField(pid_t pid, const char* field);

// The share of one core a process used between Start and Stop, in percent.
class CpuMeter {
  public:
    void Start(pid_t pid);
    // Negative when the process was gone at either end.
    double StopPercent();

  private:
    pid_t pid_ = -1;
    double cpu_ = 0.0;
    double wallMs_ = 0.0;
};

}  // namespace desk
