#pragma once
// The General page of the Options sheet: start-up, confirmations, the
// message-box sound, and starting with the session.

#include "COptionsPage.h"

#include <memory>

namespace Ui {
class COptionsGeneral;
}

class COptionsGeneral final : public COptionsPage {
    Q_OBJECT
public:
    COptionsGeneral(const OptionsSheetServices& services, QWidget* parent = nullptr);
    ~COptionsGeneral() override;

    Brask::OptionsGroup Group() const override { return Brask::OptionsGroup::General; }
    QString Title() const override { return tr("General"); }
    QIcon Icon() const override;
    void Load(const Brask::Options& options) override;
    bool Leave(Brask::Options& options) override;

private:
    std::unique_ptr<Ui::COptionsGeneral> m_ui;
};
