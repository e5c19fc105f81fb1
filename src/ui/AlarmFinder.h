#pragma once
// Find and Find Next in one alarm list: what is searched for, the Find
// dialog that sets it, and the search over the list's rows.

#include "CFindDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class AlarmListModel;
namespace Orrin {
class MyListCtrl;
}

// A QObject only so that the dialog's signals end with it.
class AlarmFinder final : public QObject {
public:
    // notFound: tells the user that nothing matched.
    AlarmFinder(AlarmListModel& model, Orrin::MyListCtrl& list, QWidget& dialogParent,
                std::function<void()> notFound);

    void SetState(const QString& text, bool matchCase, bool searchDown);
    const QString& Text() const { return m_text; }
    CFindDialog* Dialog() const { return m_dialog; }
    // Shows the Find dialog, made on first use.
    void OpenDialog();
    // Selects the next match; false (and the user told) when there is none.
    bool FindNext();

private:
    AlarmListModel& m_model;
    Orrin::MyListCtrl& m_list;
    QWidget& m_dialogParent;
    std::function<void()> m_notFound;
    QString m_text;
    bool m_matchCase = false;
    bool m_searchDown = true;
    QPointer<CFindDialog> m_dialog;
    bool m_foundOnce = false;
};
