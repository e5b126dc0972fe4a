// Starting a program of the machine: `w95 run ROOT TIMELOOM.EXE --help` against
// /bin/true, as whole processes taking turns; prints the medians of CPU and wall time.
//   startup_bench W95 ROOT [RUNS]   ROOT a machine with the suite installed
//                                   (w95 create ROOT --sample; w95 install ROOT)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_cost.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: startup_bench W95 ROOT [RUNS]\n");
        return 2;
    }
    int runs = argc == 4 ? std::atoi(argv[3]) : 30;
    auto [program, yardstick] = bench::MedianCosts(
        {argv[1], "run", argv[2], "C:\\PROGRA~1\\MENDWELL\\TIMELOOM.EXE", "--help"}, {"/bin/true"}, runs);
    std::printf(
        "TIMELOOM --help through w95 run: cpu %.2f ms, wall %.2f ms; /bin/true: cpu %.2f ms, wall %.2f ms; "
        "ratio cpu %.1fx, wall %.1fx\n",
        program.cpuSeconds * 1e3, program.wallSeconds * 1e3, yardstick.cpuSeconds * 1e3, yardstick.wallSeconds * 1e3,
        program.cpuSeconds / yardstick.cpuSeconds, program.wallSeconds / yardstick.wallSeconds);
    return 0;
}
