#include "bench/harness/proc_stats.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/harness/x_probe.h"

namespace desk {

double ProcessSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    // The command name, in parentheses, may hold spaces: the fields follow the last ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long user = -1;
    long long system = -1;
    // State is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) user = std::atoll(field.c_str());
        if (number == 15) system = std::atoll(field.c_str());
    }
    if (user < 0 || system < 0) return -1.0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long StatusField(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string tag = std::string(field) + ":";
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, tag.size(), tag) == 0) return std::atol(line.c_str() + tag.size());
    }
    return -1;
}

void CpuMeter::Start(pid_t pid) {
    pid_ = pid;
    cpu_ = ProcessSeconds(pid);
    wallMs_ = NowMs();
}

double CpuMeter::StopPercent() {
    const double cpu = ProcessSeconds(pid_);
    const double wallMs = NowMs() - wallMs_;
    if (cpu < 0.0 || cpu_ < 0.0 || wallMs <= 0.0) return -1.0;
    return 100.0 * (cpu - cpu_) * 1000.0 / wallMs;
}

}  // namespace desk
