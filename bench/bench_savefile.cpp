// Encoding and decoding one save file of a game in progress, and how much longer the decode
// takes than the encode, measured in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"

namespace {

// Most questions answered, some never opened, one odd text: what a player's file looks like.
estrellas::ProgressRecord typicalRecord() {
  estrellas::ProgressRecord r;
  r.EstrellasGanadas = 83;
  r.EstrellasPerdidas = 17;
  for (std::size_t i = 0; i < r.states.size(); ++i) {
    if (i < 100) r.states[i] = i % 6 == 0 ? "in" : "co";
    else if (i < 110) r.states[i] = "";
  }
  r.states[42] = "pendiente";
  r.achievements = {true, true, true, false, false, true, true, true, false};
  return r;
}

void BM_EncodeSaveRecord(benchmark::State& state) {
  const estrellas::ProgressRecord record = typicalRecord();
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = estrellas::encodeSaveRecord(record);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(estrellas::encodeSaveRecord(record).size()));
}
// The fastest of the repetitions: the one least disturbed by other work on the machine.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_EncodeSaveRecord)->ComputeStatistics("min", fastest);

void BM_DecodeSaveRecord(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = estrellas::encodeSaveRecord(typicalRecord());
  for (auto _ : state) {
    estrellas::DecodeResult result = estrellas::decodeSaveRecord(bytes);
    benchmark::DoNotOptimize(result.value().record.EstrellasGanadas);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSaveRecord)->ComputeStatistics("min", fastest);

// The console report, and each benchmark's fastest and median CPU time for the ratios printed at the
// end (a single run's time when there are no repetitions). CPU time rather than wall time: the time
// the process is put aside for other work on a busy machine counts for neither.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && (run.aggregate_name == "min" || run.aggregate_name == "median")) {
        times_[run.aggregate_name][name] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration) {
        times_["min"].emplace(name, run.GetAdjustedCPUTime());
        times_["median"].emplace(name, run.GetAdjustedCPUTime());
      }
    }
  }
  // Decode time over encode time, by the given statistic; 0 when one of them did not run.
  double ratio(const std::string& statistic) {
    const double encode = times_[statistic]["BM_EncodeSaveRecord"];
    const double decode = times_[statistic]["BM_DecodeSaveRecord"];
    return encode > 0 && decode > 0 ? decode / encode : 0.0;
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

// By default each benchmark runs twenty times for 0.25 s, the two interleaved at random, so that a
// machine busy with other work slows both alike; the ratio is of the fastest runs (and, printed
// beside it, of the medians), by CPU time. Arguments given override these.
int main(int argc, char** argv) {
  std::vector<char*> args = {argv[0]};
  std::string repetitions = "--benchmark_repetitions=20";
  std::string minTime = "--benchmark_min_time=0.25";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  args.push_back(repetitions.data());
  args.push_back(minTime.data());
  args.push_back(interleave.data());
  args.push_back(aggregates.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  // Another output format asked for (json, csv): the library's own reporter writes it, no ratio.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--benchmark_format=", 0) == 0 && arg != "--benchmark_format=console") {
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
      return 0;
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double fastest = reporter.ratio("min");
  if (fastest > 0) {
    std::printf("decode / encode (same run, CPU time): %.2f (fastest runs; medians %.2f)\n", fastest,
                reporter.ratio("median"));
  }
  return 0;
}
