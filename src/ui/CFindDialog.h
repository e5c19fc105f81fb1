#pragma once
// The Find dialog of the alarm lists: a text, whether case matters, and the
// direction. It stays open beside the list; each "Find Next" asks the list
// to search again.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFindDialog final : public QDialog {
    Q_OBJECT
public:
    CFindDialog(const QString& text, bool matchCase, bool searchDown, QWidget* parent);

    QString Text() const;
    bool MatchCase() const;
    bool SearchDown() const;

signals:
    void findNext(const QString& text, bool matchCase, bool searchDown);

private:
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
};
