#include "QtPrompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Orrin {

namespace {

const QString kTitle = QStringLiteral("Belvane");

QMessageBox::Icon BoxIcon(MessageIcon icon, bool beep) {
    // Without the message-box sound, no icon either: the icon is what sounds.
    if (!beep) return QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QString DialogText(const std::string& text) {
    QString result = QString::fromStdString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QWidget* QtPrompter::Owner() const {
    return m_owner && m_owner->isVisible() ? m_owner.data() : nullptr;
}

void QtPrompter::Ended() const {
    if (m_modalEnded) m_modalEnded();
}

int QtPrompter::RunBox(QMessageBox& box) {
    // Plain text always: the texts carry alarm names, file names and addresses that came from
    // a file, and a box that took them as HTML would show anything they draw and load any
    // image they name (<img src="/dev/zero"> reads until memory runs out).
    box.setTextFormat(Qt::PlainText);
    return Run(box);
}

template <typename Dialog>
int QtPrompter::Run(Dialog& dialog) {
    // Above the always-on-top event windows: a question hidden behind one looks like a hung program.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ++m_asking;
    const int result = dialog.exec();
    --m_asking;
    Ended();
    return result;
}

void QtPrompter::Message(const UserMessage& message, bool beep) {
    QMessageBox box(BoxIcon(message.icon, beep), kTitle, DialogText(message.text), QMessageBox::Ok, Owner());
    box.setObjectName(QStringLiteral("message%1").arg(message.stringId));
    RunBox(box);
}

bool QtPrompter::AskYesNo(int stringId, const std::string& text, bool beep) {
    QMessageBox box(BoxIcon(MessageIcon::Question, beep), kTitle, DialogText(text),
                    QMessageBox::Yes | QMessageBox::No, Owner());
    box.setObjectName(QStringLiteral("message%1").arg(stringId));
    const bool yes = RunBox(box) == QMessageBox::Yes;
    return yes;
}

Answer QtPrompter::ConfirmForEach(const std::string& text, bool beep) {
    QMessageBox box(BoxIcon(MessageIcon::Warning, beep), kTitle, DialogText(text),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel,
                    Owner());
    const int result = RunBox(box);
    switch (result) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

Answer QtPrompter::AskSaveChanges(const std::string& name) {
    QMessageBox box(QMessageBox::Warning, kTitle,
                    QStringLiteral("Save changes to %1?").arg(QString::fromStdString(name)),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
    const int result = RunBox(box);
    if (result == QMessageBox::Yes) return Answer::Yes;
    if (result == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

std::optional<std::string> QtPrompter::AskSavePath(const std::string& proposed) {
    QFileDialog dialog(Owner(), QStringLiteral("Save As"), QString::fromStdString(proposed),
                       QStringLiteral("Belvane Files (*.alarm)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("alarm"));
    const bool accepted = Run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!accepted) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

QString QtPrompter::StartUpFileTitle() {
    return QStringLiteral("Belvane: Choose Your Alarm File");
}

QString QtPrompter::OpenFilter() {
    return QStringLiteral("Belvane Files (*.alarm);;Belvane 7 (and earlier) Files (*.alm);;All Files (*)");
}

std::string QtPrompter::AskOpenPath(const std::string& startPath, OpenPurpose purpose) {
    // At start-up the dialog comes with no window around it: it says what it is for.
    const bool startUp = purpose == OpenPurpose::StartUpFile;
    QFileDialog dialog(Owner(), startUp ? StartUpFileTitle() : kTitle, QString::fromStdString(startPath),
                       OpenFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("alarm"));
    if (startUp) dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Start a &New File"));
    // It holds no alarm check back, so it blocks only the main window: an
    // event window that comes meanwhile stays usable.
    dialog.setWindowModality(Qt::WindowModal);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    Ended();
    return accepted ? dialog.selectedFiles().front().toStdString() : std::string();
}

} // namespace Orrin
