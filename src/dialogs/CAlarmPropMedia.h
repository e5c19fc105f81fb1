#pragma once
// The Media page: a media file (played once or until the event window is
// dismissed), a beep of a given frequency and length, or nothing. Play and
// Beep try the sound at once through the event window's own player and tone;
// a file dropped onto the page becomes its media file. Without an audio
// output a media file cannot be chosen, the page says why beside the choice,
// and it takes no drops.

#include "AlarmPropPage.h"
#include "RadioGroup.h"

#include <memory>

class IEventMedia;
class QMimeData;

namespace Orrin {
class CountBox;
}

namespace Ui {
class CAlarmPropMedia;
}

class CAlarmPropMedia final : public AlarmPropPage {
    Q_OBJECT
public:
    static constexpr int kMinFrequencyHz = 20;
    static constexpr int kMaxFrequencyHz = 20000;
    static constexpr int kMinDurationMs = 50;
    static constexpr int kMaxDurationMs = 60000;
    static constexpr int kMediaMissing = 1605;
    static constexpr int kMediaUnplayable = 1606;

    explicit CAlarmPropMedia(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropMedia() override;

    SheetPage Page() const override { return SheetPage::Media; }
    QString Title() const override { return tr("Media"); }
    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;
    void Deactivated() override;

    bool HasAudio() const { return m_bAudio; }
    // The file filters of the browse dialog: the formats the player plays here.
    static QString FileFilter();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Leaving the page or closing the sheet hides it: what it plays stops.
    void hideEvent(QHideEvent* event) override;

private:
    void Browse();
    void Play();
    void Beep();
    void StopPlaying();
    void UpdatePlayButton();
    // The first local file of a drag, or empty when it carries none (or the page takes no drops).
    QString DroppedFile(const QMimeData* mime) const;
    bool CheckFile();
    void Tell(int stringId, const QString& text);
    bool ReadCount(Orrin::CountBox* box, std::uint32_t& field);

    std::unique_ptr<Ui::CAlarmPropMedia> m_ui;
    Orrin::CDDXRadioButtons<CAlarm::EMedia> m_type;
    std::unique_ptr<IEventMedia> m_player;
    bool m_bAudio = false;
};
