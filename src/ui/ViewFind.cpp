// Find and Find Next in a list view.
//
// The search runs over a range of rows: the selected block when several rows
// are selected (from the first selected row, as many rows as are selected),
// else the whole list; searching up walks it backwards. It starts at the
// focused row, or one row further after a successful find, runs to the end of
// the range and wraps round to the rows before the start, so every row of the
// range is looked at exactly once; a lone match is therefore found again.

#include "CViewAlarmsBase.h"

#include "AlarmListModel.h"
#include "CFindDialog.h"
#include "MyListCtrl.h"
#include "MyLog.h"

void CViewAlarmsBase::SetFindState(const QString& text, bool matchCase, bool searchDown) {
    m_findText = text;
    m_matchCase = matchCase;
    m_searchDown = searchDown;
}

void CViewAlarmsBase::OnFind() {
    if (m_findDialog) {
        m_findDialog->show();
        m_findDialog->raise();
        m_findDialog->activateWindow();
        return;
    }
    m_findDialog = new CFindDialog(m_findText, m_matchCase, m_searchDown, this);
    connect(m_findDialog, &CFindDialog::findNext, this,
            [this](const QString& text, bool matchCase, bool down) {
                Brask::LogInOut scope("CViewAlarmsBase::OnFindReplace");
                SetFindState(text, matchCase, down);
                FindNext();
            });
    connect(m_findDialog, &QDialog::finished, this, [this] {
        Brask::LogInOut scope("CViewAlarmsBase::OnFindReplace");
        Brask::LogPrintf("\tCViewAlarmsBase::OnFindReplace: IsTerminating()");
        if (m_findDialog) {
            SetFindState(m_findDialog->Text(), m_findDialog->MatchCase(), m_findDialog->SearchDown());
            m_findDialog = nullptr;
        }
    });
    m_findDialog->show();
}

bool CViewAlarmsBase::FindNext() {
    const int rows = m_model->rowCount();
    const QList<int> selected = m_list->SelectedRows();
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

    const int focused = std::max(m_list->FocusedRow(), 0);
    const auto at = std::find(range.begin(), range.end(), focused);
    std::size_t start = at == range.end() ? 0 : static_cast<std::size_t>(at - range.begin());
    if (m_foundOnce && !range.empty()) start = (start + 1) % range.size();

    const Qt::CaseSensitivity cs = m_matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::size_t k = 0; k < range.size() && !m_findText.isEmpty(); ++k) {
        const int row = range[(start + k) % range.size()];
        const CAlarm* alarm = m_model->At(row);
        if (!QString::fromStdString(alarm->name).contains(m_findText, cs) &&
            !QString::fromStdString(alarm->message).contains(m_findText, cs))
            continue;
        m_foundOnce = true;
        const QModelIndex index = m_model->index(row, 0);
        if (selected.size() <= 1)
            m_list->SelectOnly(row);
        else
            m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_list->scrollTo(index);
        return true;
    }
    ShowMessage(1450, QStringLiteral("Cannot find the specified text."));
    return false;
}
