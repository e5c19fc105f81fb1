#pragma once
// What the Application and Mail page tests share: a sheet with a recording
// prompter, a launcher that records what it is asked to open, the action
// gate with approvals kept in memory, and drops of local files.

#include "../alarms/RecordingPrompter.h"
#include "../engine/EngineTestSupport.h"
#include "ActionGate.h"
#include "DialogTestSupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

class RecordingLauncher final : public IEventLauncher {
public:
    void LaunchAsync(const LaunchRequest& request) override { launched.push_back(request); }
    std::vector<LaunchRequest> launched;
};

class PageTest : public EngineTest {
protected:
    PageTest() {
        sheet.services.prompter = &prompter;
        sheet.services.events.launcher = &launcher;
        sheet.services.events.gate = &gate;
        sheet.services.events.fileName = [] { return std::string("/home/user/alarms.alarm"); };
    }

    // Shows the page as the current one of an active window, so that the focus can be checked.
    static void ShowActive(QWidget& page) {
        page.resize(600, 400);
        page.show();
        page.activateWindow();
        QApplication::processEvents();
    }
    // Drops local files on a widget as a file manager does.
    static bool Drop(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint where = target->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    std::vector<int> ShownIds() const {
        std::vector<int> ids;
        for (const UserMessage& message : prompter.shown)
            ids.push_back(message.stringId);
        return ids;
    }

    RecordingPrompter prompter;
    RecordingLauncher launcher;
    std::vector<std::string> storedApprovals;
    ActionApprovals approvals{{[this] { return storedApprovals; },
                               [this](const std::vector<std::string>& keys) {
                                   storedApprovals = keys;
                                   return true;
                               }}};
    ActionGate gate{approvals, nullptr};
    FakeSheetContext sheet;
};
