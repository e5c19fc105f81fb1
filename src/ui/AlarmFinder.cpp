// Find and Find Next in a list view.
//
// The search runs over a range of rows: the selected block when several rows
// are selected (from the first selected row, as many rows as are selected),
// else the whole list; searching up walks it backwards. It starts at the
// focused row, or one row further after a successful find, runs to the end of
// the range and wraps round to the rows before the start, so every row of the
// range is looked at exactly once; a lone match is therefore found again.

#include "AlarmFinder.h"

#include "AlarmListModel.h"
#include "CAlarm.h"
#include "MyListCtrl.h"
#include "MyLog.h"

#include <algorithm>

AlarmFinder::AlarmFinder(AlarmListModel& model, Orrin::MyListCtrl& list, QWidget& dialogParent,
                         std::function<void()> notFound)
    : m_model(model), m_list(list), m_dialogParent(dialogParent), m_notFound(std::move(notFound)) {}

void AlarmFinder::SetState(const QString& text, bool matchCase, bool searchDown) {
    m_text = text;
    m_matchCase = matchCase;
    m_searchDown = searchDown;
}

void AlarmFinder::OpenDialog() {
    if (m_dialog) {
        m_dialog->show();
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new CFindDialog(m_text, m_matchCase, m_searchDown, &m_dialogParent);
    connect(m_dialog, &CFindDialog::findNext, this, [this](const QString& text, bool matchCase, bool down) {
        Brask::LogInOut scope("CViewAlarmsBase::OnFindReplace");
        SetState(text, matchCase, down);
        FindNext();
    });
    connect(m_dialog, &QDialog::finished, this, [this] {
        Brask::LogInOut scope("CViewAlarmsBase::OnFindReplace");
        Brask::LogPrintf("\tCViewAlarmsBase::OnFindReplace: IsTerminating()");
        if (m_dialog) {
            SetState(m_dialog->Text(), m_dialog->MatchCase(), m_dialog->SearchDown());
            m_dialog = nullptr;
        }
    });
    m_dialog->show();
}

bool AlarmFinder::FindNext() {
    const int rows = m_model.rowCount();
    const QList<int> selected = m_list.SelectedRows();
    int first = 0;
    int last = rows - 1;
    if (selected.size() > 1) {
        first = selected.front();
        last = std::min(first + static_cast<int>(selected.size()) - 1, rows - 1);
    }
    std::vector<int> range;
    for (int r = first; r <= last; ++r)
        range.push_back(r);
    if (!m_searchDown) std::reverse(range.begin(), range.end());

    const int focused = std::max(m_list.FocusedRow(), 0);
    const auto at = std::find(range.begin(), range.end(), focused);
    std::size_t start = at == range.end() ? 0 : static_cast<std::size_t>(at - range.begin());
    if (m_foundOnce && !range.empty()) start = (start + 1) % range.size();

    const Qt::CaseSensitivity cs = m_matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::size_t k = 0; k < range.size() && !m_text.isEmpty(); ++k) {
        const int row = range[(start + k) % range.size()];
        const CAlarm* alarm = m_model.At(row);
        if (!QString::fromStdString(alarm->name).contains(m_text, cs) &&
            !QString::fromStdString(alarm->message).contains(m_text, cs))
            continue;
        m_foundOnce = true;
        const QModelIndex index = m_model.index(row, 0);
        if (selected.size() <= 1)
            m_list.SelectOnly(row);
        else
            m_list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_list.scrollTo(index);
        return true;
    }
    if (m_notFound) m_notFound();
    return false;
}
