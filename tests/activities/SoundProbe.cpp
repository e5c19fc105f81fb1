// Drives one sound activity for sound_test.sh and says on stdout what it saw:
//   sound_probe beep FREQUENCY_HZ DURATION_MS
//   sound_probe media FILE (once | loop STOP_AFTER_MS)
//   sound_probe speak TEXT
// Exits 0 when the activity ended as it should, and after 20 s in any case.

#include "Beeper.h"
#include "MySpeech.h"
#include "PlayMedia.h"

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

    Orrin::Beeper beeper;
    Orrin::PlayMedia media;
    std::unique_ptr<Orrin::MySpeech> speech;
    const QString& what = args[0];
    if (what == QLatin1String("beep") && args.size() == 3) {
        beeper.SetBell([] { Say(QStringLiteral("bell")); });
        QObject::connect(&beeper, &Orrin::Beeper::Finished, &app, [] {
            Say(QStringLiteral("finished"));
            ExitSoon();
        });
        const auto result = beeper.Beep(args[1].toUInt(), args[2].toUInt());
        Say(result == Orrin::Beeper::EResult::tone     ? QStringLiteral("tone")
            : result == Orrin::Beeper::EResult::silent ? QStringLiteral("silent")
                                                       : QStringLiteral("no tone"));
    } else if (what == QLatin1String("media") && args.size() >= 3) {
        const bool loop = args[2] == QLatin1String("loop");
        QObject::connect(&media, &Orrin::PlayMedia::MediaFailed, &app, [](const QString& reason) {
            Say(QStringLiteral("failed: ") + reason);
            QCoreApplication::exit(3);
        });
        QObject::connect(&media, &Orrin::PlayMedia::MediaStopped, &app, [loop] {
            Say(QStringLiteral("media stopped"));
            if (!loop) ExitSoon();
        });
        media.SetRepeat(loop);
        if (!media.Open(args[1])) {
            Say(QStringLiteral("cannot open: ") + media.GetError());
            return 3;
        }
        Say(media.UsesMediaWindow() ? QStringLiteral("media controls") : QStringLiteral("wave"));
        media.Play();
        if (loop) {
            QTimer::singleShot(args.value(3).toInt(), &app, [&media, &app] {
                Say(media.IsPlaying() ? QStringLiteral("playing at stop")
                                      : QStringLiteral("not playing at stop"));
                media.Stop();
                // A stopped loop must stay quiet and must not report an end of its own.
                QTimer::singleShot(1500, &app, [] { QCoreApplication::exit(0); });
            });
        }
    } else if (what == QLatin1String("speak") && args.size() == 2) {
        speech = std::make_unique<Orrin::MySpeech>();
        if (!speech->IsAvailable()) {
            Say(QStringLiteral("no speech"));
            return 4;
        }
        QObject::connect(speech.get(), &Orrin::MySpeech::Finished, &app, [] {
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
