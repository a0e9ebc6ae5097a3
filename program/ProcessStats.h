#pragma once

#include <optional>

namespace glyphgarden {

// Figures about this process from the operating system (Linux /proc; nullopt elsewhere).
class ProcessStats {
public:
    // Milliseconds since the process started (to about 10 ms).
    static std::optional<double> MillisecondsSinceStart();
    // Resident memory now and at its peak, KiB.
    static std::optional<long> ResidentKiB();
    static std::optional<long> PeakResidentKiB();
    // CPU time the process has used, all threads, in milliseconds.
    static double CpuMilliseconds();
};

} // namespace glyphgarden
