#pragma once
// The about box: the product's name, version, maker and copyright as the
// build states them, the program's icon, and links to the web site and to a
// mail message to the maker.

#include <QDialog>

namespace Orrin {
class IPrompter;
}

struct ProductInfo {
    static const char* Name();
    static const char* Version();
    static const char* Company();
    static const char* Copyright();
    static const char* WebSite();
    static const char* MailAddress();
};

class CAboutDialog final : public QDialog {
    Q_OBJECT
public:
    CAboutDialog(Orrin::IPrompter& prompter, QWidget* parent);
};

// Opens an address in the user's browser or mail program; message 40005 when
// that fails, which may be known only a while later (the handler's exit).
void OpenWebAddress(const QString& url, Orrin::IPrompter& prompter);
