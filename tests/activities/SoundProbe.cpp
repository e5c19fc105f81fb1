// Drives one sound activity for sound_test.sh and says on stdout what it saw:
//   sound_probe beep FREQUENCY_HZ DURATION_MS
//   sound_probe media FILE (once | loop STOP_AFTER_MS)
//   sound_probe speak TEXT
// Exits 0 when the activity ended as it should, and after 20 s in any case.
// It plays through the module the program loads (belvane_media), as the
// program does.

#include "MediaLoader.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

namespace {

void Say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Leaves the sound server time to play out what it was given (the
// activities' objects live on in the program too).
void ExitSoon() {
    QTimer::singleShot(1000, [] { QCoreApplication::exit(0); });
}

int Usage() {
    Say(QStringLiteral(
        "usage: sound_probe beep HZ MS | media FILE once | media FILE loop STOP_MS | speak TEXT"));
    return 64;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return Usage();
    QTimer::singleShot(20000, &app, [] {
        Say(QStringLiteral("timeout"));
        QCoreApplication::exit(2);
    });

    Orrin::MediaLoader loader({QStringLiteral(BELVANE_MEDIA_MODULE_FOLDER)});
    Orrin::MediaModule* module = loader.Module();
    if (!module) {
        Say(QStringLiteral("no module: ") + loader.Error());
        return 5;
    }
    const std::unique_ptr<Orrin::ITonePlayer> beeper = module->NewTone();
    const std::unique_ptr<Orrin::IMediaPlayer> media = module->NewPlayer();
    std::unique_ptr<Orrin::ISpeechVoice> speech;
    const QString& what = args[0];
    if (what == QLatin1String("beep") && args.size() == 3) {
        beeper->SetFinishedNotify([] {
            Say(QStringLiteral("finished"));
            ExitSoon();
        });
        const auto result = beeper->Beep(args[1].toUInt(), args[2].toUInt());
        Say(result == Orrin::BeepResult::tone     ? QStringLiteral("tone")
            : result == Orrin::BeepResult::silent ? QStringLiteral("silent")
                                                  : QStringLiteral("no tone"));
    } else if (what == QLatin1String("media") && args.size() >= 3) {
        const bool loop = args[2] == QLatin1String("loop");
        media->SetFailedNotify([](const QString& reason) {
            Say(QStringLiteral("failed: ") + reason);
            QCoreApplication::exit(3);
        });
        media->SetStoppedNotify([loop] {
            Say(QStringLiteral("media stopped"));
            if (!loop) ExitSoon();
        });
        media->SetRepeat(loop);
        if (!media->Open(args[1])) {
            Say(QStringLiteral("cannot open: ") + media->Error());
            return 3;
        }
        Say(media->UsesMediaWindow() ? QStringLiteral("media controls") : QStringLiteral("wave"));
        media->Play();
        if (loop) {
            QTimer::singleShot(args.value(3).toInt(), &app, [&media, &app] {
                Say(media->IsPlaying() ? QStringLiteral("playing at stop")
                                       : QStringLiteral("not playing at stop"));
                media->Stop();
                // A stopped loop must stay quiet and must not report an end of its own.
                QTimer::singleShot(1500, &app, [] { QCoreApplication::exit(0); });
            });
        }
    } else if (what == QLatin1String("speak") && args.size() == 2) {
        speech = module->NewSpeech();
        if (!speech->IsAvailable()) {
            Say(QStringLiteral("no speech"));
            return 4;
        }
        speech->SetFinishedNotify([] {
            Say(QStringLiteral("finished"));
            QCoreApplication::exit(0);
        });
        speech->SetVolume(100);
        speech->SpeakAsync(args[1]);
        Say(speech->IsSpeaking() ? QStringLiteral("speaking") : QStringLiteral("not speaking"));
    } else {
        return Usage();
    }
    return app.exec();
}
