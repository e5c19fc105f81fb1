#pragma once
// The real alarm lists in the frame's panes: the template view left and the
// alarm view right, each with what it needs of the program (the document,
// the user, the settings, test event windows, the options) and with its
// context menus routed through the frame, so that a command the view does not
// handle reaches the frame and the application.

#include "AlarmPane.h"
#include "ListFont.h"

#include <QFont>
#include <QMetaObject>
#include <QPointer>

#include <vector>

class CViewAlarmsBase;
namespace Brask {
struct FontRecord;
}

class AlarmViewPane final : public IAlarmPane {
public:
    // Takes the view (a child widget of the frame) and deletes it with the pane.
    explicit AlarmViewPane(CViewAlarmsBase* view);
    ~AlarmViewPane() override;
    AlarmViewPane(const AlarmViewPane&) = delete;
    AlarmViewPane& operator=(const AlarmViewPane&) = delete;

    CViewAlarmsBase& View() const;

    QWidget* Widget() override;
    void OnInitialUpdate() override;
    void OnUpdate(int hint, CAlarm* alarm) override;
    void OnDelayDone() override;
    void EditThisAlarm(CAlarm& alarm) override;
    void ApplyLegacyViewState(const LegacyDocument& legacy) override;
    int FullWidth() const override;
    void FitColumnsInto(int width) override;
    CommandState QueryCommand(int id) override;
    bool ExecuteCommand(int id) override;

private:
    QPointer<CViewAlarmsBase> m_view;
    std::vector<QMetaObject::Connection> m_connections;
};

class AlarmViewPaneFactory final : public IAlarmPaneFactory {
public:
    std::unique_ptr<IAlarmPane> CreateTemplatePane(const PaneContext& context, QWidget* parent) override;
    std::unique_ptr<IAlarmPane> CreateAlarmPane(const PaneContext& context, QWidget* parent) override;
};


