// A host's processing thread for stress tests: runs blocks of one event list through an
// effect until it is stopped, with the transport stopping every few blocks. It drives the
// effect directly (the harness's Block() allocates and is not meant for two threads).
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "support/PluginHarness.h"
#include "support/VstEventList.h"

namespace testing_support {

class ProcessingThread {
 public:
  // Every stopEvery-th block runs with the transport stopped.
  ProcessingThread(PluginHarness& host, const std::vector<MidiOut>& events, int stopEvery)
      : list_(events), thread_([this, &host, stopEvery] { Run(host, stopEvery); }) {}
  ~ProcessingThread() { Stop(); }
  ProcessingThread(const ProcessingThread&) = delete;
  ProcessingThread& operator=(const ProcessingThread&) = delete;

  int Blocks() const { return blocks_.load(); }
  void Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run(PluginHarness& host, int stopEvery) {
    std::vector<float> left(128), right(128);
    float* outputs[2] = {left.data(), right.data()};
    vst::AEffect* effect = host.effect();
    for (int block = 0; !stop_.load(); ++block) {
      host.playing = block % stopEvery != 0;
      host.received.clear();
      effect->dispatcher(effect, vst::effProcessEvents, 0, 0, list_.List(), 0.0f);
      effect->processReplacing(effect, nullptr, outputs, 128);
      blocks_.fetch_add(1);
    }
  }

  VstEventList list_;
  std::atomic<bool> stop_{false};
  std::atomic<int> blocks_{0};
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace testing_support
