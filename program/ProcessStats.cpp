/*
 * Measures this process's age, memory and CPU time from Linux's /proc files and the system clocks.
 * Age and memory come back as nullopt when their source cannot be read or parsed, so callers must
 * test them, whereas CPU time is a plain number.
 */
#include "program/ProcessStats.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace glyphgarden {

namespace {

// Matching the name with its colon keeps it from hitting a longer field name. For "VmRSS:  1234
// kB" the extraction skips the blanks and stops before the unit, giving 1234.
std::optional<long> StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream fields(line.substr(name.size() + 1));
            long kib = 0;
            if (fields >> kib) {
                return kib;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> ProcessStats::MillisecondsSinceStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat;
    if (!std::getline(statFile, stat)) {
        return std::nullopt;
    }
    // The command name may hold spaces; fields are counted after its closing parenthesis.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // Skips the parenthesis and the space after it, so "7 (a b) S 1" continues at "S".
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 3 (state) is the first after the name; the start time is field 22.
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    // The loop has consumed fields 3 to 21, so the next is field 22, in clock ticks since boot.
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return std::nullopt;
    }
    timespec now{};
    // The boot-time clock includes time spent suspended, as the process start time does, so the
    // two can be subtracted.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double nowMs =
        static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    // At 100 ticks per second, a start at tick 5000 is 50000 ms; with the clock at 50250 ms the
    // result is 250.
    return nowMs - static_cast<double>(startTicks) * 1000.0 / ticksPerSecond;
}

std::optional<long> ProcessStats::ResidentKiB() {
    return StatusField("VmRSS");
}

std::optional<long> ProcessStats::PeakResidentKiB() {
    return StatusField("VmHWM");
}

double ProcessStats::CpuMilliseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1e6;
}

} // namespace glyphgarden
