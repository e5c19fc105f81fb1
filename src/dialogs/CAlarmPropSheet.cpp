#include "CAlarmPropSheet.h"

#include "AlarmPropPages.h"
#include "CAlarm.h"
#include "CAlarmPropInfo.h"
#include "DialogUnits.h"
#include "MyLog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The navigation list: 80 pixels wide unless a page's name needs more.
constexpr int kNavigationWidth = 80;
constexpr int kNavigationIcon = 16;
// The page area in dialog units, so that it grows with the dialog's font.
constexpr QSize kPageArea{324, 201};

// The page area asks for that size, and is never smaller than the largest page needs to show
// every text whole. A fixed minimum size would let the window be made smaller than a page (a new
// window is first sized to at most two thirds of the screen) and cut its texts; a minimum in dialog
// units would make the sheet wider than a small screen at a large font.
class PageStack final : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    QSize sizeHint() const override {
        return QStackedWidget::sizeHint().expandedTo(Orrin::UnitsOf(font()).ToPixels(kPageArea));
    }
};

} // namespace

CAlarmPropSheet::CAlarmPropSheet(CAlarm& alarm, AlarmProperties props, PropSheetServices services,
                                 QWidget* parent, const PageMaker& makePages)
    : QDialog(parent), m_alarm(alarm), m_props(std::move(props)), m_services(std::move(services)) {
    setObjectName(QStringLiteral("alarmPropSheet"));
    setWindowTitle(tr("%1 Properties").arg(QString::fromStdString(alarm.name)));
    setWindowIcon(QApplication::windowIcon());

    m_navigation = new QListWidget(this);
    m_navigation->setObjectName(QStringLiteral("pageList"));
    m_navigation->setAccessibleName(tr("Pages"));
    m_navigation->setViewMode(QListView::IconMode);
    m_navigation->setFlow(QListView::TopToBottom);
    m_navigation->setWrapping(false);
    m_navigation->setMovement(QListView::Static);
    m_navigation->setIconSize(QSize(kNavigationIcon, kNavigationIcon));
    m_navigation->setWordWrap(true);
    m_navigation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack = new PageStack(this);
    m_stack->setObjectName(QStringLiteral("pageStack"));

    std::vector<std::unique_ptr<AlarmPropPage>> pages =
        makePages ? makePages(*this) : MakeAlarmPropPages(*this);
    std::stable_sort(pages.begin(), pages.end(),
                     [](const auto& a, const auto& b) { return a->Page() < b->Page(); });
    for (std::unique_ptr<AlarmPropPage>& page : pages) {
        page->Load(m_props);
        auto* item = new QListWidgetItem(page->Icon(), page->Title(), m_navigation);
        item->setData(Qt::AccessibleTextRole, page->Title());
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_stack->addWidget(page.get());
        m_pages.push_back(page.release());
    }
    FitNavigation();
    // A new desktop font while the sheet is open: the names are measured again.
    m_navigation->installEventFilter(this);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CAlarmPropSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CAlarmPropSheet::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(m_navigation);
    body->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_buttons);

    if (!m_pages.empty()) {
        m_navigation->setCurrentRow(0);
        ShowPage(0);
        m_pages.front()->setFocus();
    }
    connect(m_navigation, &QListWidget::currentRowChanged, this, &CAlarmPropSheet::OnNavigation);
    // A screen reader selects an entry without making it the current one. Queued, so that a click,
    // which changes both, is handled once, and a page that refuses to be left has restored the
    // selection by then.
    connect(
        m_navigation, &QListWidget::itemSelectionChanged, this,
        [this] {
            const QList<QListWidgetItem*> selected = m_navigation->selectedItems();
            if (selected.size() == 1) OnNavigation(m_navigation->row(selected.front()));
        },
        Qt::QueuedConnection);
}

CAlarmPropSheet::~CAlarmPropSheet() = default;

void CAlarmPropSheet::FitNavigation() {
    // Measured with the font and frame the style gives the list.
    m_navigation->ensurePolished();
    const QFontMetrics metrics(m_navigation->font());
    int textWidth = 0;
    for (int row = 0; row < m_navigation->count(); ++row)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(m_navigation->item(row)->text()));
    const int frame = 2 * m_navigation->frameWidth();
    const int padding = 2 * m_navigation->spacing() + 3 * metrics.averageCharWidth();
    m_navigation->setFixedWidth(std::max(kNavigationWidth, textWidth + padding + frame));
    // One line of text under each icon (the names fit the width), and the sheet tall enough that
    // every page's entry shows without scrolling.
    const QSize grid(m_navigation->width() - frame, kNavigationIcon + metrics.height() + 14);
    m_navigation->setGridSize(grid);
    m_navigation->setMinimumHeight(m_navigation->count() * grid.height() + frame);
}

bool CAlarmPropSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_navigation &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        FitNavigation();
    return QDialog::eventFilter(watched, event);
}

bool CAlarmPropSheet::Edit(CAlarm& alarm, const PropSheetServices& services, QWidget* parent) {
    CAlarmPropSheet sheet(alarm, AlarmProperties::FromAlarm(alarm), services, parent);
    return sheet.exec() == QDialog::Accepted;
}

AlarmProperties CAlarmPropSheet::Current() const {
    AlarmProperties props = m_props;
    for (const AlarmPropPage* page : m_pages)
        page->Peek(props);
    return props;
}

void CAlarmPropSheet::SetEventDate(int year, int month, int day) {
    if (auto* general = qobject_cast<CAlarmPropInfo*>(FindPage(SheetPage::General))) {
        general->SetEventDate(QDate(year, month, day));
        return;
    }
    COleDateTime& base = m_props.schedule.base;
    base.SetDateTime(year, month, day, base.GetHour(), base.GetMinute(), base.GetSecond());
}

void CAlarmPropSheet::PreviewOpacity(double opacity) {
    setWindowOpacity(opacity);
}

AlarmPropPage* CAlarmPropSheet::CurrentPage() const {
    const int index = m_stack->currentIndex();
    return index >= 0 ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CAlarmPropSheet::IndexOf(SheetPage page) const {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->Page() == page) return static_cast<int>(i);
    return -1;
}

AlarmPropPage* CAlarmPropSheet::FindPage(SheetPage page) const {
    const int index = IndexOf(page);
    return index >= 0 ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

bool CAlarmPropSheet::SelectPage(SheetPage page) {
    const int index = IndexOf(page);
    if (index < 0) return false;
    m_navigation->setCurrentRow(index);
    return m_stack->currentIndex() == index;
}

void CAlarmPropSheet::OnNavigation(int row) {
    // A page's message box runs its own event loop: a selection queued by the same click
    // arrives inside it and must not ask the page again.
    if (m_leaving || row < 0 || row == m_stack->currentIndex()) return;
    AlarmPropPage* current = CurrentPage();
    m_leaving = true;
    const bool left = !current || current->Leave(m_props);
    m_leaving = false;
    if (!left) {
        // The page showed why and holds the focus in the field at fault: the navigation stays with
        // it, also once the click that is still going on has selected its entry.
        const auto stay = [this] {
            const QSignalBlocker block(m_navigation);
            m_navigation->setCurrentRow(m_stack->currentIndex());
        };
        stay();
        QTimer::singleShot(0, this, stay);
        return;
    }
    ShowPage(row);
}

void CAlarmPropSheet::ShowPage(int index) {
    AlarmPropPage* old = CurrentPage();
    AlarmPropPage* page = m_pages[static_cast<std::size_t>(index)];
    if (old && old != page) old->Deactivated();
    {
        const QSignalBlocker block(m_navigation);
        m_navigation->setCurrentRow(index);
    }
    m_stack->setCurrentIndex(index);
    page->Activated();
}

void CAlarmPropSheet::Tell(int stringId, MessageIcon icon) {
    if (!m_services.prompter) return;
    m_services.prompter->Message({stringId, SheetFindingText(stringId), icon}, m_services.messageBoxBeep);
}

void CAlarmPropSheet::accept() {
    AlarmPropPage* current = CurrentPage();
    if (current && !current->Leave(m_props)) return;
    // Pages never shown were not touched: their values are the loaded ones.
    for (const SheetFinding& finding : CheckSheet(m_props, m_services.mailConfigured)) {
        const int index = IndexOf(finding.page);
        switch (finding.kind) {
        case SheetFinding::Kind::Refuse:
            Tell(finding.stringId, MessageIcon::Warning);
            if (index >= 0) ShowPage(index);
            return;
        case SheetFinding::Kind::Ask: {
            const bool yes = m_services.prompter && m_services.prompter->AskYesNo(
                                                        finding.stringId, SheetFindingText(finding.stringId),
                                                        m_services.messageBoxBeep);
            if (yes) {
                if (index >= 0) ShowPage(index);
                return;
            }
            break;
        }
        case SheetFinding::Kind::Inform:
            Tell(finding.stringId, MessageIcon::Information);
            break;
        }
    }
    if (current) current->Deactivated();
    m_props.ApplyTo(m_alarm);
    Brask::LogPrintf("CAlarmPropSheet: the properties of '%s' were stored.", m_alarm.name.c_str());
    QDialog::accept();
}

void CAlarmPropSheet::reject() {
    if (AlarmPropPage* current = CurrentPage()) current->Deactivated();
    QDialog::reject();
}
