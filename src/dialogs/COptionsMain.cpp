/*
 * Builds the Main Window page of the Options sheet, where two check boxes map onto Options flags
 * and the list font lives in m_font as an optional FontRecord from Load until Leave. OnChooseFont
 * asks for a font through the services' chooseFont, or through QFontDialog when that is absent,
 * and stores the choice. ShowFont draws the family name in the font m_font stands for, or in the
 * system list font when m_font is empty.
 */
#include "COptionsMain.h"

#include "ListFont.h"
#include "ui_COptionsMain.h"

#include <QApplication>
#include <QFontDialog>
#include <QStyle>

namespace {
// The font the lists use when the options name none.
QFont SystemListFont() {
    // Given a class name, QApplication::font returns the font Qt uses for item views.
    return QApplication::font("QAbstractItemView");
}
} // namespace

COptionsMain::COptionsMain(const OptionsSheetServices& services, QWidget* parent)
    : COptionsPage(services, parent), m_ui(std::make_unique<Ui::COptionsMain>()) {
    m_ui->setupUi(this);
    connect(m_ui->chooseFont, &QPushButton::clicked, this, &COptionsMain::OnChooseFont);
}

COptionsMain::~COptionsMain() = default;

QIcon COptionsMain::Icon() const {
    return style()->standardIcon(QStyle::SP_DesktopIcon);
}

void COptionsMain::Load(const Brask::Options& options) {
    m_ui->displayMainWindowOnStartup->setChecked(options.displayMainWindowOnStartup);
    m_ui->useShortDateFormat->setChecked(options.useShortDateFormat);
    // An empty optional stands for the system list font, and Leave writes m_font back unchanged
    // unless a font was chosen.
    m_font = options.listFont;
    ShowFont();
}

bool COptionsMain::Leave(Brask::Options& options) {
    options.displayMainWindowOnStartup = m_ui->displayMainWindowOnStartup->isChecked();
    options.useShortDateFormat = m_ui->useShortDateFormat->isChecked();
    options.listFont = m_font;
    return true;
}

void COptionsMain::ShowFont() {
    const QFont font = m_font ? ListFontFromRecord(*m_font) : SystemListFont();
    m_ui->fontName->setFont(font);
    m_ui->fontName->setText(font.family());
}

void COptionsMain::OnChooseFont() {
    // A record without a height is no font to start from: the system's is.
    const QFont initial = m_font && m_font->height != 0 ? ListFontFromRecord(*m_font) : SystemListFont();
    std::optional<QFont> chosen;
    if (Services().chooseFont) {
        chosen = Services().chooseFont(initial, this);
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, this, tr("List Font"));
        if (ok) chosen = font;
    }
    // Cancelling the dialog leaves m_font unchanged, even when it is empty.
    if (!chosen) return;
    m_font = FontRecordFromFont(*chosen);
    ShowFont();
}
