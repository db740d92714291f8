// Repaint cost against filling a 662 x 256 buffer with one colour in the same run: a full
// repaint of an editor-like form (panels, text, a keyboard-sized area), and of the real
// editor window on the headless back end, whole and only its keyboard.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/RatioReporter.h"
#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
#include "frame/zrEditorWindow.h"
#include "platform/gui/Form.h"
#include "platform/gui/Label.h"
#include "platform/gui/PanelBase.h"
#include "platform/gui/SpeedButton.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "support/PluginHarness.h"
#include "support/TempDataDir.h"

namespace {

using namespace gui;

struct KeysArea : Control {
  using Control::Control;
  void Paint(Canvas& canvas) override {
    const int whites = 7, w = Width() / whites;
    for (int i = 0; i < whites; ++i) canvas.FillRect({i * w + 1, 1, (i + 1) * w, Height() - 1}, Hex(0xF8F8F8));
    for (int i : {0, 1, 3, 4, 5}) canvas.FillRect({i * w + w * 2 / 3, 1, i * w + w * 4 / 3, Height() * 6 / 10}, Hex(0x333333));
    for (int i = 0; i < 12; ++i) canvas.DrawText({"Segoe UI", 11, true}, kBlack, i * w / 2 + 4, Height() - 16, "C#");
  }
};

struct BenchForm : Form {
  BenchForm() : Form(FormKind::Editor) {
    SetBounds(0, 0, 662, 256);
    auto* main = new PanelBase(this);
    main->SetBounds(6, 40, 650, 210);
    main->SetBorderRadius(6);
    main->SetAlpha(220);
    main->SetPanelColor(Hex(0x2A2A2A));
    main->SetBorderColor(Hex(0x4A4A4A));
    main->SetTransparent(true);
    auto* heading = new PanelBase(this);
    heading->SetBounds(6, 6, 650, 28);
    heading->SetBorderRadius(5);
    heading->SetPanelColor(Hex(0x363636));
    auto* info = new Label(heading);
    info->SetBounds(40, 6, 400, 16);
    info->SetCaption("C \xE2\x86\x92 D   E \xE2\x86\x92 F#   Major, tonic C");
    for (int i = 0; i < 3; ++i) {
      auto* b = new SpeedButton(main);
      b->SetBounds(10 + i * 110, 10, 100, 24);
      b->SetCaption(i == 0 ? "Scale" : i == 1 ? "Tonic" : "Apply");
      b->SetDropDownArrow(i < 2);
    }
    auto* keys = new KeysArea(main);
    keys->SetBounds(10, 50, 630, 150);
  }
};

void BM_FillOneColour(benchmark::State& state) {
  Image img(662, 256);
  Canvas canvas(img);
  for (auto _ : state) {
    canvas.FillRect({0, 0, 662, 256}, Hex(0x123456));
    benchmark::DoNotOptimize(img.Data());
  }
}

void BM_FullRepaint(benchmark::State& state) {
  BenchForm form;
  Image img(662, 256);
  // The baseline is measured in this run so the ratio does not depend on the machine.
  Canvas fillCanvas(img);
  const int baselineRounds = 2000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < baselineRounds; ++i) {
    fillCanvas.FillRect({0, 0, 662, 256}, Hex(0x123456 + (i & 1)));
    benchmark::DoNotOptimize(img.Data());
  }
  const double fillNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / baselineRounds;

  std::int64_t rounds = 0;
  const auto t1 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Canvas canvas(img);
    form.PaintTree(canvas);
    benchmark::DoNotOptimize(img.Data());
    ++rounds;
  }
  const double paintNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t1).count() / double(rounds);
  state.counters["ratio_to_fill"] = paintNs / fillNs;
}

// The plug-in with its editor open on the headless back end, as a host opens it.
class OpenEditor {
 public:
  OpenEditor() : plugin_(new TVSTPlugin(PluginEditorLibrary())) {
    plugin_->Create();
    testing_support::PluginHarness::ExpectConnection(&host_);
    plugin_->ConnectHost(&testing_support::PluginHarness::Callback);
    host_.Attach(plugin_->Effect());
    opened_ = host_.Dispatch(vst::effEditOpen, 0, 0, ui_.HostWindow()) == 1;
  }
  ~OpenEditor() { host_.Dispatch(vst::effClose); }  // deletes the plug-in and its editor
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;

  TfrmEditor* Form() {
    auto* window = opened_ ? dynamic_cast<TEditorWindow*>(plugin_->Editor()) : nullptr;
    return window ? static_cast<TfrmEditor*>(&window->Form()) : nullptr;
  }
  HeadlessWindow& Window() { return *static_cast<HeadlessWindow*>(Form()->Native()); }

 private:
  HeadlessSession ui_;
  testing_support::PluginHarness host_;
  TVSTPlugin* plugin_;
  bool opened_ = false;
};

// Marks an area of the editor dirty and paints it the way the idle call does, presentation
// to the headless back end included.
template <typename Invalidate>
void RepaintEditor(benchmark::State& state, Invalidate invalidate) {
  OpenEditor editor;
  TfrmEditor* form = editor.Form();
  if (form == nullptr) {
    state.SkipWithError("the editor did not open");
    return;
  }
  HeadlessWindow& window = editor.Window();
  const int presentedBefore = window.presentCount;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    invalidate(*form);
    form->PaintDirty();
    window.presentedAreas.clear();
    ++rounds;
  }
  if (window.presentCount - presentedBefore != rounds) state.SkipWithError("a round painted nothing");
}

void BM_EditorFullRepaint(benchmark::State& state) {
  RepaintEditor(state, [](TfrmEditor& form) { form.InvalidateArea(form.ClientRect()); });
}

void BM_EditorKeyboardRepaint(benchmark::State& state) {
  RepaintEditor(state, [](TfrmEditor& form) { form.MidiKeys->Invalidate(); });
}

BENCHMARK(BM_FillOneColour);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_EditorFullRepaint);
BENCHMARK(BM_EditorKeyboardRepaint);

}  // namespace

int main(int argc, char** argv) {
  testing_support::TempDataDir data;  // the plug-in never reads the user's own settings
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(RatioReporter::Clock::kReal);  // the display server draws too
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const bool complete = reporter.PrintRatios({{"BM_FullRepaint", "BM_FillOneColour"},
                                              {"BM_EditorFullRepaint", "BM_FillOneColour"},
                                              {"BM_EditorKeyboardRepaint", "BM_FillOneColour"}});
  return complete ? 0 : 1;
}
