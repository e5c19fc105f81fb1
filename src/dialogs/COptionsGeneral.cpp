/*
 * Maps the five General-page check boxes one to one onto Options flags, with Load setting each box
 * from its flag and Leave writing each flag back without ever refusing.
 */
#include "COptionsGeneral.h"

#include "ui_COptionsGeneral.h"

#include <QStyle>

COptionsGeneral::COptionsGeneral(const OptionsSheetServices& services, QWidget* parent)
    : COptionsPage(services, parent), m_ui(std::make_unique<Ui::COptionsGeneral>()) {
    m_ui->setupUi(this);
}

COptionsGeneral::~COptionsGeneral() = default;

QIcon COptionsGeneral::Icon() const {
    return style()->standardIcon(QStyle::SP_ComputerIcon);
}

void COptionsGeneral::Load(const Brask::Options& options) {
    m_ui->openLastFile->setChecked(options.openLastFile);
    m_ui->confirmDeletes->setChecked(options.confirmDeletes);
    m_ui->confirmIfSnoozing->setChecked(options.confirmIfSnoozing);
    m_ui->messageBoxBeep->setChecked(options.messageBoxBeep);
    m_ui->startAtLogin->setChecked(options.startAtLogin);
}

bool COptionsGeneral::Leave(Brask::Options& options) {
    options.openLastFile = m_ui->openLastFile->isChecked();
    options.confirmDeletes = m_ui->confirmDeletes->isChecked();
    options.confirmIfSnoozing = m_ui->confirmIfSnoozing->isChecked();
    options.messageBoxBeep = m_ui->messageBoxBeep->isChecked();
    options.startAtLogin = m_ui->startAtLogin->isChecked();
    // Check boxes cannot hold a bad value, so Leave always succeeds here.
    return true;
}
