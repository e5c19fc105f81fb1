/*
 * Builds the Find dialog's widgets, lays them out in a grid and wires them up. Find Next is
 * enabled only while the text is non-empty, and each click emits findNext with the values read at
 * that moment. Cancel rejects the dialog, and because of WA_DeleteOnClose closing it deletes it,
 * so a caller must not keep a plain pointer to it afterwards.
 */
#include "CFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CFindDialog::CFindDialog(const QString& text, bool matchCase, bool searchDown, QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(text, this)), m_matchCase(new QCheckBox(tr("Match &case"), this)),
      m_up(new QRadioButton(tr("&Up"), this)), m_down(new QRadioButton(tr("&Down"), this)) {
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(tr("Find"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_text->setObjectName(QStringLiteral("findText"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_up->setObjectName(QStringLiteral("searchUp"));
    m_down->setObjectName(QStringLiteral("searchDown"));
    m_matchCase->setChecked(matchCase);
    (searchDown ? m_down : m_up)->setChecked(true);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    label->setBuddy(m_text);
    auto* direction = new QGroupBox(tr("Direction"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    // An ActionRole button neither accepts nor rejects the dialog, so it stays open after each
    // Find Next.
    m_findNext = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    m_findNext->setObjectName(QStringLiteral("findNextButton"));
    m_findNext->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_matchCase, 1, 0);
    grid->addWidget(direction, 1, 1);
    // The button box spans both rows in the third column.
    grid->addWidget(buttons, 0, 2, 2, 1);

    // textChanged does not fire for the constructor's text, so the starting state is set here.
    m_findNext->setEnabled(!text.isEmpty());
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_findNext->setEnabled(!t.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this,
            [this] { emit findNext(Text(), MatchCase(), SearchDown()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CFindDialog::Text() const {
    return m_text->text();
}

bool CFindDialog::MatchCase() const {
    return m_matchCase->isChecked();
}

bool CFindDialog::SearchDown() const {
    // The two radio buttons share one group box and so exclude each other: not down means up.
    return m_down->isChecked();
}
