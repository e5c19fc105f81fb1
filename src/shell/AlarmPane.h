#pragma once
// The seam where the two alarm lists plug into the main frame. The frame
// holds two panes in its splitter, the templates left and the alarms right,
// routes every command to the active pane first, and forwards the document's
// update hints to both. A list view implements IAlarmPane; an
// IAlarmPaneFactory makes the two of them. Until the real views come,
// PlaceholderPaneFactory makes simple lists of names.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CAlarm;
class CAlarmDoc;
class IEventWindowFactory;
namespace Brask {
struct Options;
}
namespace Orrin {
class IPrompter;
}

// Enabled and checked state of a command, as a menu or toolbar shows it.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool checkable = false; // a radio or check mark is shown
};

class IAlarmPane {
public:
    virtual ~IAlarmPane() = default;
    virtual QWidget* Widget() = 0;
    // After a new or opened document: fill the list. The frame starts the
    // event timer afterwards; panes never do.
    virtual void OnInitialUpdate() = 0;
    // The document's update hints (Hint::kRefresh ... kEmptied). For
    // Hint::kRemove the template pane hears it first; the alarm pane then
    // deletes the alarm from the document (unless its event window is open).
    virtual void OnUpdate(int hint, CAlarm* alarm) = 0;
    // Nothing when the pane does not handle the command.
    virtual std::optional<CommandState> QueryCommand(int id) = 0;
    // False when the pane does not handle the command.
    virtual bool OnCommand(int id) = 0;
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

// What a pane may use: the document, the user, event windows (for Test) and the options.
struct PaneContext {
    CAlarmDoc& doc;
    Orrin::IPrompter& prompter;
    IEventWindowFactory& windows;
    const Brask::Options& options;
};

class IAlarmPaneFactory {
public:
    virtual ~IAlarmPaneFactory() = default;
    virtual std::unique_ptr<IAlarmPane> CreateTemplatePane(const PaneContext& context, QWidget* parent) = 0;
    virtual std::unique_ptr<IAlarmPane> CreateAlarmPane(const PaneContext& context, QWidget* parent) = 0;
};
