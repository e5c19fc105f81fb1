#pragma once
// PLACEHOLDER until the alarm list views exist: a plain list of the names of
// the document's templates (left pane) or alarms (right pane). It handles no
// command; it only keeps the document's removal rule for Hint::kRemove.

#include "AlarmPane.h"

class QListWidget;

class PlaceholderPane final : public IAlarmPane {
public:
    PlaceholderPane(CAlarmDoc& doc, bool templates, QWidget* parent);
    QWidget* Widget() override;
    void OnInitialUpdate() override;
    void OnUpdate(int hint, CAlarm* alarm) override;
    std::optional<CommandState> QueryCommand(int) override { return std::nullopt; }
    bool OnCommand(int) override { return false; }

private:
    void Fill();

    CAlarmDoc& m_doc;
    bool m_templates;
    QListWidget* m_list;
};

class PlaceholderPaneFactory final : public IAlarmPaneFactory {
public:
    std::unique_ptr<IAlarmPane> CreateTemplatePane(const PaneContext& context, QWidget* parent) override;
    std::unique_ptr<IAlarmPane> CreateAlarmPane(const PaneContext& context, QWidget* parent) override;
};
