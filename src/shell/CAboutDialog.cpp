/*
 * Builds the about box and handles its two links. ProductInfo returns the product facts as C
 * strings, most of them from macros set by the build, and the dialog lays them out in a grid
 * beside the program icon. Activating either link calls OpenWebAddress, which asks the desktop to
 * open the address and warns through the prompter only if that fails. The link handlers hold the
 * prompter by reference, so it must outlive any open still pending.
 */
#include "CAboutDialog.h"

#include "DrawnIcons.h"
#include "MyLog.h"
#include "Prompter.h"
#include "UrlOpener.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

const char* ProductInfo::Name() {
    return "Belvane";
}
const char* ProductInfo::Version() {
    return BELVANE_VERSION;
}
const char* ProductInfo::Company() {
    return BELVANE_COMPANY;
}
const char* ProductInfo::Copyright() {
    return BELVANE_COPYRIGHT;
}
const char* ProductInfo::WebSite() {
    return BELVANE_WEBSITE;
}
const char* ProductInfo::MailAddress() {
    return BELVANE_MAIL;
}

void OpenWebAddress(const QString& url, Orrin::IPrompter& prompter) {
    // The prompter lives as long as the program; the about box may be gone by the answer.
    Orrin::OpenURL(url, [url, &prompter](bool opened) {
        if (opened) return;
        prompter.Message({40005,
                          "Unable to open the Web site " + url.toStdString() +
                              ". You can open the Web site by typing its address into your browser manually.",
                          MessageIcon::Warning},
                         true);
    });
}

CAboutDialog::CAboutDialog(Orrin::IPrompter& prompter, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Belvane"));
    auto* icon = new QLabel(this);
    icon->setPixmap(DrawnIcons::AppIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    const auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* name = label(QString::fromLatin1(ProductInfo::Name()), "productName");
    QFont big = name->font();
    // One and a half times the default size, so a 10 pt font becomes 15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    name->setFont(big);

    const QString site = QString::fromLatin1(ProductInfo::WebSite());
    const QString mail = QString::fromLatin1(ProductInfo::MailAddress());
    // %1 fills both the href and the visible text with the same address; the mail link adds
    // mailto: so that activating it starts a new message.
    auto* siteLink = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(site), this);
    siteLink->setObjectName(QStringLiteral("webSiteLink"));
    auto* mailLink = new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail), this);
    mailLink->setObjectName(QStringLiteral("mailLink"));
    for (QLabel* link : {siteLink, mailLink}) {
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setCursor(Qt::PointingHandCursor);
        // The dialog is the context, so the connection ends with it; the prompter is captured by
        // reference, not copied.
        connect(link, &QLabel::linkActivated, this,
                [&prompter](const QString& url) { OpenWebAddress(url, prompter); });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, so closing ends the dialog with a reject result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    // The icon spans rows 0 to 5 of column 0, beside the six text rows; the buttons take row 6
    // across both columns.
    grid->addWidget(icon, 0, 0, 6, 1);
    grid->addWidget(name, 0, 1);
    grid->addWidget(label(QStringLiteral("Version %1").arg(QString::fromLatin1(ProductInfo::Version())),
                          "productVersion"),
                    1, 1);
    grid->addWidget(label(QString::fromLatin1(ProductInfo::Company()), "companyName"), 2, 1);
    grid->addWidget(label(QString::fromUtf8(ProductInfo::Copyright()), "legalCopyright"), 3, 1);
    grid->addWidget(siteLink, 4, 1);
    grid->addWidget(mailLink, 5, 1);
    grid->addWidget(buttons, 6, 0, 1, 2);
    // The dialog takes its layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
