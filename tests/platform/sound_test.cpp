// The kit's sound operations and mixer on the null audio device: levels,
// overlapping plays, loops, resampling, stops without clicks, and files that
// are missing or damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_mixer.h"
#include "platform/null/null_backend.h"
#include "platform/sound_fixtures.h"

namespace {

using fixtures::WavLayout;

constexpr int kRate = kNullAudioRate;
constexpr int kFade = kNullAudioRate * kMixerFadeMilliseconds / 1000;

// value(i) = 4 i: every frame of a clip tells where the voice is.
std::vector<int16_t> Ramp(int frames, int scale = 4) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) out.push_back(static_cast<int16_t>(i * scale));
  return out;
}

float Sample(int16_t v) { return static_cast<float>(v) / 32768.0f; }

class NullSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
    SetNullAudioCapture(true);
  }
  void TearDown() override {
    StopKit();
    ResetNullBackend();
    for (const std::string& f : files_) std::filesystem::remove(f);
  }

  KitHandle Load(int rate, int channels, const std::vector<int16_t>& samples, int buffers) {
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                             std::to_string(files_.size()) + ".wav";
    fixtures::WriteFile(name, fixtures::MakeWav(rate, channels, WavLayout::Signed16, samples));
    files_.push_back(name);
    return LoadSoundFile(name.c_str(), buffers);
  }

  // Runs the device for frames and returns what it played, left channel.
  std::vector<float> Run(int frames) {
    ClearNullAudioOutput();
    RunNullAudio(frames);
    std::vector<float> left;
    const std::vector<float>& out = NullAudioOutput();
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    return left;
  }

  std::vector<std::string> files_;
};

TEST(SoundLevel, CurveInHundredthsOfADecibel) {
  const struct {
    int level;
    int hundredths;
  } cases[] = {{255, 0},
               {300, 0},
               {INT_MAX, 0},
               {128, -299},
               {64, -600},
               {1, -2406},
               {0, kSoundLevelFloor},
               {-1, kSoundLevelFloor},
               {INT_MIN, kSoundLevelFloor}};
  for (const auto& c : cases) EXPECT_EQ(SoundLevelHundredthsDb(c.level), c.hundredths) << c.level;
  EXPECT_EQ(GainFromHundredthsDb(0), 1.0f);
  EXPECT_NEAR(GainFromHundredthsDb(-2000), 0.1f, 1e-6f);
  EXPECT_NEAR(GainFromHundredthsDb(-6000), 0.001f, 1e-7f);
  EXPECT_EQ(GainFromHundredthsDb(kSoundLevelFloor), 0.0f);
}

TEST_F(NullSound, LevelsScaleTheMixedOutput) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, kRate, 16384), 1);
  ASSERT_GT(s, 0);
  const struct {
    int level;
    float expected;
  } cases[] = {{255, 0.5f}, {1000, 0.5f}, {128, 0.5f * std::pow(10.0f, -299.0f / 2000.0f)}, {0, 0.0f}, {-40, 0.0f}};
  for (const auto& c : cases) {
    ASSERT_EQ(SetSoundLevel(s, c.level), 0);
    ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
    const std::vector<float>& out = (Run(64), NullAudioOutput());
    for (float v : out) ASSERT_NEAR(v, c.expected, 1e-5f) << "level " << c.level;  // both channels, no NaN
    HaltSound(s);
    Run(2 * kFade);
  }
}

TEST_F(NullSound, ALevelChangeGlidesAndAHaltFadesOut) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, kRate, 16384), 1);
  ASSERT_EQ(StartSound(s, kPlayLoop, 1), 0);
  Run(100);
  SetSoundLevel(s, 0);
  std::vector<float> out = Run(2 * kFade);
  EXPECT_GT(out[0], 0.49f);
  for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::fabs(out[i] - out[i - 1]), 0.5f / kFade + 1e-6f) << i;
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(IsSoundPlaying(s), 1);  // silent, but playing

  SetSoundLevel(s, 255);
  Run(2 * kFade);
  EXPECT_EQ(HaltSound(s), 0);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  out = Run(2 * kFade);
  EXPECT_GT(out[0], 0.49f);
  for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1]) << i;
  for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i - 1] - out[i], 0.5f / kFade + 1e-6f) << i;
  EXPECT_EQ(out[kFade], 0.0f);
  EXPECT_TRUE(MixerIsIdle());
}

// A three-buffer sound sounds three times at once; a fourth play restarts the
// play started longest ago, so the newest play is always heard.
TEST_F(NullSound, ThreeBuffersOverlapAndAFourthPlayRestartsTheOldest) {
  const int length = 4800;
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, length, 8192), 3);  // 0.25 each
  ASSERT_GT(s, 0);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);  // play A at 0
  EXPECT_NEAR(Run(1000)[500], 0.25f, 1e-6f);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);  // B at 1000
  EXPECT_NEAR(Run(1000)[500], 0.5f, 1e-6f);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);  // C at 2000
  EXPECT_NEAR(Run(1000)[500], 0.75f, 1e-6f);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);  // D at 3000 takes A's buffer
  std::vector<float> out = Run(5000);               // frames 3000 .. 7999
  EXPECT_NEAR(out[500], 0.75f, 1e-6f);              // B, C, D
  EXPECT_NEAR(out[3000], 0.5f, 1e-6f);              // 6000: B ended at 5800
  EXPECT_NEAR(out[4000], 0.25f, 1e-6f);             // 7000: C ended at 6800, D goes on to 7800
  EXPECT_EQ(out[4900], 0.0f);
  EXPECT_EQ(IsSoundPlaying(s), 0);
}

TEST_F(NullSound, LoudSumsAreClamped) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 4800, 16384), 3);
  for (int i = 0; i < 3; ++i) StartSound(s, kPlayBackground, 1);
  EXPECT_EQ(Run(10)[5], 1.0f);
}

TEST_F(NullSound, LoopingGoesOnFromTheLoopBackPosition) {
  const std::vector<int16_t> ramp = Ramp(4800);  // 100 ms
  const KitHandle s = Load(kRate, 1, ramp, 3);
  ASSERT_EQ(SetLoopStart(s, 50), 0);  // frame 2400
  ASSERT_EQ(StartSound(s, kPlayLoop, 1), 0);
  const std::vector<float> out = Run(4800 + 2400 * 3);
  for (int k = 0; k < 4800; k += 97) ASSERT_EQ(out[k], Sample(ramp[k])) << k;
  for (int lap = 0; lap < 3; ++lap) {
    for (int j = 0; j < 2400; j += 61) ASSERT_EQ(out[4800 + lap * 2400 + j], Sample(ramp[2400 + j])) << lap << " " << j;
  }
  EXPECT_EQ(IsSoundPlaying(s), 1);

  // A loop start past the end loops from the beginning.
  HaltSound(s);
  Run(2 * kFade);
  ASSERT_EQ(SetLoopStart(s, 10000), 0);
  ASSERT_EQ(StartSound(s, kPlayLoop, 1), 0);
  const std::vector<float> again = Run(4810);
  EXPECT_EQ(again[4799], Sample(ramp[4799]));
  EXPECT_EQ(again[4800], Sample(ramp[0]));
  EXPECT_EQ(again[4805], Sample(ramp[5]));
}

// Music is restarted while it plays (a retry from the pause menu): it starts
// over from the top instead of sounding twice.
TEST_F(NullSound, RestartingALoopingPlayStartsItOverAlone) {
  const std::vector<int16_t> ramp = Ramp(4800);
  const KitHandle s = Load(kRate, 1, ramp, 3);
  ASSERT_EQ(StartSound(s, kPlayLoop, 1), 0);
  Run(3000);
  ASSERT_EQ(StartSound(s, kPlayLoop, 1), 0);
  const std::vector<float> out = Run(1000);
  EXPECT_NEAR(out[kFade + 50], Sample(ramp[kFade + 50]), 1e-6f);
  EXPECT_NEAR(out[900], Sample(ramp[900]), 1e-6f);
  // Effects still overlap.
  const KitHandle effect = Load(kRate, 1, fixtures::Constant(1, 4800, 8192), 3);
  StartSound(effect, kPlayBackground, 1);
  StartSound(effect, kPlayBackground, 1);
  EXPECT_NEAR(Run(10)[5], Sample(ramp[1005]) + 0.5f, 1e-6f);
}

TEST_F(NullSound, APlayEndsWithTheVirtualClock) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 4800, 8192), 3);  // 100 ms
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  EXPECT_EQ(IsSoundPlaying(s), 1);
  WaitMilliseconds(90);
  EXPECT_EQ(IsSoundPlaying(s), 1);
  WaitMilliseconds(10);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  const std::vector<float>& out = NullAudioOutput();
  ASSERT_EQ(out.size(), 2u * 4800);
  EXPECT_NEAR(out[2 * 4799], 0.25f, 1e-6f);
}

// Without capture the device only moves the voices on: plays end and loops
// go round at the same times, and the clock may jump far.
TEST_F(NullSound, WithoutCaptureVoicesMoveOnWithTheClock) {
  SetNullAudioCapture(false);
  const std::vector<int16_t> ramp = Ramp(4800);
  const KitHandle once = Load(kRate, 1, fixtures::Constant(1, 4800, 8192), 1);
  const KitHandle loop = Load(kRate, 1, ramp, 1);
  ASSERT_EQ(SetLoopStart(loop, 50), 0);
  StartSound(once, kPlayBackground, 1);
  StartSound(loop, kPlayLoop, 1);
  WaitMilliseconds(90);
  EXPECT_EQ(IsSoundPlaying(once), 1);
  WaitMilliseconds(40);  // 130 ms: 6240 frames, 1440 past the loop's end
  EXPECT_EQ(IsSoundPlaying(once), 0);
  EXPECT_EQ(IsSoundPlaying(loop), 1);
  SetNullAudioCapture(true);
  EXPECT_NEAR(Run(1)[0], Sample(ramp[2400 + 1440]), 1e-6f);
  SetNullAudioCapture(false);
  AdvanceNullClock(1000000000);
  EXPECT_EQ(IsSoundPlaying(loop), 1);
  EXPECT_EQ(NullAudioOutput().size(), 2u);  // nothing kept while capture was off
}

TEST_F(NullSound, ANormalPlayBlocksUntilTheSoundEnds) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 4800, 8192), 1);
  const int before = Milliseconds();
  ASSERT_EQ(StartSound(s, kPlayNormal, 1), 0);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  EXPECT_GE(MillisecondsBetween(before, Milliseconds()), 100);
  EXPECT_LE(MillisecondsBetween(before, Milliseconds()), 102);
}

// A clip at half the device rate: every other output frame lies halfway
// between two source frames, and the play lasts its own duration.
TEST_F(NullSound, ClipsAreResampledToTheDeviceRate) {
  const std::vector<int16_t> ramp = Ramp(2400, 8);  // 100 ms at 24000 Hz
  const KitHandle s = Load(kRate / 2, 1, ramp, 1);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  const std::vector<float> out = Run(4790);
  for (int m = 0; m < 2390; m += 37) {
    ASSERT_NEAR(out[2 * m], Sample(ramp[m]), 1e-6f) << m;
    ASSERT_NEAR(out[2 * m + 1], (Sample(ramp[m]) + Sample(ramp[m + 1])) / 2, 1e-6f) << m;
  }
  EXPECT_EQ(IsSoundPlaying(s), 1);
  Run(10);
  EXPECT_EQ(IsSoundPlaying(s), 0);
}

TEST_F(NullSound, StereoChannelsStaySeparate) {
  std::vector<int16_t> samples;
  for (int i = 0; i < 441; ++i) {
    samples.push_back(8192);
    samples.push_back(-16384);
  }
  const KitHandle s = Load(44100, 2, samples, 1);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  Run(100);
  const std::vector<float>& out = NullAudioOutput();
  EXPECT_NEAR(out[100], 0.25f, 1e-6f);
  EXPECT_NEAR(out[101], -0.5f, 1e-6f);
}

TEST_F(NullSound, APlayNotFromTheStartResumesWhereItWasHalted) {
  const std::vector<int16_t> ramp = Ramp(4800);
  const KitHandle s = Load(kRate, 1, ramp, 2);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  Run(1000);
  HaltSound(s);
  Run(2 * kFade);
  ASSERT_EQ(StartSound(s, kPlayBackground, 0), 0);
  EXPECT_EQ(IsSoundPlaying(s), 1);
  const std::vector<float> out = Run(1000);
  EXPECT_LT(out[0], 0.02f);  // glides in instead of jumping to mid-waveform
  EXPECT_NEAR(out[kFade + 10], Sample(ramp[1000 + kFade + 10]), 1e-6f);
  EXPECT_NEAR(out[900], Sample(ramp[1900]), 1e-6f);
  // While it sounds, another resume changes nothing.
  ASSERT_EQ(StartSound(s, kPlayBackground, 0), 0);
  EXPECT_NEAR(Run(10)[0], Sample(ramp[2000]), 1e-6f);
}

TEST_F(NullSound, ReleasingAPlayingSoundFadesItOut) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 4800, 16384), 1);
  StartSound(s, kPlayLoop, 1);
  Run(100);
  EXPECT_EQ(ReleaseSound(s), 0);
  EXPECT_EQ(IsSoundPlaying(s), -1);
  const std::vector<float> out = Run(2 * kFade);
  EXPECT_GT(out[0], 0.49f);
  EXPECT_EQ(out[kFade], 0.0f);
  EXPECT_TRUE(MixerIsIdle());
}

// A menu that loops without waiting starts and stops sounds while the null
// device's clock stands still: only voices that were heard leave a fading
// tail, so the mixer's list stays as short as the sounds' voices.
TEST_F(NullSound, PlaysWhileTheClockStandsStillKeepTheFadingListBounded) {
  const KitHandle se = Load(kRate, 1, fixtures::Constant(1, 4800, 328), 3);  // 0.01 each
  const KitHandle music = Load(kRate, 1, fixtures::Constant(1, 4800, 328), 1);
  ASSERT_GT(se, 0);
  ASSERT_GT(music, 0);
  ASSERT_EQ(StartSound(music, kPlayLoop, 1), 0);
  ASSERT_EQ(StartSound(se, kPlayBackground, 1), 0);
  Run(100);  // one voice of each is heard
  for (int pass = 0; pass < 300000; ++pass) {
    StartSound(se, kPlayBackground, 1);
    if (pass % 7 == 0) {
      HaltSound(music);
      StartSound(music, kPlayLoop, 0);
    }
    if (pass % 11 == 0) StartSound(music, kPlayLoop, 1);
  }
  // The two voices heard before the loop fade out once each.
  EXPECT_EQ(MixerTailCount(), 2);
  // Three effect voices, the music and the two tails: 0.06 at most, where a
  // tail per pass would sum far past full scale.
  const std::vector<float> out = Run(2 * kFade);
  EXPECT_LE(out[0], 0.061f);
  EXPECT_GT(out[0], 0.039f);
  EXPECT_EQ(MixerTailCount(), 0);
  // Voices heard since do fade out when stopped.
  EXPECT_EQ(HaltSound(se), 0);
  EXPECT_EQ(MixerTailCount(), 3);
}

TEST_F(NullSound, ASoundStoppedBeforeItWasHeardStaysSilent) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 4800, 16384), 1);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  ASSERT_EQ(HaltSound(s), 0);
  ASSERT_EQ(StartSound(s, kPlayLoop, 0), 0);  // resumed, and stopped again unheard
  ASSERT_EQ(HaltSound(s), 0);
  EXPECT_EQ(MixerTailCount(), 0);
  for (float v : Run(2 * kFade)) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(MixerIsIdle());
}

TEST_F(NullSound, HandlesOfOtherKindsAndUnknownPlayTypesAreRefused) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 480, 100), 1);
  ASSERT_GT(s, 0);
  const KitHandle screen = MakeRenderTarget(800, 600);
  const KitHandle released = Load(kRate, 1, fixtures::Constant(1, 480, 100), 1);
  ASSERT_EQ(ReleaseSound(released), 0);
  for (KitHandle h : {kNoHandle, 0, -77, screen, released, s + 1}) {
    EXPECT_EQ(StartSound(h, kPlayBackground, 1), -1) << h;
    EXPECT_EQ(HaltSound(h), -1) << h;
    EXPECT_EQ(IsSoundPlaying(h), -1) << h;
    EXPECT_EQ(SetSoundLevel(h, 100), -1) << h;
    EXPECT_EQ(SetLoopStart(h, 0), -1) << h;
    EXPECT_EQ(ReleaseSound(h), -1) << h;
  }
  EXPECT_EQ(StartSound(s, 2, 1), -1);
  EXPECT_EQ(StartSound(s, -1, 1), -1);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  EXPECT_EQ(SetLoopStart(s, -5), -1);
}

TEST_F(NullSound, StopKitReleasesEverySound) {
  const KitHandle s = Load(kRate, 1, fixtures::Constant(1, 4800, 100), 1);
  StartSound(s, kPlayLoop, 1);
  StopKit();
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(IsSoundPlaying(s), -1);
  EXPECT_TRUE(MixerIsIdle());
}

TEST_F(NullSound, Mp3FilesLoadAndPlay) {
  const std::string name = "Mp3FilesLoadAndPlay.mp3";
  fixtures::WriteFile(name, fixtures::EncodeMp3(44100, 2, fixtures::Sine(44100, 2, 4410, 440.0, 16000.0)));
  files_.push_back(name);
  const KitHandle s = LoadSoundFile(name.c_str(), 3, -1);
  ASSERT_GT(s, 0);
  ASSERT_EQ(StartSound(s, kPlayBackground, 1), 0);
  float peak = 0.0f;
  for (float v : Run(2400)) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.4f);
  WaitMilliseconds(100);
  EXPECT_EQ(IsSoundPlaying(s), 0);
}

// Missing and damaged files give -1 and a line in the kit's log. Runs in a
// directory of its own so the log file is this test's.
TEST(SoundFiles, MissingAndDamagedFilesGiveMinusOneAndALogLine) {
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path dir = home / ("sound_files_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const std::vector<uint8_t> good = fixtures::MakeWav(22050, 1, WavLayout::Signed16, fixtures::Constant(1, 100, 5));
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"empty.wav", {}},
      {"text.wav", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated.wav", std::vector<uint8_t>(good.begin(), good.end() - 20)},
      {"zeros.mp3", std::vector<uint8_t>(3000, 0)},
  };
  for (const auto& f : files) fixtures::WriteFile(f.name, f.bytes);
  ResetNullBackend();
  ASSERT_TRUE(SelectKitBackend(NullBackend()));
  ASSERT_EQ(StartKit(), 0);
  std::vector<std::string> names = {"missing.wav", "Se/missing.mp3"};
  for (const auto& f : files) names.push_back(f.name);
  for (const std::string& n : names) EXPECT_EQ(LoadSoundFile(n.c_str(), 3), kNoHandle) << n;
  EXPECT_EQ(LoadSoundFile(nullptr, 3), kNoHandle);
  std::ifstream log("Log.txt");
  std::stringstream text;
  text << log.rdbuf();
  for (const std::string& n : names) {
    EXPECT_NE(text.str().find("sound not loaded"), std::string::npos);
    EXPECT_NE(text.str().find(n), std::string::npos) << n;
  }
  StopKit();
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

}  // namespace
