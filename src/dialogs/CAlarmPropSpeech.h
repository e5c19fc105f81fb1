#pragma once
// The Speech page: the text an event speaks (with the text variables), the
// voice and the volume. Speak says the text at once with the name and the
// message as the General page has them now. Without a speech engine the page
// says what to install and every control is disabled.

#include "AlarmPropPage.h"

#include <QStringList>

#include <memory>

class IEventSpeech;

namespace Ui {
class CAlarmPropSpeech;
}

class CAlarmPropSpeech final : public AlarmPropPage {
    Q_OBJECT
public:
    static constexpr int kMinVolume = 1;
    static constexpr int kMaxVolume = 100;

    explicit CAlarmPropSpeech(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropSpeech() override;

    SheetPage Page() const override { return SheetPage::Speech; }
    QString Title() const override { return tr("Speech"); }
    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;

    bool HasEngine() const { return m_bEngine; }
    // What the page says when there is no speech engine.
    static QString NoEngineNotice();

private:
    bool CheckVolume();
    void Speak();

    std::unique_ptr<Ui::CAlarmPropSpeech> m_ui;
    std::unique_ptr<IEventSpeech> m_speech;
    bool m_bEngine = false;
    // Without an engine there is nothing to choose from: the alarm keeps its voice.
    std::string m_loadedVoice;
};
