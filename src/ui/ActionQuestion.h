#pragma once
// The question about an action the user has not approved: it names the alarm,
// its file and exactly what would run (the program with its expanded
// arguments, or the recipients and the attachments), and offers "Run" (or
// "Send"), "Always for this alarm" and "Don't run". It does not block: the
// event window and other questions stay usable, and nothing runs until the
// user answers. Closing it is "Don't run".
//
// Every text it shows comes from an alarm file and is shown as plain text.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class ActionQuestion final : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Launch, Mail };
    enum class Answer { Refused, Once, Always };

    // details: one line per item (the program, each argument; or each recipient list and attachment).
    ActionQuestion(Kind kind, const QString& alarm, const QString& file, const QString& details);

    Kind GetKind() const { return m_kind; }
    QString HeadText() const;
    QString DetailsText() const;

signals:
    // Exactly once; the question then deletes itself.
    void answered(ActionQuestion::Answer answer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // A name or path as the sentence shows it: on one line, its middle left out when long.
    static QString Shortened(const QString& text);

    void Finish(Answer answer);

    Kind m_kind;
    bool m_answered = false;
    QLabel* m_head = nullptr;
    QPlainTextEdit* m_details = nullptr;
};
