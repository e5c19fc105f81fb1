/*
 * Builds context menus from static item tables, in which each entry is a command, a separator or
 * one of two submenus. Each command becomes a QAction from MakeCommandAction, so its text, tips,
 * checkability and enabled state come from CommandTexts and the target's QueryCommand, and
 * triggering it calls the target's ExecuteCommand with the number. The templates submenu lists the
 * document's templates sorted by name and numbered for the keyboard. Popup builds the chosen menu
 * on the stack and runs it modally, so the menu and its actions exist only while exec runs.
 */
#include "ContextMenus.h"

#include "AsciiText.h"
#include "CAlarmDoc.h"
#include "CommandTexts.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace ContextMenus {

namespace {

// Zero is no command number, so it can mark separators; the negative markers below cannot clash
// with any command either.
constexpr int kSeparator = 0;
constexpr int kNewAlarmUsing = -1; // the templates submenu
constexpr int kViewBy = -2;        // the "View" submenu

struct Item {
    int id;
    // Null keeps the main menu's text from CommandTexts.
    const char* text = nullptr; // where a context menu words the command otherwise than the main menu
};

const Item kAlarmMenu[] = {
    {Cmd::Test},
    {Cmd::SkipEvent},
    {Cmd::CancelSnooze},
    {kSeparator},
    {Cmd::NewAlarmUsingThis},
    {kSeparator},
    {Cmd::Cut},
    {Cmd::Copy},
    {Cmd::Paste},
    {kSeparator},
    {Cmd::Delete},
    {Cmd::Rename},
    {kSeparator},
    {Cmd::Properties},
};

const Item kTemplateMenu[] = {
    {Cmd::Test},
    {kSeparator},
    {Cmd::NewAlarmUsingThis},
    {Cmd::SetDefaultTemplate, "Set as Defau&lt Template"},
    {kSeparator},
    {Cmd::Cut},
    {Cmd::Copy},
    {Cmd::Paste},
    {kSeparator},
    {Cmd::Delete},
    {Cmd::Rename},
    {kSeparator},
    {Cmd::Properties},
};

// The submenu markers are never passed to a target; AddItems expands them.
const Item kViewMenu[] = {
    {Cmd::NewAlarm},
    {kNewAlarmUsing, "New Alarm &Using"},
    {kSeparator},
    {Cmd::NewTemplate, "New &Template..."},
    {kSeparator},
    {kViewBy, "&View"},
    {kSeparator},
    {Cmd::Hide},
};

// The message editor's menu (popup "RTF").
const Item kRtfMenu[] = {
    {Cmd::Undo},
    {Cmd::Redo, "&Redo"},
    {kSeparator},
    {Cmd::Cut},
    {Cmd::Copy},
    {Cmd::Paste},
    {Cmd::Clear, "&Delete"},
    {kSeparator},
    {Cmd::SelectAll},
};

// Checkable because CommandTexts marks them as radio; AddItems puts them in one exclusive
// QActionGroup, so at most one shows a mark.
const Item kViewByMenu[] = {
    {Cmd::ByName},
    {Cmd::ByDate},
    {Cmd::BySnooze},
    {Cmd::ByEvents},
};

QAction* AddCommand(QMenu& menu, int id, const char* text, ICommandTarget& target) {
    QAction* action = MakeCommandAction(id, target, &menu);
    if (text) action->setText(QString::fromUtf8(text));
    // Cleared after MakeCommandAction set them, so the menu shows no shortcut column.
    action->setShortcuts({}); // a context menu shows no shortcuts
    menu.addAction(action);
    return action;
}

template <std::size_t N>
void AddItems(QMenu& menu, const Item (&items)[N], int defaultCommand, ICommandTarget& target,
              const CAlarmDoc* doc) {
    for (const Item& item : items) {
        if (item.id == kSeparator) {
            menu.addSeparator();
        } else if (item.id == kNewAlarmUsing) {
            QMenu* popup = menu.addMenu(QString::fromUtf8(item.text));
            popup->setObjectName(QStringLiteral("newAlarmUsing"));
            // Without a document the templates submenu stays empty.
            if (doc) FillNewAlarmUsing(*popup, *doc, target);
        } else if (item.id == kViewBy) {
            QMenu* popup = menu.addMenu(QString::fromUtf8(item.text));
            auto* group = new QActionGroup(popup);
            for (const Item& by : kViewByMenu)
                group->addAction(AddCommand(*popup, by.id, by.text, target));
        } else {
            QAction* action = AddCommand(menu, item.id, item.text, target);
            // Only a plain command can be the default, shown bold and made the menu's default
            // action.
            if (item.id == defaultCommand) {
                QFont bold = action->font();
                bold.setBold(true);
                action->setFont(bold);
                menu.setDefaultAction(action);
            }
        }
    }
}

} // namespace

QAction* MakeCommandAction(int id, ICommandTarget& target, QObject* parent) {
    auto* action = new QAction(CommandMenuText(id), parent);
    action->setData(id);
    action->setShortcuts(CommandShortcuts(id));
    action->setStatusTip(CommandStatusTip(id));
    action->setToolTip(CommandToolTip(id));
    if (const CommandText* known = FindCommandText(id); known && (known->radio || known->check))
        action->setCheckable(true);
    UpdateCommandAction(*action, target);
    // The target is captured by reference, so it must outlive the action.
    QObject::connect(action, &QAction::triggered, action, [&target, id] { target.ExecuteCommand(id); });
    return action;
}

void UpdateCommandAction(QAction& action, ICommandTarget& target) {
    const CommandState state = target.QueryCommand(action.data().toInt());
    // Enabled only when the target both handles and enables the command.
    action.setEnabled(state.handled && state.enabled);
    // Only radio and check rows are checkable, so only they get a mark.
    if (action.isCheckable()) action.setChecked(state.checked);
}

std::vector<TemplateEntry> TemplateEntries(const CAlarmDoc& doc) {
    struct Found {
        int command;
        const CAlarm* alarm;
    };
    std::vector<Found> found;
    // k counts templates in document order and fixes each one's command number, while the display
    // order is by name.
    int k = 0;
    for (const auto& alarm : doc.GetAlarms()) {
        if (!alarm->is_template) continue;
        const Found entry{Cmd::NewAlarmUsingFirst + k, alarm.get()};
        // Before the first entry whose name sorts after this one.
        const auto at = std::find_if(found.begin(), found.end(), [&](const Found& f) {
            return Brask::CompareNoCase(f.alarm->name, alarm->name) > 0;
        });
        found.insert(at, entry);
        // Only the first kMaxTemplatesInMenu templates in document order get entries; later ones
        // are left out.
        if (++k == Cmd::kMaxTemplatesInMenu) break;
    }
    std::vector<TemplateEntry> entries;
    int position = 0;
    for (const Found& f : found) {
        // "%2d& %s", then the "&" one place to the left: the number's last digit is the mnemonic.
        QString text =
            QString::asprintf("%2d& ", ++position) + QString::fromStdString(f.alarm->GetMenuName());
        // For position 3, asprintf gives " 3& Name"; removing index 2 gives " 3 Name", and
        // inserting at 1 gives " &3 Name". Position 12 gives "1&2 Name", so the mnemonic is always
        // the last digit.
        text.remove(2, 1);
        text.insert(1, QLatin1Char('&'));
        entries.push_back({f.command, text});
    }
    return entries;
}

void FillNewAlarmUsing(QMenu& popup, const CAlarmDoc& doc, ICommandTarget& target) {
    popup.clear();
    const std::vector<TemplateEntry> entries = TemplateEntries(doc);
    // With no templates the submenu's own entry is disabled, and its one item, the template
    // command's text, is disabled too.
    popup.menuAction()->setEnabled(!entries.empty());
    if (entries.empty()) {
        QAction* none = popup.addAction(CommandMenuText(Cmd::NewAlarmUsingFirst));
        none->setEnabled(false);
        return;
    }
    for (const TemplateEntry& entry : entries) {
        QAction* action = MakeCommandAction(entry.command, target, &popup);
        // The numbered name replaces the generic text that MakeCommandAction set.
        action->setText(entry.text);
        popup.addAction(action);
    }
}

void Build(QMenu& menu, int menuId, int defaultCommand, ICommandTarget& target, const CAlarmDoc* doc) {
    switch (menuId) {
    case Menu::Alarm:
        AddItems(menu, kAlarmMenu, defaultCommand, target, doc);
        break;
    case Menu::Template:
        AddItems(menu, kTemplateMenu, defaultCommand, target, doc);
        break;
    case Menu::View:
        AddItems(menu, kViewMenu, defaultCommand, target, doc);
        break;
    case Menu::Rtf:
        AddItems(menu, kRtfMenu, defaultCommand, target, doc);
        break;
    // Any other menu number adds nothing.
    default:
        break;
    }
}

void Popup(int menuId, int defaultCommand, ICommandTarget& target, const CAlarmDoc* doc,
           const QPoint& globalPos, QWidget* parent) {
    // The actions and submenus are children of the menu and go with it when Popup returns.
    QMenu menu(parent);
    // The name carries the menu number, for example contextMenu134 for the alarm menu.
    menu.setObjectName(QStringLiteral("contextMenu%1").arg(menuId));
    Build(menu, menuId, defaultCommand, target, doc);
    menu.exec(globalPos);
}

} // namespace ContextMenus
