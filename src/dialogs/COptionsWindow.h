#pragma once
// The Events page of the Options sheet: what an open event window does when
// the session ends, and the two delays.

#include "COptionsPage.h"
#include "CountBox.h"
#include "EnumCombo.h"

#include <memory>

namespace Ui {
class COptionsWindow;
}

class COptionsWindow final : public COptionsPage {
    Q_OBJECT
public:
    enum ECloseAction { Prompt = 0, Snooze = 1, Off = 2 };
    static constexpr int kMaxDelayMs = 60000;

    COptionsWindow(const OptionsSheetServices& services, QWidget* parent = nullptr);
    ~COptionsWindow() override;

    Brask::OptionsGroup Group() const override { return Brask::OptionsGroup::Events; }
    QString Title() const override { return tr("Events"); }
    QIcon Icon() const override;
    void Load(const Brask::Options& options) override;
    bool Leave(Brask::Options& options) override;

private:
    // The number in the box, or the message and the focus in the box.
    bool ReadDelay(Orrin::CountBox& box, int& field);

    std::unique_ptr<Ui::COptionsWindow> m_ui;
    Orrin::CBox<ECloseAction>* m_closeAction;
    Orrin::CountBox* m_eventWindowDelay;
    Orrin::CountBox* m_delayAfterResume;
};
