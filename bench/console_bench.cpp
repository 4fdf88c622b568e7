// The console's two busiest paths on the scripted host: a full screen of 80-character lines,
// and an answer of 255 characters typed key by key through the line editor.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"

namespace {

// Members are initialised in the order they are declared, so the machine has to stay first: the
// host, the device and the console state are all built from it.
struct BenchConsole {
  platform::Machine machine;
  platform::ScriptedHost host{machine};
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device{machine.screen, machine.speaker};
  console::ConsoleState console{machine, host, files, device, {}, {}};
};

void BM_FullScreenOfWriteLine(benchmark::State& state) {
  BenchConsole rig;
  console::ClearScreen(rig.console);
  console::ResetTextViewport(rig.console);
  const std::string line(80, 'x');
  for (auto _ : state) {
    // Back to the top left before each pass, so every pass writes its 25 lines from the same
    // place.
    console::MoveCursor(rig.console, 1, 1);
    for (int row = 0; row < 25; ++row) console::WriteLine(rig.console, line);
    benchmark::DoNotOptimize(rig.machine.screen.version());
  }
}
BENCHMARK(BM_FullScreenOfWriteLine);

void BM_Type255CharacterAnswer(benchmark::State& state) {
  BenchConsole rig;
  console::ClearScreen(rig.console);
  console::ResetTextViewport(rig.console);
  const std::string typed(255, 'a');
  std::string answer;
  for (auto _ : state) {
    // Queuing the keys is kept off the clock, so the time reported is that of ReadAnswer.
    state.PauseTiming();
    console::MoveCursor(rig.console, 1, 1);
    // Enter follows the 255 letters, so each pass queues 256 keys.
    rig.host.Type(typed).Press(platform::keys::kEnter);
    state.ResumeTiming();
    console::ReadAnswer(rig.console, answer);
    benchmark::DoNotOptimize(answer.data());
  }
}
BENCHMARK(BM_Type255CharacterAnswer);

}  // namespace

BENCHMARK_MAIN();
