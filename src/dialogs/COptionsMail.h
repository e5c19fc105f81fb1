#pragma once
// The Mail page of the Options sheet: the SMTP server, the account and the
// sender, whether unencrypted connections are allowed, and Test. The test
// runs on a worker thread (a server may take 30 seconds to answer); the page
// stays usable and closing the sheet cancels it.

#include "COptionsPage.h"
#include "CountBox.h"

#include <QMetaObject>

#include <atomic>
#include <memory>

namespace Ui {
class COptionsMail;
}

class COptionsMail final : public COptionsPage {
    Q_OBJECT
public:
    COptionsMail(const OptionsSheetServices& services, QWidget* parent = nullptr);
    ~COptionsMail() override;

    Brask::OptionsGroup Group() const override { return Brask::OptionsGroup::Mail; }
    QString Title() const override { return tr("Mail"); }
    QIcon Icon() const override;
    void Load(const Brask::Options& options) override;
    // A server sets the mail method to SMTP; an empty one leaves the method as it is.
    bool Leave(Brask::Options& options) override;
    void Closing() override { CancelTest(); }

    bool IsTesting() const { return m_testing; }

signals:
    // A test ended (not when cancelled): after its message was shown.
    void testFinished(bool ok);

private:
    // The controls' values, checked; false after the message.
    bool Read(Brask::Options& options);
    void OnTest();
    void OnTestDone(bool ok, const std::string& why);
    void CancelTest();
    void ShowTesting(bool testing);

    std::unique_ptr<Ui::COptionsMail> m_ui;
    Orrin::CountBox* m_port;
    bool m_testing = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QMetaObject::Connection m_testDone;
};
