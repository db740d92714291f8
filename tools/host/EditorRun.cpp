/*
 * Opens the editor session, starts a real-time player on the timeline, then loops on this thread:
 * it handles window events, idles the editor at a fixed rate and sleeps until the next idle or the
 * deadline. After the loop it optionally captures the window to a PNG and records the client size.
 * It then stops the player, reads its result and closes the editor, in that order.
 */
#include "tools/host/EditorRun.h"

#include <algorithm>
#include <chrono>

#include "tools/host/EditorSession.h"

namespace host {

EditorRunResult RunEditor(Plugin& plugin, const std::string& title,
                          const std::vector<TimedEvent>& timeline,
                          const EditorRunOptions& options) {
  using Clock = std::chrono::steady_clock;
  EditorRunResult result;
  std::unique_ptr<EditorSession> session = EditorSession::Open(plugin, title, &result.error);
  if (!session) return result;
  result.opened = true;

  PlayerOptions playerOptions;
  playerOptions.blockSize = options.blockSize;
  playerOptions.playingAtStart = !timeline.empty();
  RealtimePlayer player(plugin, timeline, playerOptions);
  player.Start();

  const auto start = Clock::now();
  // The idle period in clock ticks. An idleHz below 1 counts as 1, so the period is at most one
  // second; for example, 30 gives about 33.3 ms.
  const auto idleEvery = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(options.idleHz, 1)));
  const bool timed = options.seconds > 0;
  // When seconds is 0 or less, end is still computed but never compared, because timed is false.
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(options.seconds));
  auto nextIdle = start;
  for (;;) {
    session->Window().ProcessEvents();
    const auto now = Clock::now();
    if ((timed && now >= end) || session->CloseRequested()) break;
    if (now >= nextIdle) {
      session->Idle();
      ++result.idles;
      nextIdle += idleEvery;
      // For example, with a 33 ms period and an idle that ran 100 ms late, stepping once still
      // leaves nextIdle in the past, so it restarts from now.
      if (nextIdle <= now) nextIdle = now + idleEvery;  // late: no burst of idles
    }
    const auto until = timed ? std::min(nextIdle, end) : nextIdle;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    // The wait is truncated to whole milliseconds and clamped at 0. The +1 keeps it from being
    // zero, so the loop does not spin when less than a millisecond remains.
    session->Window().WaitForEvents(static_cast<int>(std::max<long long>(wait.count(), 0)) + 1);
  }
  result.secondsOpen = std::chrono::duration<double>(Clock::now() - start).count();

  if (!options.screenshot.empty()) {
    // Handles queued window events once more, so the screen is read after them.
    session->Window().ProcessEvents();
    const gui::Image shot = session->Window().Capture();
    if (shot.Empty()) {
      result.error = "the screen could not be read";
    } else if (!gui::WritePng(shot, options.screenshot)) {
      result.error = "cannot write " + options.screenshot;
    } else {
      result.screenshot = {shot.Width(), shot.Height()};
    }
  }
  result.size = session->Window().ClientSize();

  // The player is stopped before its result is read and before the editor is closed.
  player.Stop();
  result.played = player.Result();
  session->Close();
  return result;
}

}  // namespace host
