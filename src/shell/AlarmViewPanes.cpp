/*
 * Adapts the two list views to the frame's IAlarmPane seam. Each pane owns one view made by the
 * factory and forwards every call to it. It also turns the view's selection and model signals into
 * the state-changed notice. MakeServices copies what the views need out of the PaneContext: the
 * options become a function that reads them afresh on each call, and context menus are wired so
 * that the view answers a command before the frame does.
 */
#include "AlarmViewPanes.h"

#include "AlarmListModel.h"
#include "CAlarmView.h"
#include "CViewTemplates.h"
#include "ContextMenus.h"
#include "ListFont.h"
#include "MyListCtrl.h"
#include "SettingsStore.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <cstdlib>

namespace {

// A context menu acts on its own view first; what the view leaves goes the
// frame's way (the frame, then the application).
class ViewThenFrame final : public ICommandTarget {
public:
    ViewThenFrame(ICommandTarget& view, ICommandTarget* frame) : m_view(view), m_frame(frame) {}
    // A command the view marks as handled stops here, whether it is enabled or not. Only unhandled
    // ones go on to the frame. Without a frame, the view's answer is returned as it is.
    CommandState QueryCommand(int id) override {
        const CommandState state = m_view.QueryCommand(id);
        if (state.handled || !m_frame) return state;
        return m_frame->QueryCommand(id);
    }
    bool ExecuteCommand(int id) override {
        // The view is asked again before executing, so a command it handles is never passed on,
        // even if running it fails. An unhandled command with no frame returns false.
        if (m_view.QueryCommand(id).handled) return m_view.ExecuteCommand(id);
        return m_frame && m_frame->ExecuteCommand(id);
    }

private:
    ICommandTarget& m_view;
    ICommandTarget* m_frame;
};

ViewServices MakeServices(const PaneContext& context) {
    ViewServices services;
    services.doc = &context.doc;
    services.prompter = &context.prompter;
    services.settings = context.settings;
    services.windows = &context.windows;
    // The lambda keeps a pointer and not a copy, so each call reflects the options as they are at
    // that moment; the options must therefore outlive the services.
    const Brask::Options* options = &context.options;
    services.options = [options] {
        ViewOptions view;
        view.confirmDeletes = options->confirmDeletes;
        view.confirmIfSnoozing = options->confirmIfSnoozing;
        view.messageBoxBeep = options->messageBoxBeep;
        view.useShortDateFormat = options->useShortDateFormat;
        // The list font is set only when the options hold one; otherwise the view's default stays.
        if (options->listFont) view.listFont = ListFontFromRecord(*options->listFont);
        return view;
    };
    services.editProperties = context.editProperties;
    ICommandTarget* frame = context.commands;
    const CAlarmDoc* doc = &context.doc;
    services.contextMenu = [frame, doc](CViewAlarmsBase& view, int menuId, int defaultCommand,
                                        const QPoint& globalPos) {
        // The router is built on the stack for each popup and lives only as long as the Popup
        // call.
        ViewThenFrame target(view, frame);
        ContextMenus::Popup(menuId, defaultCommand, target, doc, globalPos, &view);
    };
    return services;
}

} // namespace

AlarmViewPane::AlarmViewPane(CViewAlarmsBase* view) : m_view(view) {
    const auto changed = [this] { NotifyStateChanged(); };
    Orrin::MyListCtrl& list = view->List();
    // The connections are kept so that the destructor can cut them. The view is their context
    // object, so they also end if the view is destroyed first.
    m_connections = {
        QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, view, changed),
        QObject::connect(&view->Model(), &QAbstractItemModel::rowsInserted, view, changed),
        QObject::connect(&view->Model(), &QAbstractItemModel::rowsRemoved, view, changed),
        QObject::connect(&view->Model(), &QAbstractItemModel::modelReset, view, changed),
    };
}

AlarmViewPane::~AlarmViewPane() {
    // The view's last signals must not reach a pane that is going.
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    // The pane deletes the view it was given; if m_view already holds null, the delete does
    // nothing.
    delete m_view.data();
}

CViewAlarmsBase& AlarmViewPane::View() const {
    return *m_view;
}

QWidget* AlarmViewPane::Widget() {
    return m_view;
}

void AlarmViewPane::OnInitialUpdate() {
    m_view->OnInitialUpdate();
}

void AlarmViewPane::OnUpdate(int hint, CAlarm* alarm) {
    m_view->OnUpdate(hint, alarm);
}

void AlarmViewPane::OnDelayDone() {
    m_view->OnDelayDone();
}

void AlarmViewPane::EditThisAlarm(CAlarm& alarm) {
    m_view->EditThisAlarm(alarm);
}

void AlarmViewPane::ApplyLegacyViewState(const LegacyDocument& legacy) {
    m_view->ApplyLegacyViewState(legacy);
}

int AlarmViewPane::FullWidth() const {
    return m_view->List().FullWidth();
}

void AlarmViewPane::FitColumnsInto(int width) {
    m_view->List().FitColumnsInto(width);
}

CommandState AlarmViewPane::QueryCommand(int id) {
    return m_view->QueryCommand(id);
}

bool AlarmViewPane::ExecuteCommand(int id) {
    return m_view->ExecuteCommand(id);
}

std::unique_ptr<IAlarmPane> AlarmViewPaneFactory::CreateTemplatePane(const PaneContext& context,
                                                                     QWidget* parent) {
    // The view is created under the frame's parent widget and handed to the pane, which deletes it
    // in its destructor.
    return std::make_unique<AlarmViewPane>(new CViewTemplates(MakeServices(context), parent));
}

std::unique_ptr<IAlarmPane> AlarmViewPaneFactory::CreateAlarmPane(const PaneContext& context,
                                                                  QWidget* parent) {
    return std::make_unique<AlarmViewPane>(new CAlarmView(MakeServices(context), parent));
}
