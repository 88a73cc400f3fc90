// Times nelin-batch as a script calls it, whole processes from start to
// exit, and prints the medians:
//   - one 1000-step run with the diode writing the log and the CSV to files;
//   - the same run writing the four PNG pictures;
//   - a table of 10,000 runs with a log and a CSV each, on every core and
//     on one (--jobs 1), beside `tar -x` of the same files, the disk's own
//     limit;
//   - a table of 1,000,000 runs with a CSV each, on every core and on one;
//   - a sweep of 1,000 runs of 1000 steps with the diode, measured, no
//     per-run files, and a sweep of 100,000 one-step runs with a summary;
// each with the peak resident memory of its process; a table's figures
// beside tar -x of the same files.
//
//   batch_bench [RUNS]   (default 101 single runs, 3 tables)
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The peak resident memory of the last process run, in MB.
double lastPeakMb = 0;

// `expected`: the exit status the command ends with when it works (a sweep
// whose runs partly fault ends with 1).
double RunMs(std::vector<std::string> arguments, const std::string& folder, int expected = 0)
{
    if (arguments.empty() || arguments[0] != "/bin/tar") arguments.insert(arguments.begin(), NELIN_BATCH);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    lastPeakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Before each run: what `fresh` names is removed and everything written so
// far is on disk, so that one run's write-back does not slow the next.
void Report(const char* what, const std::vector<std::string>& arguments, const std::string& folder, int runs,
            const std::filesystem::path& fresh = {}, int expected = 0)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (!fresh.empty()) {
            std::filesystem::remove_all(fresh);
            ::sync();
        }
        times.push_back(RunMs(arguments, folder, expected));
    }
    std::printf("%-58s median %9.2f ms   min %9.2f ms   peak %6.1f MB   (%d runs)\n", what, Median(times),
                *std::min_element(times.begin(), times.end()), lastPeakMb, runs);
}

} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 101;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("batch_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    Report("one run, 1000 steps, diode, log + CSV to files",
           {"--diode", "--steps", "1000", "--log", "run.txt", "--csv", "run.csv"}, folder, runs);
    Report("one run, 1000 steps, diode, four PNG pictures",
           {"--diode", "--steps", "1000", "--charts", "run-"}, folder, std::max(runs / 4, 1));

    Report("sweep of 1,000 runs, 1000 steps, diode, --measure, summary and pictures",
           {"--sweep", "uo=0:0.999:0.001", "--steps", "1000", "--diode", "--measure", "--outputs", "none", "--out",
            "sweep"},
           folder, std::max(runs / 10, 1), folder / "sweep", 1); // the runs above Uo = 0.85 overflow
    Report("sweep of 100,000 one-step runs, summary and pictures",
           {"--sweep", "uo=0:9.9999:0.0001", "--steps", "1", "--outputs", "none", "--out", "sweep"}, folder, 1,
           folder / "sweep");

    // 10,000 rows: the step count, R and the diode vary, a few rows fault.
    {
        std::ofstream table(folder / "runs.csv");
        table << "steps,r,diode,uo\n";
        for (int i = 0; i < 10000; ++i) {
            table << 500 + i % 501 << ',' << 100 + i % 1000 << ',' << i % 2 << ',' << 0.1 + (i % 7) * 0.01 << '\n';
        }
    }
    Report("table of 10,000 runs, log + CSV each",
           {"--table", "runs.csv", "--out", "table", "--outputs", "log,csv"}, folder, std::max(runs / 33, 1),
           folder / "table");
    Report("  the same, --jobs 1",
           {"--table", "runs.csv", "--out", "table", "--outputs", "log,csv", "--jobs", "1"}, folder,
           std::max(runs / 33, 1), folder / "table");
    // The same 20,001 files unpacked by tar: what the disk takes to write them.
    RunMs({"/bin/tar", "-cf", "table.tar", "table"}, folder);
    Report("  tar -x of the same files", {"/bin/tar", "-xf", "table.tar"}, folder, std::max(runs / 33, 1),
           folder / "table");

    // 1,000,000 rows of one step each, a CSV each: the table is read and
    // run as a stream, so the memory stays what one row needs.
    {
        std::ofstream table(folder / "million.csv");
        table << "steps;uo;diode\n";
        for (int i = 0; i < 1000000; ++i) table << "1;0," << i % 10 << ';' << (i % 2 ? "áno" : "nie") << '\n';
    }
    Report("table of 1,000,000 runs of one step, CSV each",
           {"--table", "million.csv", "--out", "million", "--outputs", "csv"}, folder, 1, folder / "million");
    Report("  the same, --jobs 1",
           {"--table", "million.csv", "--out", "million", "--outputs", "csv", "--jobs", "1"}, folder, 1,
           folder / "million");
    RunMs({"/bin/tar", "-cf", "million.tar", "million"}, folder);
    Report("  tar -x of the same files", {"/bin/tar", "-xf", "million.tar"}, folder, 1, folder / "million");

    std::filesystem::remove_all(folder);
    return 0;
}
