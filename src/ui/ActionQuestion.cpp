/*
 * Builds the non-modal question window and turns every way of closing it into a single answer. The
 * three buttons, Escape through reject and the close box through closeEvent all go to Finish.
 * Finish emits answered at most once, hides the window and schedules its deletion. The head
 * sentence shows the alarm and the file shortened to one line, while the details box shows them in
 * full above the action's lines.
 */
#include "ActionQuestion.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ActionQuestion::ActionQuestion(Kind kind, const QString& alarm, const QString& file, const QString& details)
    : QDialog(nullptr,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_kind(kind) {
    const bool mail = kind == Kind::Mail;
    setObjectName(QStringLiteral("actionQuestion"));
    setModal(false);
    // Shown without taking the keyboard: a key the user is typing elsewhere must not answer it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(mail ? tr("Belvane: Send e-mail?") : tr("Belvane: Run a program?"));
    setAccessibleName(windowTitle());

    // An empty path means the alarm's file was never saved, so a placeholder takes its place.
    const QString shownFile = file.isEmpty() ? tr("(a file not saved yet)") : Shortened(file);
    m_head = new QLabel(this);
    m_head->setObjectName(QStringLiteral("actionHead"));
    // Plain text makes a name that holds markup show exactly as written.
    m_head->setTextFormat(Qt::PlainText);
    m_head->setWordWrap(true);
    m_head->setText(
        (mail ? tr("The alarm \"%1\" in the file \"%2\" wants to send e-mail. You have not approved this "
                   "e-mail, so it has not been sent.")
              : tr("The alarm \"%1\" in the file \"%2\" wants to run a program or open a document or "
                   "address. You have not approved this action, so it has not run."))
            .arg(Shortened(alarm), shownFile) +
        QLatin1Char('\n') + tr("Answer only if you trust the file and know what this does:"));

    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("actionDetails"));
    m_details->setAccessibleName(tr("Details"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The name and the file in full, where no length or line break can push anything out of view.
    m_details->setPlainText(tr("Alarm: %1").arg(alarm) + QLatin1Char('\n') + tr("File: %1").arg(file.isEmpty() ? shownFile : file) +
                            QLatin1Char('\n') + details);
    m_head->setBuddy(m_details);

    auto* buttons = new QDialogButtonBox(this);
    const auto add = [&](const QString& text, const char* name, QDialogButtonBox::ButtonRole role,
                         Answer answer) {
        QPushButton* button = buttons->addButton(text, role);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        // With autoDefault off, a focused Run or Always button does not become the Enter target.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer] { Finish(answer); });
        return button;
    };
    add(mail ? tr("&Send") : tr("&Run"), "runButton", QDialogButtonBox::AcceptRole, Answer::Once);
    add(tr("&Always for this alarm"), "alwaysButton", QDialogButtonBox::AcceptRole, Answer::Always);
    QPushButton* refuse = add(mail ? tr("&Don't send") : tr("&Don't run"), "dontRunButton",
                              QDialogButtonBox::RejectRole, Answer::Refused);
    // Enter never runs anything.
    refuse->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_head);
    layout->addWidget(m_details, 1);
    layout->addWidget(buttons);
    resize(520, 300);
    // The cap keeps the window within the primary screen's available area; with no screen, no cap
    // is set.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setMaximumSize(screen->availableGeometry().size());
}

QString ActionQuestion::Shortened(const QString& text) {
    // On one line, and short enough that the sentence around it and the buttons stay in view.
    constexpr int kMost = 80;
    QString line;
    for (const QChar c : text)
        line += c.isPrint() ? c : QChar(QLatin1Char(' '));
    if (line.size() <= kMost) return line;
    // With kMost 80, a 100-character line keeps its first 39 and last 39 characters around one
    // ellipsis, 79 characters in all.
    return line.left(kMost / 2 - 1) + QChar(0x2026) + line.right(kMost / 2 - 1);
}

QString ActionQuestion::HeadText() const {
    return m_head->text();
}

QString ActionQuestion::DetailsText() const {
    return m_details->toPlainText();
}

void ActionQuestion::Finish(Answer answer) {
    // A button, Escape and the close box can all reach Finish; only the first call counts.
    if (m_answered) return;
    m_answered = true;
    // The signal is emitted before hiding, so the gate's handler runs while the window still
    // exists.
    emit answered(answer);
    hide();
    // Finish runs inside a click or close handler of this object, so deletion waits for the event
    // loop.
    deleteLater();
}

void ActionQuestion::reject() {
    Finish(Answer::Refused);
}

void ActionQuestion::closeEvent(QCloseEvent* event) {
    // The close box and Escape: nothing runs.
    Finish(Answer::Refused);
    event->accept();
}
