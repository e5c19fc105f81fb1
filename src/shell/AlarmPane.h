#pragma once
// The seam where the two alarm lists plug into the main frame. The frame
// holds two panes in its splitter, the templates left and the alarms right,
// routes every command to the active pane first, and forwards the document's
// update hints to both. A list view implements IAlarmPane; an
// IAlarmPaneFactory makes the two of them (AlarmViewPanes makes the real ones).

#include "CommandIds.h"
#include "ViewServices.h"

#include <QWidget>

#include <functional>
#include <memory>

class CAlarm;
class CAlarmDoc;
class IDocumentUi;
class IEventWindowFactory;
struct LegacyDocument;
namespace Brask {
struct Options;
}
namespace Orrin {
class IListLayoutStore;
class IPrompter;
} // namespace Orrin

class IAlarmPane : public ICommandTarget {
public:
    virtual QWidget* Widget() = 0;
    // After a new or opened document: fill the list. The alarm pane also
    // starts the document's event timer (and stops the old one first).
    virtual void OnInitialUpdate() = 0;
    // The document's update hints (Hint::kRefresh ... kEmptied). For
    // Hint::kRemove the pane that lists the alarm deletes it from the
    // document (unless its event window is open).
    virtual void OnUpdate(int hint, CAlarm* alarm) = 0;
    // The event timer's wait ended or an event window closed: check and re-arm.
    virtual void OnDelayDone() = 0;
    // An event window's Edit button: the alarm's properties.
    virtual void EditThisAlarm(CAlarm& alarm) = 0;
    // The column layout of an older file, after it was opened.
    virtual void ApplyLegacyViewState(const LegacyDocument& legacy) = 0;
    // The width that shows every column of the list whole.
    virtual int FullWidth() const = 0;
    // Fits the columns into the width, each at least as wide as its header.
    virtual void FitColumnsInto(int width) = 0;
    // Called by the pane when its selection or contents changed, so that the
    // frame refreshes the toolbar's enabled buttons.
    void SetStateChanged(std::function<void()> notify) { m_stateChanged = std::move(notify); }

protected:
    void NotifyStateChanged() const {
        if (m_stateChanged) m_stateChanged();
    }

private:
    std::function<void()> m_stateChanged;
};

// What a pane may use: the document, the user, event windows (for Test) and
// the options. The frame adds the settings and itself as the target of the
// panes' context menus before it asks the factory.
struct PaneContext {
    CAlarmDoc& doc;
    IDocumentUi& ui;
    Orrin::IPrompter& prompter;
    IEventWindowFactory& windows;
    const Brask::Options& options;
    Orrin::IListLayoutStore* settings = nullptr; // where the alarm list keeps its columns
    ICommandTarget* commands = nullptr;
    // The alarm property sheet; without it the new-alarm commands and Properties are disabled.
    EditPropertiesHook editProperties = {};
};

class IAlarmPaneFactory {
public:
    virtual ~IAlarmPaneFactory() = default;
    virtual std::unique_ptr<IAlarmPane> CreateTemplatePane(const PaneContext& context, QWidget* parent) = 0;
    virtual std::unique_ptr<IAlarmPane> CreateAlarmPane(const PaneContext& context, QWidget* parent) = 0;
};
