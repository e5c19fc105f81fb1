// The module's classes over SmtpSession.

#include "MailModule.h"
#include "SmtpSession.h"

#include <QByteArray>

namespace Orrin {

namespace {

// The module's only MailModule. Each NewSession builds a fresh SmtpSession from the connection
// options. CancelAll goes to SmtpSession's static CancelAll, so it reaches sessions made by any
// call.
class Linked final : public MailModule {
public:
    std::unique_ptr<ISmtpSession> NewSession(const SmtpConnectionOptions& options) override {
        QList<QSslCertificate> extraCa;
        // An empty PEM string leaves extraCa empty, and only the system's certificates are
        // trusted.
        if (!options.extraCaPem.empty())
            extraCa = QSslCertificate::fromData(QByteArray::fromStdString(options.extraCaPem));
        return std::make_unique<SmtpSession>(options.timeoutMs, std::move(extraCa), options.implicitTlsPort,
                                             options.loopbackExempt);
    }
    // Called without an object, so the flag is shared by all sessions and is not kept per session.
    void CancelAll(bool cancel) override { SmtpSession::CancelAll(cancel); }
};

} // namespace

MailModule& LinkedMailModule() {
    // A function-local static: built at the first call and shared by every caller after it.
    static Linked module;
    return module;
}

} // namespace Orrin
