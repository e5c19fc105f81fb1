/*
 * Shows the document's items by name in a QListWidget, holding templates or alarms depending on
 * the flag given at construction. The two factory methods differ only in that flag. Every update
 * except kEmptied rebuilds the whole list from the document. Refills and selection changes both
 * call NotifyStateChanged.
 */
#include "PlaceholderPane.h"

#include "CAlarmDoc.h"

#include <QListWidget>

// The list is created under the given Qt parent, not deleted by the pane. The connection uses the
// list as its context, so it ends when the list is destroyed.
PlaceholderPane::PlaceholderPane(CAlarmDoc& doc, bool templates, QWidget* parent)
    : m_doc(doc), m_templates(templates), m_list(new QListWidget(parent)) {
    m_list->setObjectName(templates ? QStringLiteral("templatePane") : QStringLiteral("alarmPane"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setToolTip(templates ? QStringLiteral("Templates") : QStringLiteral("Alarms"));
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_list, [this] { NotifyStateChanged(); });
}

QWidget* PlaceholderPane::Widget() {
    return m_list;
}

void PlaceholderPane::OnInitialUpdate() {
    Fill();
}

void PlaceholderPane::OnUpdate(int hint, CAlarm* alarm) {
    // Only the alarm pane deletes anything. Every hint other than kEmptied, kRemove included, ends
    // in a full refill.
    if (hint == Hint::kRemove) {
        // The alarm view's delete path: refused while the alarm shows its event window.
        if (!m_templates && alarm && !alarm->HasEventDlg()) m_doc.DeleteAlarm(alarm);
    }
    if (hint == Hint::kEmptied) {
        m_list->clear();
        return;
    }
    Fill();
}

void PlaceholderPane::Fill() {
    // After the refill, the current row is found again by its text. With duplicate names the first
    // match wins, and a name that gained or lost " (default)" is not found.
    const QString current = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    m_list->clear();
    for (const auto& alarm : m_doc.GetAlarms()) {
        if (alarm->IsTemplate() != m_templates) continue;
        QString name = QString::fromStdString(alarm->name);
        if (alarm->IsDefaultTemplate()) name += QStringLiteral(" (default)");
        m_list->addItem(name);
    }
    const auto found = m_list->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty()) m_list->setCurrentItem(found.front());
    NotifyStateChanged();
}

std::unique_ptr<IAlarmPane> PlaceholderPaneFactory::CreateTemplatePane(const PaneContext& context,
                                                                       QWidget* parent) {
    return std::make_unique<PlaceholderPane>(context.doc, true, parent);
}

std::unique_ptr<IAlarmPane> PlaceholderPaneFactory::CreateAlarmPane(const PaneContext& context,
                                                                    QWidget* parent) {
    return std::make_unique<PlaceholderPane>(context.doc, false, parent);
}
