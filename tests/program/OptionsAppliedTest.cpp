// The Options sheet over the program's settings store and frame: a list font
// chosen there reaches both lists at once, and what OK wrote is what the next
// start reads.

#include "FrameFixture.h"

#include "COptionsPropSheet.h"
#include "MyListCtrl.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

TEST_F(FrameFixture, AListFontChosenInTheOptionsReachesBothListsAtOnce) {
    OptionsSheetServices services;
    services.prompter = &prompter;
    services.save = [this](const Brask::Options& o, Brask::OptionsGroup group) { return store.Save(o, group); };
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(19);
    services.chooseFont = [chosen](const QFont&, QWidget*) { return std::optional<QFont>(chosen); };
    COptionsPropSheet sheet(options, services, frame.get());
    sheet.show();
    sheet.SetActivePage(1);
    sheet.findChild<QPushButton*>(QStringLiteral("chooseFont"))->click();
    sheet.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    ASSERT_FALSE(sheet.isVisible());

    // What the program does after OK: the options change, the lists hear of it.
    options = sheet.Values();
    ui.UpdateAllViews(doc, Hint::kDisplaySettings, nullptr);
    for (IAlarmPane* pane : {frame->TemplatePane(), frame->AlarmPane()}) {
        auto* list = pane->Widget()->findChild<QTreeView*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(QFontInfo(list->font()).pixelSize(), 19) << list->objectName().toStdString();
    }
    const Brask::Options reread = store.Load();
    ASSERT_TRUE(reread.listFont.has_value());
    EXPECT_EQ(reread.listFont, options.listFont);
}

} // namespace
