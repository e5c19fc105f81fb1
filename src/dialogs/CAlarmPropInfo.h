#pragma once
// The General page of the alarm property sheet: the alarm's name, its
// formatted message with the format buttons, the event date and time, the
// offset, the snooze interval, the ignore-if limit and whether the alarm goes
// once its last event is over. The form is CAlarmPropInfo.ui; the editors
// that take a range (CountBox, IntervalEdit) and the message editor are made
// here and put into the form's placeholder layouts.

#include "AlarmPropPage.h"
#include "UserMessages.h"

#include <QDate>

#include <functional>

#include <memory>

class QToolButton;

namespace Orrin {
class CSuperRichEditCtrl;
class IntervalEdit;
template <typename Enum>
class CBox;
} // namespace Orrin

namespace Ui {
class CAlarmPropInfo;
}

class CAlarmPropInfo final : public AlarmPropPage {
    Q_OBJECT
public:
    enum class EOffsetSide { Before, After };

    explicit CAlarmPropInfo(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropInfo() override;

    SheetPage Page() const override { return SheetPage::General; }
    QString Title() const override;

    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;

    // The Repeat page's calendar picked another first event.
    void SetEventDate(const QDate& date);

private:
    void MakeEditors();
    void ConnectFormatting();
    void AddShortcut(const char* keys, void (CAlarmPropInfo::*action)());
    // A format command: applied to the selection, then the focus back in the message.
    void Format(const std::function<void()>& action);
    void UpdateFormatButtons();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void ToggleBullet();
    void AlignLeft();
    void AlignCenter();
    void AlignRight();
    void ChooseTextColor();
    void ChooseBackgroundColor();
    void ChooseFont();
    // Shows the range message of a field and puts the focus in it.
    bool Refuse(const UserMessage& failure, QWidget* field);
    void ReadSchedule(AlarmProperties& props) const;

    std::unique_ptr<Ui::CAlarmPropInfo> m_ui;
    Orrin::CSuperRichEditCtrl* m_message = nullptr;
    Orrin::IntervalEdit* m_offset = nullptr;
    Orrin::CBox<EOffsetSide>* m_offsetSide = nullptr;
    Orrin::IntervalEdit* m_snooze = nullptr;
    Orrin::IntervalEdit* m_expiration = nullptr;
    // The loaded values a field cannot show (the seconds of the time) or that
    // stay when a field holds no number.
    AlarmProperties m_loaded;
};
