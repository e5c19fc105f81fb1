/*
 * Specialises the shared alarm list for templates: one headerless column stretched across the
 * view, rows only for templates, refilled on every initial update, and the Set Default Template
 * command answered here.
 */
#include "CViewTemplates.h"

#include "AlarmListModel.h"
#include "CAlarmDoc.h"
#include "MyListCtrl.h"

#include <QHeaderView>

CViewTemplates::CViewTemplates(const ViewServices& services, QWidget* parent)
    : CViewAlarmsBase(services, 1, parent) {
    setObjectName(QStringLiteral("templateView"));
    List().setObjectName(QStringLiteral("templateList"));
    List().setAccessibleName(QObject::tr("Templates"));
    List().setHeaderHidden(true);
    List().header()->setStretchLastSection(true);
}

bool CViewTemplates::IsAlarmShown(const CAlarm& alarm) const {
    return alarm.is_template;
}

void CViewTemplates::OnInitialUpdate() {
    // The base runs first, so the font is applied before the rows are filled.
    CViewAlarmsBase::OnInitialUpdate();
    FillView();
}

CommandState CViewTemplates::QueryOwnCommand(int id) {
    if (id != Cmd::SetDefaultTemplate) return {};
    const std::vector<CAlarm*> selected = SelectedAlarms();
    // Enabled only for exactly one selected template that is not the default already.
    const bool enabled =
        selected.size() == 1 && selected.front()->is_template && !selected.front()->default_template;
    return {true, enabled, false};
}

bool CViewTemplates::ExecuteOwnCommand(int id) {
    if (id != Cmd::SetDefaultTemplate) return false;
    Document().SetDefaultTemplate(*SelectedAlarms().front());
    Document().Modify();
    Model().Refresh();
    return true;
}
