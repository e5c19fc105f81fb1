/*
 * Builds the Options dialog, in which four pages share one services object and each has a list
 * entry, and m_values is the working copy of the options. A page is loaded from m_values only the
 * first time it is shown, and m_opened records which pages have been shown. OK runs Leave and then
 * save for each opened page in turn, stopping at the first refusal or failed save and showing that
 * page. done tells every page it is closing before the dialog ends, whether by OK or by Cancel.
 */
#include "COptionsPropSheet.h"

#include "COptionsGeneral.h"
#include "COptionsMail.h"
#include "COptionsMain.h"
#include "COptionsWindow.h"
#include "MyLog.h"
#include "ui_COptionsPropSheet.h"

#include <QPushButton>

COptionsPropSheet::COptionsPropSheet(const Brask::Options& options, OptionsSheetServices services,
                                     QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::COptionsPropSheet>()), m_services(std::move(services)),
      m_values(options) {
    m_ui->setupUi(this);
    m_pages = {new COptionsGeneral(m_services, this), new COptionsMain(m_services, this),
               new COptionsWindow(m_services, this), new COptionsMail(m_services, this)};
    for (COptionsPage* page : m_pages) {
        m_ui->pages->addWidget(page);
        auto* item = new QListWidgetItem(page->Icon(), page->Title(), m_ui->navigation);
        item->setToolTip(page->Title());
    }
    // There is one flag per page, in the order of m_pages, which is also the order of the list and
    // of the stack.
    m_opened.assign(m_pages.size(), false);
    connect(m_ui->navigation, &QListWidget::currentRowChanged, this, &COptionsPropSheet::OnPageChosen);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &COptionsPropSheet::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &COptionsPropSheet::reject);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    // Choosing row 0 loads the General page through OnPageChosen.
    m_ui->navigation->setCurrentRow(0);
}

COptionsPropSheet::~COptionsPropSheet() = default;

void COptionsPropSheet::SetActivePage(int n) {
    m_ui->navigation->setCurrentRow(n);
}

int COptionsPropSheet::ActivePage() const {
    return m_ui->pages->currentIndex();
}

void COptionsPropSheet::OnPageChosen(int n) {
    // -1, sent when the list loses its current row, is ignored along with any other row out of
    // range.
    if (n < 0 || n >= static_cast<int>(m_pages.size())) return;
    const auto i = static_cast<std::size_t>(n);
    // A page opened for the first time shows the values as they are now;
    // from then on its controls hold its own copy until OK.
    if (!m_opened[i]) {
        m_pages[i]->Load(m_values);
        m_opened[i] = true;
    }
    m_ui->pages->setCurrentIndex(n);
}

void COptionsPropSheet::accept() {
    Brask::LogInOut scope("COptionsPropSheet::OnOK");
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        // A page that was never opened has nothing of its own to write.
        if (!m_opened[i]) continue;
        COptionsPage* page = m_pages[i];
        // The page's values over the options as they stand: other groups stay as they are.
        Brask::Options next = m_values;
        if (!page->Leave(next)) {
            SetActivePage(static_cast<int>(i));
            return;
        }
        // Changed for this run even when they cannot be kept.
        m_values = next;
        // Each page's group is saved as soon as that page is accepted, so pages before a failure
        // stay saved.
        if (m_services.save && !m_services.save(m_values, page->Group())) {
            Brask::LogPrintf("\tThe %s page could not be written.", page->Title().toUtf8().constData());
            SetActivePage(static_cast<int>(i));
            if (m_services.prompter)
                m_services.prompter->Message(
                    {0,
                     tr("The settings of the %1 page could not be saved, so they would be lost at the next "
                        "start. The log names the reason; check that your settings folder can be written, "
                        "then press OK again.")
                         .arg(page->Title())
                         .toStdString(),
                     MessageIcon::Error},
                    m_services.messageBoxBeep);
            return;
        }
    }
    // The dialog closes only when every opened page was left and saved.
    QDialog::accept();
}

void COptionsPropSheet::done(int result) {
    for (COptionsPage* page : m_pages)
        page->Closing();
    QDialog::done(result);
}
