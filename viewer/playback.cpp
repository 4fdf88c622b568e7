#include "viewer/playback.h"

#include "platform/vga/interval_timer.h"
#include "viewer/reader.h"

namespace viewer {
namespace {

// A fine clock that steps back by more than this was reset (midnight, or set back), as the
// BIOS tick count is; two ticks clear the brief step back of a tick's last 256 cycles.
constexpr std::int32_t kClockResetUnits = 512;
// The fine clock's count over a whole day: at midnight it steps back by this much.
constexpr auto kDayUnits = static_cast<std::int32_t>(platform::kTimerInputHz * 86'400 / 256);

struct Playback {
  Engine& engine;
  const FrameCallback& callback;
  FileHandle handle = 0;
  FliHeader header{};
  std::int32_t secondFramePosition = 0;
  std::int32_t lastTime = 0;
  std::int32_t lastReading = 0;
  std::int16_t delay = 0;
  std::int16_t frameNumber = 0;
  std::int16_t loopCount = 0;
};

bool GoOn(Playback& play) {
  return play.callback(play.frameNumber, play.header.frameCount, play.loopCount) != 0;
}

// The fine clock, with the wait's target moved along when the clock was reset, so a wait
// across midnight ends at its time however late after midnight the clock is read. A clock set
// back (by less than half a day) keeps the wait left at the last reading. The last time needs
// no move: the wait ends by setting it.
std::int32_t ReadPlayClock(Playback& play, std::int32_t& target) {
  const std::int32_t reading = ReadFineClock(play.engine.hardware);
  const std::int32_t stepBack = play.lastReading - reading;
  if (stepBack > kClockResetUnits) target -= stepBack > kDayUnits / 2 ? kDayUnits : stepBack;
  play.lastReading = reading;
  return reading;
}

// Asks the callback, then reads the clock, until the clock reaches the target; false when the
// callback said stop. The clock value that ended the wait becomes the last time.
bool WaitForFrame(Playback& play) {
  std::int32_t target = play.lastTime + play.delay;
  SetWakeTarget(play.engine.hardware, target);
  for (;;) {
    if (!GoOn(play)) break;
    const std::int32_t now = ReadPlayClock(play, target);
    if (now >= target) {
      play.lastTime = now;
      ClearWakeTarget(play.engine.hardware);
      return true;
    }
    // Still early: the deadline follows the target, which a reset of the clock moved.
    SetWakeTarget(play.engine.hardware, target);
  }
  ClearWakeTarget(play.engine.hardware);
  return false;
}

FliStatus Close(Playback& play, FliStatus status) {
  CloseFile(play.engine.hardware, play.handle);
  return status;
}

// One pass over records 2 to N+1. A file with no frames to pass over still asks the callback
// once per pass, so it can be stopped, after a short wait for input so the passes do not spin.
bool PlayPass(Playback& play, FliStatus& status) {
  SeekFile(play.engine.hardware, play.handle, play.secondFramePosition, SeekMethod::FromStart);
  if (play.header.frameCount <= 0) {
    AwaitIdle(play.engine.hardware);
    return GoOn(play);
  }
  for (std::int16_t i = 0; i < play.header.frameCount; ++i) {
    ++play.frameNumber;
    if (!WaitForFrame(play)) return false;
    status = ReadNextFrame(play.engine, play.handle);
    if (status < 0) return false;
  }
  return true;
}

}  // namespace

std::int16_t FrameDelay(std::int16_t speed) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(speed * kUnitsPerSpeedUnit));
}

FliStatus PlayAnimation(Engine& engine, const std::string& name, std::int16_t speed,
                        const FrameCallback& callback) {
  Hardware& hardware = engine.hardware;
  StartFineTimer(hardware);
  Playback play{.engine = engine, .callback = callback};
  const std::int16_t opened = OpenAnimation(hardware, name, play.header);
  if (opened < 0) return opened;
  play.handle = opened;
  if (!GoOn(play)) return Close(play, FliOk);
  FliStatus status = ReadNextFrame(engine, play.handle);
  if (status < 0) return Close(play, status);
  play.secondFramePosition = TellFile(hardware, play.handle);
  play.lastTime = play.lastReading = ReadFineClock(hardware);
  play.delay = FrameDelay(speed < 0 ? play.header.speed : speed);
  while (PlayPass(play, status)) ++play.loopCount;
  return Close(play, status);
}

FliStatus PlayUntilKey(Engine& engine, const std::string& name) {
  Hardware& hardware = engine.hardware;
  return PlayAnimation(engine, name, -1,
                       [&hardware](std::int16_t frame, std::int16_t count, std::int16_t loop) {
                         return ContinueUntilKey(hardware, frame, count, loop);
                       });
}

FliStatus PlayOnce(Engine& engine, const std::string& name) {
  return PlayAnimation(engine, name, -1, ContinueFirstPass);
}

std::int16_t ContinueUntilKey(Hardware& hardware, std::int16_t, std::int16_t, std::int16_t) {
  if (PeekKey(hardware) != 0) {
    WaitKey(hardware);
    return 0;
  }
  // A waiting key of code 0 counts as no key; it is taken out so the keys behind it are seen.
  if (!hardware.machine.keyboard.Empty()) WaitKey(hardware);
  return 1;
}

std::int16_t ContinueFirstPass(std::int16_t frameNumber, std::int16_t frameCount, std::int16_t) {
  return frameNumber < frameCount ? 1 : 0;
}

}  // namespace viewer
