#pragma once
// The alarm's property sheet: a navigation list of its pages beside the
// current page, with OK and Cancel. The pages edit a working copy of the
// alarm's properties; OK checks every page and the whole sheet and only then
// stores the copy into the alarm. Cancel changes nothing.

#include "AlarmPropPage.h"
#include "PropSheetServices.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class CAlarm;
class QDialogButtonBox;
class QListWidget;
class QStackedWidget;

class CAlarmPropSheet final : public QDialog, public PropSheetContext {
    Q_OBJECT
public:
    using PageMaker = std::function<std::vector<std::unique_ptr<AlarmPropPage>>(PropSheetContext&)>;

    // Opens on the working copy props of the alarm (AlarmProperties::FromAlarm
    // gives the usual one); the pages come from makePages, by default every page.
    CAlarmPropSheet(CAlarm& alarm, AlarmProperties props, PropSheetServices services,
                    QWidget* parent = nullptr, const PageMaker& makePages = {});
    ~CAlarmPropSheet() override;

    // Runs the sheet modally for the alarm: true when OK stored the values into it.
    static bool Edit(CAlarm& alarm, const PropSheetServices& services, QWidget* parent);

    AlarmProperties Current() const override;
    void SetEventDate(int year, int month, int day) override;
    void PreviewOpacity(double opacity) override;
    const PropSheetServices& Services() const override { return m_services; }

    AlarmPropPage* CurrentPage() const;
    AlarmPropPage* FindPage(SheetPage page) const;
    // Makes the page current as the navigation does (leaving the current one
    // first); false when the current page refused or there is no such page.
    bool SelectPage(SheetPage page);
    const AlarmProperties& WorkingCopy() const { return m_props; }

public slots:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The navigation as wide as its longest page name needs in its font.
    void FitNavigation();
    void OnNavigation(int row);
    // Makes the page at index current without leaving the old one (it was left already).
    void ShowPage(int index);
    int IndexOf(SheetPage page) const;
    void Tell(int stringId, MessageIcon icon);

    CAlarm& m_alarm;
    AlarmProperties m_props;
    PropSheetServices m_services;
    std::vector<AlarmPropPage*> m_pages; // owned by the stack, in navigation order
    bool m_leaving = false;              // a page is being asked to be left
    QListWidget* m_navigation = nullptr;
    QStackedWidget* m_stack = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
