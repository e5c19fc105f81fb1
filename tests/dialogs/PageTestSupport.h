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
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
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
    // At its smallest size, nothing on the page is cut off or lies on another control.
    static void ExpectLaidOutCleanly(QWidget& page) {
        page.show();
        QApplication::processEvents();
        const QSize smallest = page.minimumSizeHint();
        page.resize(smallest.width(), std::max(smallest.height(), page.heightForWidth(smallest.width())));
        QApplication::processEvents();
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            QWidget* parent = widget->parentWidget();
            if (!widget->isVisible() || parent != &page) continue;
            const QRect place = widget->geometry();
            const std::string name = widget->objectName().toStdString();
            EXPECT_TRUE(page.rect().contains(place)) << name;
            const QSize needed =
                widget->minimumSize().isEmpty() ? widget->minimumSizeHint() : widget->minimumSize();
            EXPECT_GE(place.width(), needed.width()) << name;
            const auto* label = qobject_cast<QLabel*>(widget);
            const int height =
                label && label->wordWrap() ? label->heightForWidth(place.width()) : needed.height();
            EXPECT_GE(place.height(), height) << name;
            for (QWidget* other : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != widget && other->isVisible()) {
                    EXPECT_FALSE(other->geometry().intersects(place))
                        << name << " on " << other->objectName().toStdString();
                }
            }
        }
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
