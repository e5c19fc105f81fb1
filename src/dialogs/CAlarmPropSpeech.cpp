/*
 * Builds the Speech page of the alarm sheet, where the constructor fills the voice list from the
 * sheet's services and whether any voice was found decides if the page can be used at all. Load
 * and Peek move the speech text, voice and volume between the controls and an AlarmProperties, and
 * Leave checks the volume before calling Peek. Speak checks and peeks the same way, expands the
 * text with the General page's current name and message, and says it through a speech object made
 * on the first click and kept for later ones.
 */
#include "CAlarmPropSpeech.h"

#include "Clock.h"
#include "CountBox.h"
#include "DialogUnits.h"
#include "PropSheetServices.h"
#include "ui_CAlarmPropSpeech.h"

#include <algorithm>

CAlarmPropSpeech::CAlarmPropSpeech(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropSpeech>()) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("speechPage"));

    // services.voices may be empty, in which case the list stays empty and the page behaves as if
    // no engine were present.
    const PropSheetServices& services = Sheet().Services();
    QStringList voices;
    if (services.voices)
        for (const std::string& voice : services.voices())
            voices << QString::fromStdString(voice);
    voices.sort(Qt::CaseInsensitive);
    m_ui->voiceCombo->addItems(voices);
    // Index -1 leaves nothing selected when the list is empty, so currentText is then empty too.
    m_ui->voiceCombo->setCurrentIndex(voices.isEmpty() ? -1 : 0);
    // One voice is no choice.
    if (voices.size() == 1) m_ui->voiceCombo->setEnabled(false);
    // The engine counts as present only when at least one voice was found, and every later check
    // reads this flag.
    m_bEngine = !voices.isEmpty();

    QSlider* slider = m_ui->volumeSlider;
    // The slider can reach 0 although kMinVolume is 1, so CheckVolume turns away a 0 when the page
    // is left or Speak is pressed.
    slider->setRange(0, kMaxVolume);
    slider->setTickInterval(10);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setAccessibleName(tr("Volume"));
    // At least about thirty characters wide; the layout gives both the page's spare width.
    slider->setMinimumWidth(Orrin::UnitsOf(font()).ToPixelsX(120));
    m_ui->textEdit->setMinimumWidth(Orrin::UnitsOf(font()).ToPixelsX(120));

    m_ui->noEngineNotice->setText(NoEngineNotice());
    m_ui->noEngineNotice->setVisible(!m_bEngine);
    m_ui->variablesHint->setVisible(m_bEngine);
    // Without an engine all the input controls and Speak are disabled, and only the notice is left
    // to read.
    if (!m_bEngine)
        for (QWidget* control :
             {static_cast<QWidget*>(m_ui->textLabel), static_cast<QWidget*>(m_ui->textEdit),
              static_cast<QWidget*>(m_ui->voiceLabel), static_cast<QWidget*>(m_ui->voiceCombo),
              static_cast<QWidget*>(m_ui->volumeLabel), static_cast<QWidget*>(m_ui->quietLabel),
              static_cast<QWidget*>(m_ui->volumeSlider), static_cast<QWidget*>(m_ui->loudLabel),
              static_cast<QWidget*>(m_ui->speakButton)})
            control->setEnabled(false);

    connect(m_ui->speakButton, &QPushButton::clicked, this, &CAlarmPropSpeech::Speak);
}

CAlarmPropSpeech::~CAlarmPropSpeech() = default;

QString CAlarmPropSpeech::NoEngineNotice() {
#if defined(Q_OS_WIN)
    return tr("Speech is not enabled: no text-to-speech voice was found. Add a voice in the system's speech "
              "settings, then start Belvane again.");
#else
    return tr("Speech is not enabled: no text-to-speech engine was found. On Debian, install the packages "
              "speech-dispatcher and qt6-speech-speechd-plugin, then start Belvane again.");
#endif
}

void CAlarmPropSpeech::Load(const AlarmProperties& props) {
    m_ui->textEdit->setText(QString::fromStdString(props.speech.text));
    // Kept so that Peek can hand the stored voice back unchanged when the combo holds no voices.
    m_loadedVoice = props.speech.voice;
    // A voice not in the list keeps the list's choice.
    const int voice =
        m_ui->voiceCombo->findText(QString::fromStdString(props.speech.voice), Qt::MatchFixedString);
    // MatchFixedString compares the whole name without regard to case, so a stored "alex" finds
    // "Alex", while -1 leaves the combo's current choice as it is.
    if (voice >= 0) m_ui->voiceCombo->setCurrentIndex(voice);
    m_ui->volumeSlider->setValue(props.speech.volume);
}

void CAlarmPropSpeech::Peek(AlarmProperties& props) const {
    props.speech.text = m_ui->textEdit->text().toStdString();
    props.speech.voice =
        m_ui->voiceCombo->count() > 0 ? m_ui->voiceCombo->currentText().toStdString() : m_loadedVoice;
    // The cast narrows to uint8_t, which the slider's 0 to 100 range always fits.
    props.speech.volume = static_cast<std::uint8_t>(m_ui->volumeSlider->value());
}

bool CAlarmPropSpeech::Leave(AlarmProperties& props) {
    // Without an engine the controls cannot be changed: the page must not hold the user up.
    if (m_bEngine && !CheckVolume()) return false;
    Peek(props);
    return true;
}

bool CAlarmPropSpeech::CheckVolume() {
    const int volume = m_ui->volumeSlider->value();
    // Worked example: 0 fails here because kMinVolume is 1, while any value from 1 through 100
    // passes.
    if (volume >= kMinVolume && volume <= kMaxVolume) return true;
    // Without a prompter no message appears, but the focus still moves and false is still
    // returned.
    if (Orrin::IPrompter* prompter = Sheet().Services().prompter)
        prompter->Message(Orrin::CountBox::RangeMessage(kMinVolume, kMaxVolume), true);
    m_ui->volumeSlider->setFocus();
    return false;
}

void CAlarmPropSpeech::Speak() {
    if (!m_bEngine || !CheckVolume()) return;
    AlarmProperties props;
    Peek(props);
    // Empty text gives nothing to say, so no speech object is made for it.
    if (props.speech.text.empty()) return;
    const EventServices& events = Sheet().Services().events;
    // The speech object is made on first use and then reused, and a factory that is absent or
    // returns null leaves m_speech empty so the next click tries again.
    if (!m_speech) {
        if (!events.makeSpeech) return;
        m_speech = events.makeSpeech();
        if (!m_speech) return;
    }
    // The name and the message as typed on the General page, before they are stored.
    const AlarmProperties current = Sheet().Current();
    // Without an expand service the text is spoken as typed, with its variables left as they are.
    const std::string text =
        events.expand ? events.expand(props.speech.text, current.name, current.message, GetClock().Now())
                      : props.speech.text;
    // An empty voice keeps whatever voice the speech object already has.
    if (!props.speech.voice.empty()) m_speech->SetVoice(props.speech.voice);
    m_speech->SetVolume(props.speech.volume);
    m_speech->SpeakAsync(text);
}
