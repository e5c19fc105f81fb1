// The sound activities with no sound server (see ActivitiesTestMain.cpp):
// the event still completes. The tone itself is measured for real by
// sound_test.sh.

#include "Beeper.h"
#include "MyLog.h"
#include "MySpeech.h"
#include "PlayMedia.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using Orrin::Beeper;

// Fixture that sends the log to a file in a temporary folder and appends every echoed log line to
// logLines, so a test can search for the messages the sound objects wrote.
class SoundFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Brask::MyLog& log = Brask::MyLog::Get();
        log.SetEnabled(true);
        log.SetPath((dir / "belvane.log").string());
        // The echo lambda captures this, so it must be removed before the fixture dies; TearDown
        // does that by resetting the log.
        log.SetEcho([this](const std::string& line) { logLines += line; });
    }
    // Resetting here drops the echo that still points at this fixture's logLines before the
    // fixture and its temporary folder are destroyed.
    void TearDown() override { Brask::MyLog::Get().Reset(); }

    TestSupport::TempDir dir{"belvane-sound"};
    std::string logLines;
};

// ClampBeep leaves 0 Hz alone, as silence, and raises anything lower to 20 Hz and 50 ms. The pairs
// 20/50 and 19/49 show that the bounds are inclusive: {19, 49} becomes {20, 50}, while {20, 50}
// comes back unchanged.
TEST(BeepToneTest, ClampedAndShaped) {
    const struct {
        unsigned hz, ms, wantHz, wantMs;
    } cases[] = {
        {0, 500, 0, 500}, {10, 10, 20, 50}, {20, 50, 20, 50}, {880, 400, 880, 400}, {19, 49, 20, 50}};
    for (const auto& c : cases) {
        const Orrin::BeepTone tone = Orrin::ClampBeep(c.hz, c.ms);
        EXPECT_EQ(tone.frequency_hz, c.wantHz) << c.hz;
        EXPECT_EQ(tone.duration_ms, c.wantMs) << c.ms;
    }
    // 100 ms at 8000 samples a second: 800 samples, starting and ending at zero.
    const QByteArray samples = Orrin::MakeSineTone(1000, 100, 8000);
    // 800 samples of 16-bit mono take two bytes each, so 1600 bytes.
    ASSERT_EQ(samples.size(), 1600);
    // Rebuilds sample i low byte first. Each byte goes through uint8_t so that a negative char
    // does not sign-extend into the high byte.
    auto at = [&samples](int i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(samples[2 * i]) |
                                         static_cast<std::uint8_t>(samples[2 * i + 1]) << 8);
    };
    EXPECT_EQ(at(0), 0);
    // The last sample does not have to be exactly zero, only near it compared with the peak.
    EXPECT_LT(std::abs(at(799)), 2000);
    int peak = 0, crossings = 0;
    for (int i = 1; i < 800; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(at(i))));
        // Counts sign changes between neighbouring samples. A 1000 Hz sine crosses zero twice per
        // cycle, so the 100 cycles in 0.1 s give about 200 crossings.
        if ((at(i - 1) < 0) != (at(i) < 0)) ++crossings;
    }
    EXPECT_NEAR(peak, 16384, 200);  // half scale: loud, never clipped
    EXPECT_NEAR(crossings, 200, 4); // 1000 Hz for 0.1 s
}

// Without audio output, Beep calls the bell callback once, reports bell and is no longer beeping
// when it returns. Finished still follows.
TEST_F(SoundFallbackTest, BeepWithoutAudioRingsTheBellAndFinishes) {
    Beeper beeper;
    int bells = 0;
    beeper.SetBell([&bells] { ++bells; });
    QSignalSpy finished(&beeper, &Beeper::Finished);
    EXPECT_EQ(beeper.Beep(880, 400), Beeper::EResult::bell);
    EXPECT_EQ(bells, 1);
    EXPECT_FALSE(beeper.IsBeeping());
    // QSignalSpy::wait only counts a signal emitted while it runs the event loop, so Finished
    // arrives after Beep returns, not inside it.
    EXPECT_TRUE(finished.wait(1000));
    EXPECT_NE(logLines.find("no audio output, so the desktop bell rings"), std::string::npos) << logLines;

    // 0 Hz: silence, no bell, still an end.
    EXPECT_EQ(beeper.Beep(0, 500), Beeper::EResult::silent);
    // The bell count stays at 1: the silent path never rings the bell.
    EXPECT_EQ(bells, 1);
    EXPECT_TRUE(finished.wait(1000));
}

// When there is no audio output, Open fails even though the file exists, and the error names the
// missing output. Play and PauseOrResume on the unopened player leave it not playing and without a
// media window.
TEST_F(SoundFallbackTest, MediaWithoutAudioCannotOpen) {
    const auto file = dir / "chime.wav";
    TestSupport::WriteFile(file, "RIFF");
    EXPECT_FALSE(Orrin::PlayMedia::HasAudioOutput());
    Orrin::PlayMedia media;
    media.SetRepeat(true);
    EXPECT_FALSE(media.Open(QString::fromStdString(file.string())));
    EXPECT_EQ(media.GetError(), QStringLiteral("no audio output"));
    media.Play();
    media.PauseOrResume();
    EXPECT_FALSE(media.IsPlaying());
    EXPECT_FALSE(media.UsesMediaWindow());
}

// IsWavePath takes only the ".wav" ending, in any letter case. A bare ".wav" counts, while
// ".wave", "wav" with no dot and the empty path do not.
TEST(PlayMediaTest, WavePathIgnoresCase) {
    const struct {
        const char* path;
        bool wave;
    } cases[] = {{"a.wav", true}, {"/x/B.WAV", true}, {"c.Wav", true},  {"d.wave", false},
                 {"wav", false},  {".wav", true},     {"e.mp3", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Orrin::PlayMedia::IsWavePath(QString::fromUtf8(c.path)), c.wave) << c.path;
}

// Needs the flite engine with its "rms" voice. The ASSERTs stop the test if the engine is missing,
// since every later check depends on it.
TEST_F(SoundFallbackTest, SpeechVoicesByNameAndAnEndWithoutAudio) {
    Orrin::MySpeech speech(nullptr, QStringLiteral("flite"));
    ASSERT_TRUE(speech.IsAvailable()) << logLines;
    EXPECT_NE(logLines.find("Speech is installed"), std::string::npos);
    const QStringList voices = speech.ListVoices();
    ASSERT_TRUE(voices.contains(QStringLiteral("rms"))) << voices.join(',').toStdString();
    EXPECT_NE(logLines.find("Voice: rms"), std::string::npos);

    // SetVoice matches the name without regard to case and keeps the spelling from the voice list.
    // A name that matches no voice leaves the current voice unchanged.
    speech.SetVoice(QStringLiteral("RMS"));
    EXPECT_EQ(speech.CurrentVoice(), QStringLiteral("rms"));
    speech.SetVoice(QStringLiteral("no such voice"));
    EXPECT_EQ(speech.CurrentVoice(), QStringLiteral("rms"));
    // Both ends of the volume range are accepted.
    speech.SetVolume(1);
    speech.SetVolume(100);

    // No audio: the engine fails to play, and the end still comes, so a
    // hidden event window waiting for it closes.
    QSignalSpy finished(&speech, &Orrin::MySpeech::Finished);
    speech.SpeakAsync(QStringLiteral("Time for tea"));
    EXPECT_NE(logLines.find("\tSpeak: \"Time for tea\""), std::string::npos);
    // The engine gets 10 s to start, fail to play and report its end.
    EXPECT_TRUE(finished.wait(10000));
    EXPECT_FALSE(speech.IsSpeaking());

    // Text that is only blanks still produces Finished, within a second.
    speech.SpeakAsync(QStringLiteral("  "));
    EXPECT_TRUE(finished.wait(1000));
}

// With an unknown engine, every call is a no-op: there are no voices, the voice name stays empty
// and nothing is spoken.
TEST_F(SoundFallbackTest, WithoutAnEngineEveryCallDoesNothing) {
    Orrin::MySpeech speech(nullptr, QStringLiteral("no-such-engine"));
    EXPECT_FALSE(speech.IsAvailable());
    EXPECT_NE(logLines.find("Speech is NOT installed"), std::string::npos) << logLines;
    EXPECT_TRUE(speech.ListVoices().isEmpty());
    speech.SetVoice(QStringLiteral("rms"));
    speech.SetVolume(50);
    QSignalSpy finished(&speech, &Orrin::MySpeech::Finished);
    speech.SpeakAsync(QStringLiteral("Time for tea"));
    EXPECT_FALSE(speech.IsSpeaking());
    EXPECT_TRUE(speech.CurrentVoice().isEmpty());
}

} // namespace
