#pragma once
// The Main Window page of the Options sheet: showing the window at start-up,
// the short date format and the font of the alarm lists.

#include "COptionsPage.h"

#include <memory>
#include <optional>

namespace Ui {
class COptionsMain;
}

class COptionsMain final : public COptionsPage {
    Q_OBJECT
public:
    COptionsMain(const OptionsSheetServices& services, QWidget* parent = nullptr);
    ~COptionsMain() override;

    Brask::OptionsGroup Group() const override { return Brask::OptionsGroup::MainWindow; }
    QString Title() const override { return tr("Main Window"); }
    QIcon Icon() const override;
    void Load(const Brask::Options& options) override;
    bool Leave(Brask::Options& options) override;

private:
    void OnChooseFont();
    // The face name, drawn in the font.
    void ShowFont();

    std::unique_ptr<Ui::COptionsMain> m_ui;
    std::optional<Brask::FontRecord> m_font; // none: the system's font for lists
};
