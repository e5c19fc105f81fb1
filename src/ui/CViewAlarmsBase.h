#pragma once
// The common part of the two alarm lists: a list control over the document's
// alarms of one kind, kept in step with the document through its update
// hints, and the alarm commands that act on the list's selection.

#include "AlarmEditor.h"
#include "AlarmFinder.h"
#include "AlarmTransfer.h"
#include "CommandIds.h"
#include "ListCtrlContainer.h"
#include "ViewCommands.h"
#include "ViewServices.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class AlarmListModel;
struct LegacyDocument;
namespace Orrin {
class MyListCtrl;
}

class CViewAlarmsBase : public QWidget, public ICommandTarget, public Orrin::IListCtrlContainer {
    Q_OBJECT
public:
    ~CViewAlarmsBase() override;

    virtual bool IsAlarmShown(const CAlarm& alarm) const = 0;

    // After a document was opened or made new: set-up once, then the rows.
    virtual void OnInitialUpdate();
    // The document's update hints (Hint::kRefresh ... Hint::kEmptied).
    void OnUpdate(int hint, CAlarm* alarm);
    // The event timer's wait ended or an event window closed.
    void OnDelayDone();
    // An event window's Edit button.
    void EditThisAlarm(CAlarm& alarm) { m_editor->EditAlarm(alarm); }
    // The columns of an older file's view; stored when nothing is stored yet.
    void ApplyLegacyViewState(const LegacyDocument& legacy);
    // The system's fonts, locale or colours changed.
    void OnSettingChange();

    CommandState QueryCommand(int id) override;
    bool ExecuteCommand(int id) override;

    Orrin::MyListCtrl& List() const { return *m_list; }
    AlarmListModel& Model() const { return *m_model; }
    CAlarm* AlarmAt(int row) const;
    std::vector<CAlarm*> SelectedAlarms() const;
    void SetEditPropertiesHook(EditPropertiesHook hook) { m_services.editProperties = std::move(hook); }
    void SetContextMenuHook(ContextMenuHook hook) { m_services.contextMenu = std::move(hook); }
    CAlarmDoc& Document() const { return *m_services.doc; }

    // The find state that the Find dialog sets.
    void SetFindState(const QString& text, bool matchCase, bool searchDown) {
        m_finder->SetState(text, matchCase, searchDown);
    }
    const QString& FindText() const { return m_finder->Text(); }
    CFindDialog* FindDialog() const { return m_finder->Dialog(); }

    // Deletes alarms through the one delete path (Delete asks, Cut and a moving drag do not).
    void DeleteSelectedAlarms(bool ask) { m_editor->DeleteAlarms(SelectedAlarms(), ask); }
    void DeleteAlarms(const std::vector<CAlarm*>& alarms, bool ask) { m_editor->DeleteAlarms(alarms, ask); }
    // Adds pasted or dropped alarms to the document.
    void AddTransferred(AlarmList alarms) { m_transfer->Add(std::move(alarms)); }
    // The end of a drag of these alarms: a move deletes them here.
    void FinishDrag(const CTransfer::DragResult& result, const std::vector<CAlarm*>& dragged) {
        m_transfer->FinishDrag(result, dragged);
    }
    bool FindNext() { return m_finder->FindNext(); }

signals:
    // The list got the focus: commands of the frame go to this view now.
    void activated(CViewAlarmsBase* view);

protected:
    CViewAlarmsBase(const ViewServices& services, int columns, QWidget* parent);

    // Command 32782 New Alarm or 215 New Template.
    virtual int BackgroundCommand() const = 0;
    // The position of this view's block in an older file.
    virtual int LegacyViewIndex() const = 0;
    // Where the column layout is kept; empty: nowhere.
    virtual QString SettingsGroup() const = 0;
    // Commands of one view only.
    virtual CommandState QueryOwnCommand(int id);
    virtual bool ExecuteOwnCommand(int id);
    bool AlreadyInitialised() const { return m_alreadyInitialised; }
    void FillView();
    void ScrollToAlarm(const CAlarm& alarm);
    const ViewServices& Services() const { return m_services; }
    ViewOptions Options() const;
    void ShowMessage(int id, const QString& text);

    // IListCtrlContainer
    void SaveColumns() override;
    void OnItemDoubleClick(int row) override;
    void OnBackgroundDoubleClick() override;
    void OnItemContextMenu(int row, const QPoint& globalPos) override;
    void OnBackgroundContextMenu(const QPoint& globalPos) override;
    void OnBeginDrag() override;
    Qt::DropAction DropAction(const QMimeData& mime, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers) override;
    bool OnDrop(const QMimeData& mime) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyOptions();
    void PopupMenu(int menuId, int defaultCommand, const QPoint& globalPos);

    ViewServices m_services;
    AlarmListModel* m_model;
    Orrin::MyListCtrl* m_list;
    std::unique_ptr<AlarmEditor> m_editor;
    std::unique_ptr<AlarmFinder> m_finder;
    std::unique_ptr<AlarmTransfer> m_transfer;
    std::unique_ptr<ViewCommands> m_commands;
    bool m_setUp = false;
    bool m_alreadyInitialised = false;
    bool m_inSettingChange = false;
};
